#pragma once
// The hardware back key: its release asks whether to leave the game.
#include "engine/input/Input.h"

namespace tb {

// The app-wide key listener: on the "up" phase of "back" shows the alert
// "EXIT" / "APA KAMU YAKIN?" with "NO" and "YES" and consumes the event;
// every other event passes on. "YES" ends the app. Nothing pauses. While an
// alert is up the engine hands the back key to the alert instead, which
// closes without choosing.
bool backKeyHandler(const KeyEvent& e);
// Installs it on the engine's input; returns the listener id.
int installBackKeyHandler();

}  // namespace tb
