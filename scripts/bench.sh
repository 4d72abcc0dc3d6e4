#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures Skelmora against a bare Qt window built with the same settings: the time from the
# process's start to its first window on screen (Skelmora's splash), the peak memory once the
# main window shows, and the memory of its own (anonymous) it holds at rest after a cast. Both run
# in turn, RUNS times each (15 unless set), on a private Xvfb display with openbox. Then runs the
# benchmarks of the main window's load and its interactions twice, on Qt's offscreen platform and
# on that display, each interaction beside a floor of bare Qt widgets doing the same work.
#
#   scripts/bench.sh                   everything, in build/bench
#   RUNS=5 scripts/bench.sh            fewer start-ups (RUNS=0: none)
#   BENCH_FILTER=Hover scripts/bench.sh only the benchmarks whose names match
set -euo pipefail
cd "$(dirname "$0")/.."
# $EPOCHREALTIME is written with the locale's decimal point.
export LC_NUMERIC=C

runs=${RUNS:-15}
build=${BENCH_BUILD_DIR:-build/bench}
repetitions=${BENCH_REPETITIONS:-5}
# The main window shows six seconds after the splash; this leaves room for a slow machine.
main_window_wait=20
# Both programs get the same time to paint before their memory is read.
settle=1

scripts/setup.sh
# The benchmark library and xev, which the start-ups are watched with.
bench_packages=(libbenchmark-dev x11-utils)
for package in "${bench_packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    as_root=()
    [[ $(id -u) -ne 0 ]] && as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
      apt-get install -y -qq --no-install-recommends "${bench_packages[@]}"
    break
  fi
done

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKELMORA_TESTS=OFF \
  -DSKELMORA_BENCH=ON >/dev/null
cmake --build "$build" --target skelmora skelmora_bare_window skelmora_bench

