#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A throw-away CUPS server for the print tests. It lives entirely under DIR,
# listens only on the Unix socket DIR/cups.sock and never touches the
# machine's own CUPS set-up.
#
#   private-cups.sh start DIR             start cupsd, add the queue, print
#                                         CUPS_SERVER=DIR/cups.sock on stdout
#   private-cups.sh stop DIR              stop that cupsd (and nothing else)
#   private-cups.sh add-queue DIR NAME PAPER [ps|pdf]
#                                         one more queue, on PAPER (Letter, A4),
#                                         with the generic PostScript (ps) or
#                                         PDF (pdf) driver
#   private-cups.sh set-default DIR NAME  make NAME the default destination
#   private-cups.sh no-default DIR        keep the queues, but have no default
#   private-cups.sh remove-queue DIR NAME remove a queue
#   private-cups.sh pause DIR [QUEUE]     pause a queue (cupsdisable): it takes
#                                         jobs and holds them
#   private-cups.sh wait-output DIR [S] [QUEUE]
#                                         wait (S s, default 60) until QUEUE has
#                                         no job pending and its output exists,
#                                         then print the output's page count
#   private-cups.sh clear-output DIR [QUEUE]  remove QUEUE's output file
#   private-cups.sh output DIR [QUEUE]    print the path of QUEUE's output file
#   private-cups.sh job-document DIR      print the path of the newest job's
#                                         document, as the server keeps it
#   private-cups.sh status DIR            exit 0 if that cupsd is up
#   private-cups.sh freeze DIR            stop that cupsd with SIGSTOP: it takes
#                                         connections but answers nothing
#   private-cups.sh thaw DIR              let it go on again (SIGCONT)
#
# The queue "skelmora-test" is the private server's default. It uses the
# generic PostScript driver on Letter paper. Each queue prints to a file:
# device, DIR/out/QUEUE, which each job truncates, so it holds the last job
# only; clear it before a job when you want to be sure the count comes from
# that job. The server keeps every job's document in DIR/spool. QUEUE is
# skelmora-test where it is left out. set-default and no-default return once
# the server reports the change.
#
# Clients only see this server while CUPS_SERVER points at the socket; also
# keep PRINTER and LPDEST unset, or they override the default queue.
#
# Needs (Debian): cups cups-client cups-filters ghostscript poppler-utils,
# and libqt6printsupport6 for Qt's CUPS print plugin.
set -euo pipefail

QUEUE=skelmora-test
POSTSCRIPT_MODEL=drv:///sample.drv/generic.ppd
PDF_MODEL=lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd
START_TIMEOUT=20
# How long the server may take to report a change of its default; a busy
# machine has been seen to need more than the moment it usually takes.
DEFAULT_TIMEOUT=30

die() {
    echo "private-cups: $*" >&2
    exit 1
}

usage() {
    sed -n '7,30s/^# \{0,1\}//p' "$0" >&2
    exit 2
}

# An absolute path without symlinks, so the socket and file: URI are stable.
abs_dir() {
    mkdir -p -- "$1"
    (cd -- "$1" && pwd -P)
}

# The same for a folder that must already be there.
existing_dir() {
    [[ -d $1 ]] || die "no such folder: $1"
    (cd -- "$1" && pwd -P)
}

# libcups only talks to this server when CUPS_SERVER is a socket path; drop
# anything from the caller that could send a client elsewhere.
client_env() {
    local dir=$1
    shift
    env -u PRINTER -u LPDEST -u CUPS_ENCRYPTION \
        CUPS_SERVER="$dir/cups.sock" CUPS_USER="$(id -un)" "$@"
}

# PID of our cupsd if it is running, empty otherwise. The command line must
# name our config, so a recycled PID is never taken for ours.
running_pid() {
    local dir=$1 pid
    [[ -f $dir/cupsd.pid ]] || return 0
    pid=$(<"$dir/cupsd.pid")
    [[ $pid =~ ^[0-9]+$ ]] || return 0
    if [[ -r /proc/$pid/cmdline ]] &&
        [[ $(tr '\0' ' ' <"/proc/$pid/cmdline") == *"-c $dir/cupsd.conf "* ]]; then
        echo "$pid"
    fi
}

