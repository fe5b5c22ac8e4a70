#include "shell/BackKey.h"

#include "engine/app/Engine.h"

namespace tb {

bool backKeyHandler(const KeyEvent& e) {
    if (e.keyName != "back" || e.phase != "up") return false;
    engine().system->alerts.show("EXIT", "APA KAMU YAKIN?", {"NO", "YES"}, [](int index) {
        // The alert is already closed when a button is chosen: "NO" leaves it
        // at that.
        if (index == 2 && hasEngine()) engine().system->requestExit();
    });
    return true;
}

int installBackKeyHandler() { return engine().input.addKeyListener(backKeyHandler); }

}  // namespace tb