work=$(mktemp -d)
xvfb_pid=
openbox_pid=
xev_pid=
program_pid=
cleanup() {
  for pid in "$program_pid" "$xev_pid" "$openbox_pid" "$xvfb_pid"; do
    if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it accepts clients.
{
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
  done
  [[ -s $work/display ]] || { cat "$work/xvfb.log" >&2; echo "bench: Xvfb did not start" >&2; exit 1; }
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"

  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  openbox_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
}

# RUNS=0 leaves the start-ups out.
if ((runs > 0)); then

  # The window manager maps a frame, a child of the root window, for every window it shows: its
  # MapNotify is the moment the window is on screen, and both programs are watched the same way.
  mkfifo "$work/events"
  stdbuf -oL xev -root -event substructure -event property >"$work/events" 2>/dev/null &
  xev_pid=$!
  exec {events}<"$work/events"
  # A property of our own on the root window comes back once xev is listening.
  ready=
  for _ in $(seq 50); do
    xprop -root -f _SKELMORA_BENCH 8s -set _SKELMORA_BENCH ready
    if IFS= read -r -t 0.2 -u "$events" line && [[ $line == PropertyNotify* ]]; then
      ready=yes
      break
    fi
  done
  [[ -n $ready ]] || { echo "bench: xev did not start" >&2; exit 1; }

  # Reads events until the next MapNotify, or fails after $1 seconds.
  next_map() {
    local deadline=$((SECONDS + $1)) line
    while ((SECONDS < deadline)); do
      if IFS= read -r -t 1 -u "$events" line && [[ $line == MapNotify* ]]; then
        return 0
      fi
    done
    return 1
  }

  drain_events() {
    local line
    while IFS= read -r -t 0.2 -u "$events" line; do :; done
  }

  # The processor time of all of a process's threads so far, in nanoseconds: it depends less than
  # the wall-clock time on what else the machine is doing.
  cpu_time() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { print sum + 0 }'
  }

  # One start of a program: prints the milliseconds to its first window, the processor time it took
  # until then in milliseconds, its peak resident memory in kB once its main window shows, and its
  # anonymous memory in kB at rest after "Cast Runes" (Space: the button has the focus; the bare
  # window takes the key and does nothing). $1 is the number of windows that show until then.
  measure() {
    local windows=$1
    shift
    drain_events
    local start=$EPOCHREALTIME
    "$@" >>"$work/programs.log" 2>&1 &
    program_pid=$!
    if ! next_map 10; then
      echo "bench: $1 showed no window" >&2
      return 1
    fi
    local shown=$EPOCHREALTIME
    local cpu
    cpu=$(cpu_time "$program_pid")
    local window
    for ((window = 2; window <= windows; window++)); do
      if ! next_map "$main_window_wait"; then
        echo "bench: $1 did not show its main window" >&2
        return 1
      fi
    done
    sleep "$settle"
    local peak
    peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$program_pid/status")
    xdotool key space
    sleep "$settle"
    local anonymous
    anonymous=$(awk '/^Anonymous:/ { print $2 }' "/proc/$program_pid/smaps_rollup")
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=
    awk -v start="$start" -v shown="$shown" -v cpu="$cpu" -v peak="$peak" -v anon="$anonymous" \
      'BEGIN { printf "%.2f %.2f %d %d\n", (shown - start) * 1000, cpu / 1e6, peak, anon }'
  }

  median() {
    sort -n | awk '{ value[NR] = $1 } END {
      if (NR % 2) { print value[(NR + 1) / 2] } else { print (value[NR / 2] + value[NR / 2 + 1]) / 2 }
    }'
  }

  skelmora=("$build/skelmora")
  bare=("$build/skelmora_bare_window")
  echo "Start-up and memory: $runs runs of each, in turn, on display $DISPLAY (1920 x 1080)"
  # One unmeasured start of each first, so that both find the files they read in the page cache.
  measure 2 "${skelmora[@]}" >/dev/null
  measure 1 "${bare[@]}" >/dev/null
  : >"$work/skelmora.txt"
  : >"$work/bare.txt"
  for ((run = 1; run <= runs; run++)); do
    measure 2 "${skelmora[@]}" >>"$work/skelmora.txt"
    measure 1 "${bare[@]}" >>"$work/bare.txt"
    read -r skelmora_ms skelmora_cpu skelmora_kb skelmora_anon <<<"$(tail -n 1 "$work/skelmora.txt")"
    read -r bare_ms bare_cpu bare_kb bare_anon <<<"$(tail -n 1 "$work/bare.txt")"
    printf '  run %2d: Skelmora %7s ms (processor %6s ms) %6s kB, %6s kB own   ' \
      "$run" "$skelmora_ms" "$skelmora_cpu" "$skelmora_kb" "$skelmora_anon"
    printf 'bare %7s ms (%6s ms) %6s kB, %6s kB own\n' "$bare_ms" "$bare_cpu" "$bare_kb" "$bare_anon"
  done

  skelmora_start=$(cut -d' ' -f1 "$work/skelmora.txt" | median)
  bare_start=$(cut -d' ' -f1 "$work/bare.txt" | median)
  skelmora_cpu=$(cut -d' ' -f2 "$work/skelmora.txt" | median)
  bare_cpu=$(cut -d' ' -f2 "$work/bare.txt" | median)
  skelmora_peak=$(cut -d' ' -f3 "$work/skelmora.txt" | median)
  bare_peak=$(cut -d' ' -f3 "$work/bare.txt" | median)
  skelmora_anon=$(cut -d' ' -f4 "$work/skelmora.txt" | median)
  bare_anon=$(cut -d' ' -f4 "$work/bare.txt" | median)
  awk -v ss="$skelmora_start" -v bs="$bare_start" -v sc="$skelmora_cpu" -v bc="$bare_cpu" \
    -v sp="$skelmora_peak" -v bp="$bare_peak" -v sa="$skelmora_anon" -v ba="$bare_anon" 'BEGIN {
    ratio = ss / bs
    extra = (sp - bp) / 1024
    printf "\nMedians of %d runs          Skelmora   bare window   Skelmora / bare\n", '"$runs"'
    printf "  first window on screen  %7.1f ms  %9.1f ms   %.3f (target 1.15: %s)\n",
      ss, bs, ratio, ratio <= 1.15 ? "met" : "missed"
    printf "  processor time until it %7.1f ms  %9.1f ms   %.3f\n", sc, bc, sc / bc
    printf "  peak memory (VmHWM)     %7.1f MB  %9.1f MB   +%.1f MB (target +15 MB: %s)\n",
      sp / 1024, bp / 1024, extra, extra <= 15 ? "met" : "missed"
    own = (sa - ba) / 1024
    printf "  own memory after a cast %7.1f MiB %8.1f MiB  +%.1f MiB (target +6.5 MiB: %s)\n",
      sa / 1024, ba / 1024, own, own <= 6.5 ? "met" : "missed"
  }'
