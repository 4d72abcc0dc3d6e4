# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# The private desktop the AT-SPI checks run the program on: an X display with openbox, a session
# bus that starts no service on demand and the accessibility bus with its registry, nothing of
# the caller's desktop. Sourced after tests/support/steps.sh, whose PIDS it adds every process it
# starts to (stop_started stops them); start_private_desktop needs WORK (a folder of its own),
# exports DISPLAY, DBUS_SESSION_BUS_ADDRESS and A11Y_BUS and sets REGISTRY to the AT-SPI
# registry's id.

start_private_desktop() {
    mkdir -p "$WORK/home" "$WORK/runtime"
    chmod 700 "$WORK/runtime"
    export HOME=$WORK/home XDG_RUNTIME_DIR=$WORK/runtime
    # Nothing of the caller's desktop may leak in: the program has to find our buses only.
    unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY SESSION_MANAGER XAUTHORITY \
        NO_AT_BRIDGE
    export GSETTINGS_BACKEND=memory

    step "starting the X display"
    start_xvfb 1280x1024
    start_wm

    step "starting the session bus and the accessibility bus"
    # A session bus that starts no service on demand, so that each service on it is one of ours.
    cat >"$WORK/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$WORK/session-bus</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    dbus-daemon --config-file="$WORK/session.conf" --nofork --print-address=3 \
        3>"$WORK/session-address" 2>"$WORK/dbus.log" &
    PIDS+=($!)
    for _ in {1..100}; do
        [[ -s $WORK/session-address ]] && break
        sleep 0.05
    done
    [[ -s $WORK/session-address ]] || fail "the session bus did not start (see $WORK/dbus.log)"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$WORK/session-address")
    export DBUS_SESSION_BUS_ADDRESS

    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/launcher.log" 2>&1 &
    LAUNCHER=$!
    PIDS+=("$LAUNCHER")
    A11Y_BUS=""
    for _ in {1..100}; do
        A11Y_BUS=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
            --method org.a11y.Bus.GetAddress 2>/dev/null | sed -n "s/^('\(.*\)',)$/\1/p") || true
        [[ -n $A11Y_BUS ]] && break
        sleep 0.05
    done
    [[ -n $A11Y_BUS ]] || fail "org.a11y.Bus gave no accessibility bus (see $WORK/launcher.log)"
    # The launcher's own bus daemon goes with it, but is stopped by its id in case it does not.
    mapfile -t -O "${#PIDS[@]}" PIDS < <(ps -o pid= --ppid "$LAUNCHER" | tr -d " " || true)

    /usr/libexec/at-spi2-registryd >"$WORK/registry.log" 2>&1 &
    REGISTRY=$!
    PIDS+=("$REGISTRY")
    registry_owned() {
        [[ $(gdbus call --address "$A11Y_BUS" --dest org.freedesktop.DBus \
            --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner \
            org.a11y.atspi.Registry 2>/dev/null) == "(true,)" ]]
    }
    for _ in {1..100}; do
        registry_owned && break
        sleep 0.05
    done
    registry_owned || fail "the AT-SPI registry did not start (see $WORK/registry.log)"
    export A11Y_BUS
}
