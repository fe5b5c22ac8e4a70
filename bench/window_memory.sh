#!/bin/bash
# Peak resident memory of a real window that shows every screen: the game
# under Xvfb at 1024 x 768 plays a driver script on the real clock (the
# splash, the menu, the credits, the game start, each of the 25 quiz pages,
# the success screen and the score screen), once with the renderer SDL picks
# on this display and once with SDL's software renderer. The game's VmHWM is
# read from /proc while it runs, the last time a moment before it ends.
#
#   bench/window_memory.sh BINARY ASSETS [RUNS]     (make bench-window)
#
# Prints one line per renderer with the median of RUNS runs (3 by default)
# in MiB and every run. A run that does not reach every screen, or that
# draws a placeholder, fails the script.
set -u

bin=${1:?binary}
assets=${2:?assets folder}
runs=${3:-3}

fail() {
    echo "window_memory: $*" >&2
    exit 1
}
. "$(dirname "$0")/../tests/scripts/lib/xvfb.sh"

begin_window_run winmem "$bin"

start_xvfb "$work"

# Every screen, each on screen long enough to be drawn many times. The quiz
# pages are reached by name after the game start, so that the order of the
# game does not matter; each `state` line says where the run is.
script=$work/every_screen.txt
{
    echo "advance 4000"   # the splash
    echo "state"
    echo "advance 7000"   # the menu
    echo "state"
    echo "tap 1938 131"   # credits
    echo "advance 2500"
    echo "state"
    echo "tap 1939 97"    # home
    echo "advance 2500"
    echo "tap 1024 1065"  # play: the game start, then the first quiz page
    echo "advance 1500"
    echo "state"
    echo "advance 6000"
    for n in $(seq 4 28); do
        echo "goto page_$n"
        echo "advance 1200"
        echo "state"
    done
    echo "goto page_berhasil"
    echo "advance 1500"
    echo "state"
    echo "advance 3500"   # the success screen leads to the score
    echo "state"
    echo "advance 2000"
    echo "quit"
} >"$script"

expected="page_1 page_2 page_3 page_bismillah $(seq -f 'page_%g' 4 28 | tr '\n' ' ')page_berhasil page_score"

# One run; prints the peak in kB.
run_once() {
    local renderer=$1 peak=0 hwm
    rm -rf "$work/docs" "$work/gl"
    mkdir -p "$work/docs"
    if [ "$renderer" = software ]; then
        export SDL_RENDER_DRIVER=software
    else
        unset SDL_RENDER_DRIVER
    fi
    DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        "$bin" --assets "${assets%/}/" --docs "$work/docs" --window 1024x768 --script "$script" \
        >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
    while kill -0 "$game_pid" 2>/dev/null; do
        hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$game_pid/status" 2>/dev/null)
        [ -n "$hwm" ] && peak=$hwm
        # Which GL driver, if any, the renderer loaded.
        [ -s "$work/gl" ] || grep -o '[a-z0-9_]*_dri\.so' "/proc/$game_pid/maps" 2>/dev/null | head -n 1 >"$work/gl"
        sleep 0.1
    done
    wait "$game_pid"
    local rc=$?
    game_pid=
    [ "$rc" -eq 0 ] || fail "$renderer: the game ended with status $rc: $(tail -n 5 "$work/game.err")"
    local seen
    seen=$(sed -n 's/^@ scene=\([^ ]*\).*/\1/p' "$work/game.out" | tr '\n' ' ')
    for s in $expected; do
        case " $seen " in
            *" $s "*) ;;
            *) fail "$renderer: the run never showed $s (it showed: $seen)" ;;
        esac
    done
    if grep -q "placeholder" "$work/game.err"; then
        fail "$renderer: a picture was drawn as a placeholder: $(grep placeholder "$work/game.err" | head -n 3)"
    fi
    echo "$peak $(cat "$work/gl" 2>/dev/null)"
}

for renderer in picked software; do
    peaks=()
    for _ in $(seq 1 "$runs"); do
        r=$(run_once "$renderer") || exit 1
        peaks+=("${r%% *}")
        gl=${r#* }
    done
    sorted=$(printf '%s\n' "${peaks[@]}" | sort -n | tr '\n' ' ')
    median=$(printf '%s\n' "${peaks[@]}" | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}')
    mib=$(awk -v k="$median" 'BEGIN {printf "%.1f", k / 1024}')
    all=$(for k in $sorted; do awk -v k="$k" 'BEGIN {printf "%.1f ", k / 1024}'; done)
    [ "$gl" = "${r%% *}" ] && gl=
    echo "window, $renderer renderer${gl:+ (GL driver $gl)}: $mib MiB peak (runs: ${all% })"
done
