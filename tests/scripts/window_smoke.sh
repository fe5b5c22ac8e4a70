#!/bin/bash
# Smoke test of the real window: starts the game under Xvfb with SDL's x11
# driver, lets it draw for a few seconds, saves window frames through the
# game's own TB_WINDOW_SHOTS, and checks that the last one is not blank.
# Arguments: $1 the tembara binary, $2 the assets folder, $3 the build folder.
# The frame is kept as $3/screens/window_smoke.png.
set -u

bin=${1:?binary}
assets=${2:?assets folder}
build=${3:?build folder}
run_seconds=${TB_SMOKE_SECONDS:-7}

fail() {
    echo "window_smoke: $*" >&2
    exit 1
}
. "$(dirname "$0")/lib/xvfb.sh"

begin_window_run smoke "$bin"

start_xvfb "$work"

mkdir -p "$work/shots" "$work/docs"
DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    TB_WINDOW_SHOTS="$work/shots" TB_WINDOW_SHOT_EVERY_MS=500 \
    "$bin" --assets "${assets%/}/" --docs "$work/docs" --window 1024x768 \
    >"$work/game.out" 2>"$work/game.err" &
game_pid=$!

sleep "$run_seconds"
if ! kill -0 "$game_pid" 2>/dev/null; then
    wait "$game_pid"
    rc=$?
    game_pid=
    fail "the game ended early (status $rc): $(tail -n 20 "$work/game.err")"
fi

# SDL turns SIGTERM into a quit event: the game must close its window and
# end cleanly.
kill -TERM "$game_pid"
for _ in $(seq 1 50); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then
    kill -KILL "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=
    fail "the game did not end on SIGTERM"
fi
wait "$game_pid"
rc=$?
game_pid=
[ "$rc" -eq 0 ] || fail "the game ended with status $rc: $(tail -n 20 "$work/game.err")"

last=$(ls "$work/shots"/window_*.png 2>/dev/null | sort | tail -n 1)
[ -n "$last" ] || fail "no window frame was saved: $(tail -n 20 "$work/game.err")"
mkdir -p "$build/screens"
cp "$last" "$build/screens/window_smoke.png"

# Distinct colours of the frame.
colours=
if command -v identify >/dev/null; then
    colours=$(identify -format '%k' "$last" 2>/dev/null)
elif command -v python3 >/dev/null; then
    colours=$(python3 - "$last" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
pos, idat, w, h, ctype = 8, b'', 0, 0, 0
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b'IHDR':
        w, h, depth, ctype = struct.unpack('>IIBB', body[:10])
    elif kind == b'IDAT':
        idat += body
    pos += 12 + n
bpp = {2: 3, 6: 4}.get(ctype)
if bpp is None:
    print(0); sys.exit()
raw, stride, prev, seen = zlib.decompress(idat), w * bpp, bytearray(w * bpp), set()
for y in range(h):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b = prev[i]
        c = prev[i - bpp] if i >= bpp else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    for i in range(0, stride, bpp * 4):
        seen.add(bytes(line[i:i + 3]))
    prev = line
print(len(seen))
PY
)
else
    fail "neither ImageMagick's identify nor python3 is there to read the frame"
fi
[ -n "$colours" ] || fail "cannot read the saved frame $last"
if [ "$colours" -le 8 ]; then
    fail "the window frame is blank ($colours colours); kept in $build/screens/window_smoke.png"
fi
echo "window_smoke: frame with $colours colours kept in $build/screens/window_smoke.png"
exit 0