# Output is captured first: grep -q closing a pipe early would trip pipefail.
scheduler_up() {
    [[ $(client_env "$1" lpstat -r 2>/dev/null) == "scheduler is running" ]]
}

log_tail() {
    local dir=$1
    {
        echo "--- tail of $dir/log/error_log ---"
        tail -n 40 "$dir/log/error_log" 2>/dev/null || true
        echo "--- tail of $dir/log/cupsd.out ---"
        tail -n 20 "$dir/log/cupsd.out" 2>/dev/null || true
    } >&2
}

write_config() {
    local dir=$1 group
    if [[ $(id -u) -eq 0 ]]; then
        # cupsd will not run filters as root (User root is refused), so they
        # run as its default user lp; SystemGroup root keeps root an admin.
        group=root
    else
        group=$(id -gn)
    fi

    cat >"$dir/cups-files.conf" <<EOF
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Printcap $dir/printcap
SystemGroup $group
FileDevice Yes
CreateSelfSignedCerts No
EOF

    # No TCP, no browsing, no sharing: only local processes reach the
    # socket, so every request is allowed without authentication.
    cat >"$dir/cupsd.conf" <<EOF
LogLevel ${PRIVATE_CUPS_LOGLEVEL:-info}
MaxLogSize 0
Listen $dir/cups.sock
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
DefaultAuthType None
ErrorPolicy abort-job
PreserveJobHistory Yes
PreserveJobFiles Yes
MaxJobs 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
}

# add_queue DIR NAME PAPER ps|pdf: a queue that prints to the file DIR/out/NAME.
add_queue() {
    local dir=$1 name=$2 paper=$3 kind=$4 model err
    case $kind in
    ps) model=$POSTSCRIPT_MODEL ;;
    pdf) model=$PDF_MODEL ;;
    *) die "the driver is ps or pdf, not $kind" ;;
    esac
    [[ $name =~ ^[A-Za-z0-9_-]+$ ]] || die "not a queue name: $name"
    [[ $paper =~ ^[A-Za-z0-9.]+$ ]] || die "not a paper name: $paper"
    # lpadmin warns on every run that PPD drivers are deprecated; only show
    # what it says when it fails.
    if ! err=$(client_env "$dir" lpadmin -p "$name" -E -v "file://$dir/out/$name" -m "$model" \
        -D "Skelmora test printer ($paper)" -o "PageSize=$paper" \
        -o printer-error-policy=abort-job 2>&1); then
        echo "$err" >&2
        log_tail "$dir"
        die "could not create queue $name"
    fi
    client_env "$dir" cupsenable "$name"
    client_env "$dir" cupsaccept "$name"
}

# What the server names as its default: the queue, or nothing.
reported_default() {
    local out
    out=$(client_env "$1" lpstat -d 2>&1) || true
    if [[ $out =~ ^system\ default\ destination:\ (.+)$ ]]; then
        echo "${BASH_REMATCH[1]}"
    fi
}

# wait_default DIR NAME: until the server reports NAME as its default (none
# for an empty NAME). Each second the request is made again, in case the
# server, busy, let it go.
wait_default() {
    local dir=$1 name=$2 i now=""
    for ((i = 0; i < DEFAULT_TIMEOUT * 10; i++)); do
        now=$(reported_default "$dir")
        [[ $now == "$name" ]] && return 0
        if [[ -n $name ]] && ((i % 10 == 0)); then
            client_env "$dir" lpadmin -d "$name" || true
        fi
        sleep 0.1
    done
    log_tail "$dir"
    echo "lpstat -d: $(client_env "$dir" lpstat -d 2>&1)" >&2
    die "${name:-no queue} is not the default destination after ${DEFAULT_TIMEOUT}s (the server reports ${now:-none})"
}

