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

# The start every window script shares: Xvfb and the game binary $2 must be
# there, and $work becomes a private folder named after $1. At exit the
# processes the script started (game_pid, server_pid, xvfb_pid, each only
# when set) are stopped and $work is removed.
begin_window_run() {
    local tag=$1 bin=$2
    require_xvfb
    [ -x "$bin" ] || fail "no game binary at $bin"
    work=$(mktemp -d "${TMPDIR:-/tmp}/tb-$tag-XXXXXX") || fail "no temporary folder"
    xvfb_pid=
    game_pid=
    server_pid=
    trap end_window_run EXIT
}

end_window_run() {
    # Only what this script started, by its own process ids.
    local pid
    for pid in "$game_pid" "$server_pid" "$xvfb_pid"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null
    done
    for pid in "$game_pid" "$server_pid" "$xvfb_pid"; do
        [ -n "$pid" ] && wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
