#!/bin/bash
# Every screen of the road in a real window: starts the game under Xvfb with
# SDL's x11 driver and plays it with the mouse, as a child would (the splash,
# the menu, the credits, the game start, all 25 quiz pages spelt, the success
# screen, the score, play again, a page lost by three wrong letters, the
# try-again screen and the score again). Each screen is saved from the X
# display; a blank frame, or one of nothing but the placeholder's colours,
# fails the run, and so does any picture the game drew as a placeholder.
# Arguments: $1 the tembara binary, $2 the assets folder, $3 the build folder.
# The screenshots are kept in $3/screens/.
set -u

bin=${1:?binary}
assets=${2:?assets folder}
build=${3:?build folder}
source_dir=${TB_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}

fail() {
    echo "screens: $*" >&2
    exit 1
}
. "$(dirname "$0")/lib/xvfb.sh"

command -v import >/dev/null || fail "ImageMagick's import is not installed (Debian package imagemagick)"
py=$(command -v /usr/bin/python3 || command -v python3) || fail "python3 is needed to drive the mouse"
ls "$source_dir"/quiz/page_*.cpp >/dev/null 2>&1 || fail "no quiz records under $source_dir/quiz"
begin_window_run screens "$bin"

start_xvfb "$work"

out="$build/screens"
mkdir -p "$out" "$work/docs"
rm -f "$out"/screen_*.png

DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_MOUSE_FOCUS_CLICKTHROUGH=1 \
    "$py" - "$bin" "${assets%/}/" "$work/docs" "$source_dir" "$out" <<'PY'
import ctypes, ctypes.util, os, re, subprocess, sys, threading, time

binary, assets, docs, source, out = sys.argv[1:6]

# ---- the answers, from the quiz records ---------------------------------
answers = {}
for name in sorted(os.listdir(os.path.join(source, "quiz"))):
    if not re.match(r"page_\d+\.cpp$", name):
        continue
    text = open(os.path.join(source, "quiz", name), encoding="utf-8").read()
    prophet = re.search(r'\.prophetName\s*=\s*"([^"]+)"', text)
    answer = re.search(r'\.answer\s*=\s*"([A-Z]+)"', text)
    if prophet and answer:
        answers[prophet.group(1)] = answer.group(1)
if len(answers) != 25:
    sys.exit("screens: found %d quiz records, not 25" % len(answers))

# Key centres on the 2048 x 1536 canvas (the keyboard of every quiz page).
rows = [("QWERTYUIOP", 1127, 363), ("ASDFGHJKL", 1275, 432), ("ZXCVBNM", 1424, 573)]
keys = {}
for letters, y, x0 in rows:
    for i, c in enumerate(letters):
        keys[c] = (x0 + i * 140.5, y)

# ---- the X display: find the window, move and click the mouse -------------
x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                           ctypes.POINTER(ctypes.c_uint)]
x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x11.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                             ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("rest", ctypes.c_long * 32)]
x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]

class XButtonEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("root", ctypes.c_ulong),
                ("subwindow", ctypes.c_ulong), ("time", ctypes.c_ulong), ("x", ctypes.c_int), ("y", ctypes.c_int),
                ("x_root", ctypes.c_int), ("y_root", ctypes.c_int), ("state", ctypes.c_uint),
                ("button", ctypes.c_uint), ("same_screen", ctypes.c_int)]

class XEvent(ctypes.Union):
    _fields_ = [("xbutton", XButtonEvent), ("pad", ctypes.c_long * 24)]

ButtonPress, ButtonRelease = 4, 5
ButtonPressMask, ButtonReleaseMask, Button1Mask = 1 << 2, 1 << 3, 1 << 8

dpy = x11.XOpenDisplay(None)
if not dpy:
    sys.exit("screens: cannot open the X display")
root = x11.XDefaultRootWindow(dpy)

def find_window(w):
    name = ctypes.c_char_p()
    if x11.XFetchName(dpy, w, ctypes.byref(name)) and name.value == b"Tembara":
        return w
    r, p, kids, n = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not x11.XQueryTree(dpy, w, ctypes.byref(r), ctypes.byref(p), ctypes.byref(kids), ctypes.byref(n)):
        return 0
    for i in range(n.value):
        found = find_window(kids[i])
        if found:
            return found
    return 0

