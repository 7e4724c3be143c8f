#!/usr/bin/env bash
# Loaded, played, saved and restored with no display, and with a display that goes away while they play, the
# built plug-ins connect to no X display and start no process or program, and the host lives on. The playing
# cases of host_guest_tests run under strace, which records every connect, process start and program start
# of the whole process (the host's own calls included: the host connects and starts nothing either).
#   guest_display_test.sh TEST_COMMAND...   (the command that runs host_guest_tests)
set -euo pipefail
tests=("$@")
# The suite's registered command names a display for it (env DISPLAY=...): this test chooses its own.
if [ "${tests[0]}" = env ]; then
    tests=("${tests[@]:1}")
    while [[ "${tests[0]}" == *=* ]]; do tests=("${tests[@]:1}"); done
fi

for tool in strace Xvfb; do
    command -v "$tool" >/dev/null || { echo "FAILED: $tool is missing: run scripts/install-deps"; exit 1; }
done

work="$(mktemp -d)"
server=""
cleanup() {
    if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# One format at a time, so that the display goes away while that format plays.
traced() {
    local trace="$1" format="$2"
    strace -f -qq --seccomp-bpf -e trace=connect,execve,fork,vfork,clone,clone3 -e signal=none -o "$trace" \
        "${tests[@]}" --gtest_filter="*GuestWithoutDisplay.LoadsPlaysSavesAndRestores/$format"
}

# What a trace holds: connections tried to an X display (its local socket or a TCP port from 6000), processes
# started (a clone without CLONE_THREAD, a fork or vfork) and programs started (every execve after the host's own).
x_connections() { grep -E 'connect\(' "$1" | grep -cE '\.X11-unix/X|htons\(60[0-9][0-9]\)' || true; }
processes() { grep -E '(clone3?|fork|vfork)\(' "$1" | grep -vcE 'CLONE_THREAD' || true; }
programs() { echo $(($(grep -cE 'execve\(' "$1") - 1)); }

status=0
check() {
    local name="$1" trace="$2"
    local x p e
    x="$(x_connections "$trace")" p="$(processes "$trace")" e="$(programs "$trace")"
    echo "$name: $x X connections tried, $p processes and $e programs started"
    if [ "$x" -ne 0 ] || [ "$p" -ne 0 ] || [ "$e" -ne 0 ]; then
        echo "FAILED: $name:"
        grep -E 'connect\(.*(X11-unix|htons\(60)|execve\(|(clone3?|fork|vfork)\(' "$trace" | grep -v CLONE_THREAD | head -20
        status=1
    fi
}

for format in VST3 VST2; do
    # No display named.
    if ! (unset DISPLAY; traced "$work/$format-unset.trace" "$format") >"$work/$format-unset.log" 2>&1; then
        echo "FAILED: the host did not run to its end with no display ($format):"
        tail -30 "$work/$format-unset.log"
        status=1
    fi
    check "$format, no display" "$work/$format-unset.trace"

    # A display that goes away while the plug-in plays: the server is ended a second into the run.
    rm -f "$work/display"
    exec 3>"$work/display"
    Xvfb -displayfd 3 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    server=$!
    exec 3>&-
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    display=":$(head -1 "$work/display")"
    DISPLAY="$display" traced "$work/$format-vanishing.trace" "$format" >"$work/$format-vanishing.log" 2>&1 &
    host=$!
    sleep 1
    kill "$server"
    wait "$server" 2>/dev/null || true
    server=""
    if ! wait "$host"; then
        echo "FAILED: the host did not run to its end after the display $display went away ($format):"
        tail -30 "$work/$format-vanishing.log"
        status=1
    fi
    check "$format, a display that goes away" "$work/$format-vanishing.trace"
done
exit $status
