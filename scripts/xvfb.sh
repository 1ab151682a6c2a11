# A private virtual X server for the scripts (run.sh, memcheck.sh and
# bench/run.sh). Source this file, then:
#   start_xvfb WORKDIR WIDTHxHEIGHTxDEPTH [more Xvfb options]
# sets xvfb_pid and xvfb_display (e.g. ":3"), or fails with Xvfb's log on
# stderr when the server does not come up within 10 seconds;
#   stop_xvfb
# ends it (safe to call more than once, e.g. from an EXIT trap).
xvfb_pid=""
xvfb_display=""

start_xvfb() {
    local work=$1 screen=$2
    shift 2
    # Xvfb picks a free display number and writes it once it accepts
    # connections.
    Xvfb -displayfd 9 -screen 0 "$screen" -nolisten tcp "$@" 9>"$work/xvfb-display" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/xvfb-display" ] && break
        sleep 0.1
    done
    if [ ! -s "$work/xvfb-display" ]; then
        cat "$work/xvfb.log" >&2
        return 1
    fi
    xvfb_display=":$(head -n1 "$work/xvfb-display")"
}

stop_xvfb() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    fi
}