# ---- the game ---------------------------------------------------------------
game = subprocess.Popen([binary, "--assets", assets, "--docs", docs, "--window", "1024x768"],
                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
lines, errors = [], []
cond = threading.Condition()

def pump(stream, into):
    for line in stream:
        with cond:
            into.append(line.rstrip("\n"))
            cond.notify_all()

threading.Thread(target=pump, args=(game.stdout, lines), daemon=True).start()
threading.Thread(target=pump, args=(game.stderr, errors), daemon=True).start()
started = time.monotonic()
failures = []

def stop(message):
    if game.poll() is None:
        game.terminate()
        try:
            game.wait(10)
        except subprocess.TimeoutExpired:
            game.kill()
    sys.exit("screens: " + message + ("\nstderr of the game:\n" + "\n".join(errors[-20:]) if errors else ""))

window = 0
for _ in range(100):
    window = find_window(root)
    if window or game.poll() is not None:
        break
    time.sleep(0.1)
if not window:
    stop("no game window appeared")
attrs = XWindowAttributes()
x11.XGetWindowAttributes(dpy, window, ctypes.byref(attrs))
win_w, win_h = attrs.width, attrs.height

def click(cx, cy):
    """A press and release at a canvas point."""
    x, y = int(cx * win_w / 2048), int(cy * win_h / 1536)
    x11.XWarpPointer(dpy, 0, window, 0, 0, 0, 0, x, y)
    x11.XSync(dpy, 0)
    time.sleep(0.012)
    for kind, mask, state in ((ButtonPress, ButtonPressMask, 0), (ButtonRelease, ButtonReleaseMask, Button1Mask)):
        ev = XEvent()
        b = ev.xbutton
        b.type, b.send_event, b.display, b.window, b.root = kind, 1, dpy, window, root
        b.x, b.y, b.x_root, b.y_root = x, y, attrs.x + x, attrs.y + y
        b.state, b.button, b.same_screen = state, 1, 1
        x11.XSendEvent(dpy, window, 1, mask, ctypes.byref(ev))
        x11.XFlush(dpy)
        time.sleep(0.012)

def wait_line(pred, timeout, start=0):
    """Index of the first line from `start` on that pred accepts."""
    end = time.monotonic() + timeout
    with cond:
        while True:
            for i in range(start, len(lines)):
                if pred(lines[i]):
                    return i
            left = end - time.monotonic()
            if left <= 0 or game.poll() is not None:
                return -1
            cond.wait(left)

def frame_check(path):
    """Distinct colours of the shot, and whether all of them are the
    placeholder's (magenta, white) or black."""
    fmt = subprocess.run(["convert", path, "-resize", "256x192!", "-depth", "8", "rgb:-"],
                         capture_output=True, check=True).stdout
    colours = set(fmt[i:i + 3] for i in range(0, len(fmt), 3))
    placeholder = {b"\xff\x00\xff", b"\xff\xff\xff", b"\x00\x00\x00"}
    return len(colours), colours <= placeholder

shots = 0
def shot(label):
    global shots
    shots += 1
    path = os.path.join(out, "screen_%02d_%s.png" % (shots, label))
    r = subprocess.run(["import", "-window", str(window), path], capture_output=True, text=True)
    if r.returncode != 0 or not os.path.exists(path):
        failures.append("%s: cannot save the window: %s" % (label, r.stderr.strip()))
        return
    colours, only_placeholder = frame_check(path)
    if colours <= 8:
        failures.append("%s: the frame is blank (%d colours), kept in %s" % (label, colours, path))
    elif only_placeholder:
        failures.append("%s: nothing but placeholders drawn, kept in %s" % (label, path))
    print("screens: %-16s %5d colours  %s" % (label, colours, path))

def at(seconds):
    """Sleep until `seconds` after launch."""
    left = started + seconds - time.monotonic()
    if left > 0:
        time.sleep(left)

def spell(name, wrong=False):
    answer = answers[name]
    letters = [c for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ" if c not in answer][:3] if wrong else \
              list(dict.fromkeys(answer))
    for c in letters:
        click(*keys[c])

# The splash is shown 2 s after launch, the menu about 7.5 s later.
at(3.5)
shot("splash_page_1")
at(11.0)
shot("menu_page_2")

# The credits by their button, and home again.
mark = len(lines)
click(1938, 131)
if wait_line(lambda l: l == "994", 5, mark) < 0:
    stop("the credits did not open")
time.sleep(1.5)
shot("credits_page_3")
click(1939, 97)
time.sleep(2.0)
shot("menu_again")

# Play: the greeting, then the first quiz page.
mark = len(lines)
click(1024, 1065)
i = wait_line(lambda l: l == "sekarang0", 5, mark)
if i < 0:
    stop("play did not start the game")
time.sleep(1.5)
shot("greeting_bismillah")

for stage in range(1, 26):
    i = wait_line(lambda l, s=str(stage): l == s, 10, i)
    if i < 0 or i + 1 >= len(lines) and wait_line(lambda l: True, 5, i + 1) < 0:
        stop("no quiz page at stage %d" % stage)
    name = lines[i + 1]
    if name not in answers:
        stop("stage %d: unknown prophet %r" % (stage, name))
    if stage == 1:
        time.sleep(0.8)  # the page comes 500 ms after its load
        shot("quiz_first_page")
    else:
        time.sleep(0.1)
    spell(name)
    i += 2
    if stage == 12:
        time.sleep(0.3)
        shot("quiz_solved_page")

time.sleep(1.8)
shot("success_berhasil")
time.sleep(3.0)
shot("score_won")

# Play again, and lose the first page by three wrong letters.
mark = len(lines)
click(1374, 1390)
i = wait_line(lambda l: l == "1", 5, mark)
if i < 0 or wait_line(lambda l: True, 5, i + 1) < 0:
    stop("play again did not start a game")
name = lines[i + 1]
time.sleep(2.0)
shot("quiz_play_again")
spell(name, wrong=True)
time.sleep(1.2)
shot("try_again_cobalagi")
time.sleep(4.5)
shot("score_lost")

# Home: the menu once more.
click(675, 1390)
time.sleep(2.5)
shot("menu_home")

game.terminate()
try:
    rc = game.wait(10)
except subprocess.TimeoutExpired:
    game.kill()
    failures.append("the game did not end on SIGTERM")
    rc = 0
if rc != 0:
    failures.append("the game ended with status %d" % rc)
time.sleep(0.2)
for e in errors:
    if "placeholder" in e:
        failures.append("the game drew a placeholder: " + e)
if failures:
    sys.exit("screens: " + "\nscreens: ".join(failures) +
             ("\nstderr of the game:\n" + "\n".join(errors[-20:]) if errors else ""))
print("screens: %d screens saved in %s" % (shots, out))
PY