cmd_start() {
    local dir pid i
    dir=$(abs_dir "$1")
    # sun_path holds 108 bytes including the terminating NUL.
    ((${#dir} + 10 < 108)) || die "path too long for a Unix socket: $dir"
    command -v cupsd >/dev/null || PATH=$PATH:/usr/sbin:/sbin
    command -v cupsd >/dev/null || die "cupsd not found (install cups)"
    command -v lpadmin >/dev/null || die "lpadmin not found (install cups-client)"

    pid=$(running_pid "$dir")
    [[ -z $pid ]] || die "a cupsd (pid $pid) is already running for $dir"

    mkdir -p "$dir"/{spool/tmp,cache,state,log,out,ppd}
    # A restart on the same folder begins with no queue, jobs or output.
    rm -f "$dir/cups.sock" "$dir/cupsd.pid" "$dir/printers.conf" "$dir/cache/job.cache"
    rm -f "$dir"/out/* "$dir"/ppd/*
    find "$dir/spool" -maxdepth 1 -type f -delete
    if [[ $(id -u) -eq 0 ]]; then
        # Filters run as lp: they must reach the spool, temp and PPD folders.
        chmod 755 "$dir"
        chgrp lp "$dir/spool" "$dir/spool/tmp" 2>/dev/null || true
        chmod 1770 "$dir/spool/tmp"
        if command -v setpriv >/dev/null &&
            ! setpriv --reuid=lp --regid=lp --clear-groups test -x "$dir"; then
            die "user lp cannot reach $dir: use a folder whose parents are world-searchable (e.g. under /tmp)"
        fi
    fi
    write_config "$dir"

    cupsd -t -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 || {
        cat "$dir/log/cupsd.out" >&2
        die "cupsd rejected the configuration"
    }

    # Foreground mode in the background: the PID is the daemon itself.
    # Its output goes to a file so that $(... start DIR) returns at once.
    cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" \
        </dev/null >>"$dir/log/cupsd.out" 2>&1 &
    pid=$!
    echo "$pid" >"$dir/cupsd.pid"
    # From here on a failure must not leave the daemon behind.
    trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -f "$dir/cupsd.pid"' EXIT
    trap 'exit 1' INT TERM HUP

    for ((i = 0; i < START_TIMEOUT * 10; i++)); do
        kill -0 "$pid" 2>/dev/null || {
            log_tail "$dir"
            die "cupsd exited during start-up"
        }
        if [[ -S $dir/cups.sock ]] && scheduler_up "$dir"; then
            break
        fi
        sleep 0.1
    done
    if ((i >= START_TIMEOUT * 10)); then
        log_tail "$dir"
        die "cupsd not ready after ${START_TIMEOUT}s"
    fi

    add_queue "$dir" "$QUEUE" Letter ps
    wait_default "$dir" "$QUEUE"

    trap - EXIT INT TERM HUP
    echo "CUPS_SERVER=$dir/cups.sock"
}

# The folder of a running private server.
running_dir() {
    local dir
    dir=$(existing_dir "$1")
    [[ -n $(running_pid "$dir") ]] || die "no private cupsd running for $dir"
    echo "$dir"
}

cmd_add_queue() {
    (($# >= 3)) || usage
    local dir
    dir=$(running_dir "$1")
    add_queue "$dir" "$2" "$3" "${4:-ps}"
}

cmd_set_default() {
    local dir
    dir=$(running_dir "$1")
    [[ -n ${2:-} ]] || usage
    wait_default "$dir" "$2"
}

# CUPS has no request that only clears the default, but deleting the default
# queue leaves none: a stand-in takes the part and goes.
cmd_no_default() {
    local dir stand_in=skelmora-stand-in
    dir=$(running_dir "$1")
    add_queue "$dir" "$stand_in" Letter ps
    wait_default "$dir" "$stand_in"
    client_env "$dir" lpadmin -x "$stand_in"
    wait_default "$dir" ""
}

cmd_remove_queue() {
    local dir
    dir=$(running_dir "$1")
    [[ -n ${2:-} ]] || usage
    client_env "$dir" lpadmin -x "$2"
}

cmd_pause() {
    local dir
    dir=$(running_dir "$1")
    client_env "$dir" cupsdisable "${2:-$QUEUE}"
}

cmd_stop() {
    local dir pid i
    [[ -d $1 ]] || return 0
    dir=$(existing_dir "$1")
    pid=$(running_pid "$dir")
    if [[ -n $pid ]]; then
        # A frozen server only sees the TERM once it goes on again.
        kill -TERM "$pid" 2>/dev/null || true
        kill -CONT "$pid" 2>/dev/null || true
        for ((i = 0; i < 100; i++)); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$pid" 2>/dev/null; then
            kill -KILL "$pid" 2>/dev/null || true
            sleep 0.2
        fi
    fi
    rm -f "$dir/cupsd.pid" "$dir/cups.sock"
}

cmd_freeze() {
    local dir pid
    dir=$(running_dir "$1")
    pid=$(running_pid "$dir")
    kill -STOP "$pid"
}

cmd_thaw() {
    local dir pid
    dir=$(existing_dir "$1")
    pid=$(running_pid "$dir")
    [[ -z $pid ]] || kill -CONT "$pid"
}

cmd_status() {
    local dir
    [[ -d $1 ]] || return 1
    dir=$(existing_dir "$1")
    [[ -n $(running_pid "$dir") ]] && scheduler_up "$dir"
}

cmd_output() {
    local dir
    dir=$(existing_dir "$1")
    echo "$dir/out/${2:-$QUEUE}"
}

cmd_clear_output() {
    local dir
    dir=$(existing_dir "$1")
    rm -f "$dir/out/${2:-$QUEUE}"
}

# Jobs are numbered up from 1 and their documents named d<job, 5 digits>-001.
cmd_job_document() {
    local dir documents
    dir=$(existing_dir "$1")
    documents=("$dir"/spool/d*-001)
    [[ -e ${documents[0]} ]] || die "the server keeps no job document"
    printf '%s\n' "${documents[-1]}"
}

# The number of pages of a PostScript file, or of a PDF file, which a PDF
# printer's driver may wrap in printer commands (PJL).
page_count() {
    if grep -aq '^%!PS' "$1"; then
        grep -ac '^%%Page:' "$1" || true
    else
        pdfinfo "$1" | sed -n 's/^Pages: *//p'
    fi
}

cmd_wait_output() {
    local dir timeout queue out deadline jobs idle_since="" held_since=""
    dir=$(running_dir "$1")
    timeout=${2:-60}
    queue=${3:-$QUEUE}
    [[ $timeout =~ ^[0-9]+$ ]] || die "timeout must be a whole number of seconds"
    out=$dir/out/$queue
    deadline=$((SECONDS + timeout))
    while ((SECONDS < deadline)); do
        jobs=$(client_env "$dir" lpstat -l -o "$queue" 2>/dev/null) || jobs=""
        # A filter failure leaves the job stopped, not aborted: it will not print, so
        # fail now and clear the queue. A job is held while its pages come in (the
        # program releases it once it has them all), which takes a while on a busy
        # machine; one still held long after will never print.
        if grep -qE 'Alerts:.*job-hold-until' <<<"$jobs"; then
            held_since=${held_since:-$SECONDS}
        else
            held_since=""
        fi
        if grep -qE 'Alerts:.*(job-completed-with-errors|job-stopped)' <<<"$jobs" ||
            { [[ -n $held_since ]] && ((SECONDS - held_since >= 20)); }; then
            echo "$jobs" >&2
            log_tail "$dir"
            client_env "$dir" cancel -a "$queue" 2>/dev/null || true
            die "a job failed or is held"
        fi
        if [[ -z $jobs ]]; then
            if [[ -s $out ]]; then
                page_count "$out"
                return 0
            fi
            # Nothing pending and nothing written: the job failed or was never
            # sent. Allow a moment in case a job is just being queued.
            idle_since=${idle_since:-$SECONDS}
            if ((SECONDS - idle_since >= 3)); then
                log_tail "$dir"
                die "no job pending and no output in $out"
            fi
        else
            idle_since=""
        fi
        sleep 0.2
    done
    log_tail "$dir"
    die "jobs still pending or no output after ${timeout}s"
}

(($# >= 2)) || usage
action=$1
shift
case $action in
start) cmd_start "$1" ;;
stop) cmd_stop "$1" ;;
status) cmd_status "$1" ;;
freeze) cmd_freeze "$1" ;;
thaw) cmd_thaw "$1" ;;
add-queue) cmd_add_queue "$@" ;;
set-default) cmd_set_default "$@" ;;
no-default) cmd_no_default "$1" ;;
remove-queue) cmd_remove_queue "$@" ;;
pause) cmd_pause "$@" ;;
output) cmd_output "$@" ;;
clear-output) cmd_clear_output "$@" ;;
job-document) cmd_job_document "$1" ;;
wait-output) cmd_wait_output "$@" ;;
*) usage ;;
esac