fi

# Both runs write CSV; the table below joins them.
run_benchmarks() {
  local platform=$1
  echo
  echo "Benchmarks ($platform, medians of $repetitions repetitions)"
  QT_QPA_PLATFORM=$platform "$build/skelmora_bench" --benchmark_filter="${BENCH_FILTER:-.}" \
    --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_out="$work/bench-$platform.csv" --benchmark_out_format=csv |
    grep -v '_mean\|_stddev\|_cv'
}
run_benchmarks offscreen
run_benchmarks xcb

echo
echo "Targets (wall-clock medians; the floor is bare Qt doing the same work on the same display)"
# The load must be under 15 ms and every interaction, timed with the repaint Qt does of what
# changed until it has reached the display, within half a 60 Hz frame (8.3 ms), on both. The
# whole-window repaints, the handlers alone and the floors show where the time goes.
awk -F, -v aggregated=$((repetitions > 1)) '
  BEGIN {
    floor["BM_CastRunicCross/changed"] = "BM_Floor_Cast"
    floor["BM_LoadSpread/changed"] = "BM_Floor_Load"
    floor["BM_HoverReading/changed"] = "BM_Floor_Reading"
    floor["BM_PositionsItem/changed"] = "BM_Floor_Description"
    floor["BM_ViewerChoice/changed"] = "BM_Floor_ViewerEntry"
    floor["BM_HelpItem/changed"] = "BM_Floor_Help"
    floor["BM_SpreadChange/changed"] = "BM_Floor_SpreadChange"
    floor["BM_Resize/changed"] = "BM_Floor_Resize"
    floor["BM_ViewerOpenAndClose/changed"] = "BM_Floor_Dialog/ViewerOpenAndClose"
    floor["BM_Viewer/open"] = "BM_Floor_Dialog/ViewerOpen"
    floor["BM_Viewer/close"] = "BM_Floor_Dialog/ViewerClose"
  }
  { platform = FILENAME ~ /xcb/ ? "xcb" : "offscreen" }
  $1 ~ /^"?BM_/ && (!aggregated || $1 ~ /_median"?$/) {
    name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
    unit = $5; gsub(/"/, "", unit)
    ms[platform, name] = $3 / (unit == "ns" ? 1e6 : unit == "us" ? 1e3 : unit == "s" ? 1e-3 : 1)
    if (!(name in seen)) { seen[name] = 1; order[++count] = name }
  }
  function shown(platform, name) {
    return (platform, name) in ms ? sprintf("%8.3f", ms[platform, name]) : "       -"
  }
  END {
    printf "  %-31s %9s %9s %9s %9s %9s   target\n", "", "offscreen", "floor", "xcb", "floor", "xcb/floor"
    for (i = 1; i <= count; i++) {
      name = order[i]
      if (name ~ /\/(full|handler)$/ || name ~ /^BM_(Floor_|MainWindowLoadAndShow)/) {
        continue
      }
      target = name == "BM_MainWindowLoad" ? 15 : 8.3
      met = 1
      for (p = 1; p <= 2; p++) {
        platform = p == 1 ? "offscreen" : "xcb"
        if ((platform, name) in ms && ms[platform, name] > target) {
          met = 0
        }
      }
      f = name in floor ? floor[name] : ""
      # On the display, each interaction is to take at most 1.2 times its floor.
      ratio = "        -"
      if (f != "" && ("xcb", name) in ms && ("xcb", f) in ms && ms["xcb", f] > 0) {
        ratio = sprintf("%9.2f", ms["xcb", name] / ms["xcb", f])
      }
      printf "  %-31s %9s %9s %9s %9s %s   %4.1f ms: %s\n", name, shown("offscreen", name),
        f == "" ? "       -" : shown("offscreen", f), shown("xcb", name),
        f == "" ? "       -" : shown("xcb", f), ratio, target, met ? "met" : "missed"
    }
  }' "$work/bench-offscreen.csv" "$work/bench-xcb.csv"
