#!/bin/bash
# Frame pacing of a real window: a script drives the game under Xvfb (SDL's
# x11 driver, no vsync there) and the game's trace tells how many frames one
# `advance` of a few seconds presented. Sixty a second it must be: not fewer
# (the loop paced twice, or drifting) and not more.
# Arguments: $1 the tembara binary, $2 the assets folder, $3 the build folder.
set -u

bin=${1:?binary}
assets=${2:?assets folder}
seconds=${TB_PACING_SECONDS:-5}

fail() {
    echo "frame_pacing: $*" >&2
    exit 1
}
. "$(dirname "$0")/lib/xvfb.sh"

begin_window_run pacing "$bin"

start_xvfb "$work"
mkdir -p "$work/docs"
# The first half second decodes the splash; the long advance after it counts.
printf 'advance 500\nadvance %d\nquit\n' "$((seconds * 1000))" >"$work/script.txt"

DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TB_FRAME_TRACE=1 \
    timeout 120 "$bin" --assets "${assets%/}/" --docs "$work/docs" --window 320x240 \
    --script "$work/script.txt" >"$work/game.out" 2>"$work/game.err" \
    || fail "the game failed (status $?): $(tail -n 20 "$work/game.err")"

line=$(grep "trace: advance presented" "$work/game.err" | tail -n 1)
[ -n "$line" ] || fail "no frame count in the trace: $(tail -n 20 "$work/game.err")"
frames=$(echo "$line" | awk '{print $4}')
ms=$(echo "$line" | awk '{print $7}')
median=$(echo "$line" | awk '{print $11}')
echo "frame_pacing: $frames frames in $ms ms, median frame $median ms"
# The median frame, not the count: a busy machine stalls now and then, and
# the pacer rightly does not race to make up for it. 16.667 ms is 60 a
# second; a loop whose every sleep runs a little late drifts to 16.8 ms
# and more (59 a second, 58 on a busier machine).
awk -v m="$median" 'BEGIN {exit !(m >= 16.6 && m <= 16.73)}' || fail "a median frame of $median ms, not 16.7"
# And never more than 60 a second, stalls or not.
awk -v f="$frames" -v ms="$ms" 'BEGIN {exit !(f <= ms * 60 / 1000 + 2)}' || fail "$frames frames in $ms ms: more than 60 a second"
