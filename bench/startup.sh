#!/bin/bash
# Start-up in a real window: launches the game under Xvfb (SDL's x11 driver)
# N times and reads, from the game's own trace lines, the time from the exec
# to the first presented frame. Prints every launch's steps and then the
# median of the first presented frame.
#   bench/startup.sh [BINARY] [ASSETS] [N]
# Sound goes to SDL's disk driver (a real device open, no sound card), or
# what SDL_AUDIODRIVER names.
set -u

src=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$src/build/tembara}
assets=${2:-$src/build/assets}
runs=${3:-10}

fail() {
    echo "startup: $*" >&2
    exit 1
}
. "$src/tests/scripts/lib/xvfb.sh"

begin_window_run startup "$bin"

start_xvfb "$work"
mkdir -p "$work/docs"

firsts=()
for i in $(seq 1 "$runs"); do
    err="$work/run$i.err"
    : >"$err"
    t0=$(date +%s%N)
    DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-disk} \
        SDL_DISKAUDIOFILE="$work/sound.raw" TB_FRAME_TRACE="$t0" \
        "$bin" --assets "${assets%/}/" --docs "$work/docs" --window 1024x768 >/dev/null 2>"$err" &
    game_pid=$!
    for _ in $(seq 1 300); do
        grep -q "first frame presented" "$err" && break
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.02
    done
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=
    line=$(grep "trace: first frame presented" "$err") || fail "launch $i presented no frame: $(tail -n 5 "$err")"
    echo "launch $i: $(grep '^trace:' "$err" | sed 's/^trace: //' | paste -sd ';' | sed 's/;/; /g')"
    firsts+=("$(echo "$line" | awk '{print $(NF-1)}')")
done
median() { sort -g | awk '{v[NR]=$1} END {if (NR % 2) print v[(NR+1)/2]; else printf "%.1f\n", (v[NR/2]+v[NR/2+1])/2}'; }
# The profile: each step's median time since the exec.
for step in "main" "window set-up" "SDL started, window open" "renderer made" "sound device open" "engine made" \
    "game started" "first frame drawn" "first frame presented"; do
    m=$(cat "$work"/run*.err | grep "^trace: $step [0-9.]* ms$" | awk '{print $(NF-1)}' | median)
    [ -n "$m" ] && echo "median, $step: $m ms"
done
echo "first presented frame after exec, median of $runs launches: $(printf '%s\n' "${firsts[@]}" | median) ms"
