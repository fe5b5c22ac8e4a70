#!/bin/bash
# The catalogue and the app-portal list in a real window: starts the game
# under Xvfb with a driver script (on the real clock), goes to `iklan`, taps a
# tab, then to `opening`, whose list comes from a small portal served on
# 127.0.0.1 by this script. Checks the console lines and that the saved
# window frames of both screens are drawn.
# Arguments: $1 the tembara binary, $2 the assets folder, $3 the build folder.
# The frames are kept as $3/screens/promo_iklan.png and promo_opening.png.
set -u

bin=${1:?binary}
assets=${2:?assets folder}
build=${3:?build folder}
assets=${assets%/}

fail() {
    echo "promo_window: $*" >&2
    exit 1
}
. "$(dirname "$0")/lib/xvfb.sh"

command -v python3 >/dev/null || fail "python3 is not installed"
command -v identify >/dev/null || fail "ImageMagick's identify is not installed"
begin_window_run promo "$bin"

# The portal: three apps whose icons are one of the game's own pictures.
mkdir -p "$work/portal/apportal.php" "$work/docs" "$work/shots"
cp "$assets/images/p2_satu.png" "$work/portal/icon.png" || fail "no picture to serve as an icon"
python3 - "$work/portal" >"$work/port" 2>"$work/server.log" <<'PY' &
import http.server, json, os, socketserver, sys
root = sys.argv[1]
class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *a, **k):
        super().__init__(*a, directory=root, **k)
    def log_message(self, *a):
        pass
httpd = socketserver.TCPServer(("127.0.0.1", 0), Handler)
port = httpd.server_address[1]
base = "http://127.0.0.1:%d/" % port
apps = [{"app_icon_url": base + "icon.png", "app_url_scheme": "tembara-app-%d://" % i,
         "app_store_url": "https://apps.apple.com/app/id%d" % i,
         "app_playstore_url": "https://play.google.com/store/apps/details?id=id.tembara.app%d" % i}
        for i in range(1, 4)]
with open(os.path.join(root, "apportal.php", "get_list"), "w") as f:
    json.dump(apps, f)
print(port, flush=True)
httpd.serve_forever()
PY
server_pid=$!
for _ in $(seq 1 100); do
    [ -s "$work/port" ] && break
    kill -0 "$server_pid" 2>/dev/null || fail "the portal did not start: $(cat "$work/server.log")"
    sleep 0.1
done
port=$(head -n1 "$work/port")
[ -n "$port" ] || fail "the portal gave no port"

# The game's assets with the portal address pointed at this machine.
mkdir -p "$work/assets"
for d in images audio sprites fonts; do ln -s "$assets/$d" "$work/assets/$d"; done
python3 - "$assets/settings.json" "$work/assets/settings.json" "$port" <<'PY' || fail "cannot write the settings"
import json, sys
s = json.load(open(sys.argv[1]))
s["portalBase"] = "http://127.0.0.1:%s/" % sys.argv[3]
json.dump(s, open(sys.argv[2], "w"), indent=1)
PY

start_xvfb "$work"

# Frames are saved every 250 ms; the script marks which screen is on by time.
cat >"$work/script" <<'EOF'
advance 2500
goto iklan
advance 1500
state
tap 1007 394
advance 1500
goto opening
advance 4000
state
quit
EOF
DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TMPDIR="$work" \
    TB_WINDOW_SHOTS="$work/shots" TB_WINDOW_SHOT_EVERY_MS=250 \
    timeout 120 "$bin" --assets "$work/assets/" --docs "$work/docs" --window 1024x768 --script "$work/script" \
    >"$work/game.out" 2>"$work/game.err"
rc=$?
[ "$rc" -eq 0 ] || fail "the game ended with status $rc: $(tail -n 20 "$work/game.err")"

grep -q '^@ scene=iklan' "$work/game.out" || fail "the catalogue was not on screen: $(cat "$work/game.out")"
grep -q '^@ scene=opening' "$work/game.out" || fail "the app-portal list was not on screen"
grep -qx 'App data loaded' "$work/game.out" || fail "the portal list was not loaded: $(tail -n 20 "$work/game.err")"
grep -qx 'data length: 3' "$work/game.out" || fail "the portal list did not have three apps"
if grep -q 'placeholder' "$work/game.err"; then
    fail "a picture drew as a placeholder: $(grep placeholder "$work/game.err" | head -n 3)"
fi

# The frames: the catalogue is on from 2.5 s to 5.5 s, the portal list from
# 5.5 s to the end (a frame every 250 ms, give or take the window's start).
frames=($(ls "$work/shots"/window_*.png 2>/dev/null | sort))
[ "${#frames[@]}" -ge 20 ] || fail "only ${#frames[@]} window frames were saved"
iklan=${frames[17]}
opening=${frames[${#frames[@]} - 1]}
mkdir -p "$build/screens"
cp "$iklan" "$build/screens/promo_iklan.png"
cp "$opening" "$build/screens/promo_opening.png"
for f in "$build/screens/promo_iklan.png" "$build/screens/promo_opening.png"; do
    colours=$(identify -format '%k' "$f" 2>/dev/null)
    [ -n "$colours" ] || fail "cannot read the frame $f"
    [ "$colours" -gt 50 ] || fail "the frame $f is blank ($colours colours)"
done
echo "promo_window: both screens drawn, frames kept in $build/screens/"
exit 0
