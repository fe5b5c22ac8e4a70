#pragma once
// The hardware back key: its release asks whether to leave the game.
#include "engine/input/Input.h"

namespace tb {

// The app-wide key listener: on the "up" phase of "back" shows the alert
// "EXIT" / "APA KAMU YAKIN?" with "NO" and "YES" and consumes the event;
// every other event passes on. "YES" ends the app. Nothing pauses.
bool backKeyHandler(const KeyEvent& e);
// Installs it on the engine's input; returns the listener id.
int installBackKeyHandler();

}  // namespace tb
