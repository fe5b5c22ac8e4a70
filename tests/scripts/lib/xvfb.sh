# A private X display for the window scripts. Source it after defining fail().

# Stops the script when Xvfb is not installed.
require_xvfb() {
    command -v Xvfb >/dev/null || fail "Xvfb is not installed (Debian package xvfb)"
}

# Starts Xvfb with its files in the folder $1. Xvfb picks a free display
# itself and writes its number to fd 3. Sets xvfb_pid (the script stops it
# in its own cleanup) and display, or fails when Xvfb does not come up.
start_xvfb() {
    local dir=$1
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 1 100); do
        [ -s "$dir/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$dir/xvfb.log")"
        sleep 0.1
    done
    display=$(head -n1 "$dir/display")
    [ -n "$display" ] || fail "Xvfb gave no display number"
}
