#include "engine/system/System.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/app/Engine.h"
#include "engine/core/Console.h"
#include "engine/core/Types.h"

namespace tb {

// ---- Alerts ------------------------------------------------------------------

namespace {
// The panel sits in the middle of the canvas; its buttons share its bottom.
constexpr double kPanelW = 1000, kPanelH = 520;
constexpr double kButtonH = 110, kButtonGap = 40;
}  // namespace

int Alerts::show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                 Callback cb) {
    // One alert at a time: a new one takes the place of the one on screen.
    shown_ = next_++;
    title_ = title;
    message_ = message;
    buttons_ = buttons;
    cb_ = std::move(cb);
    return shown_;
}

void Alerts::close(int id) {
    if (id == 0 || id != shown_) return;
    shown_ = 0;
    title_.clear();
    message_.clear();
    buttons_.clear();
    cb_ = nullptr;
}

bool Alerts::choose(int n) {
    if (!shown_ || n < 1 || n > static_cast<int>(buttons_.size())) return false;
    // Close first: the callback may show the next alert.
    Callback cb = std::move(cb_);
    close(shown_);
    if (cb) cb(n);
    return true;
}

bool Alerts::handleTap(double x, double y) {
    if (!shown_) return false;
    for (int i = 1; i <= static_cast<int>(buttons_.size()); ++i) {
        Box b = button(i);
        if (x >= b.x && x <= b.x + b.w && y >= b.y && y <= b.y + b.h) {
            choose(i);
            break;
        }
    }
    return true;
}

bool Alerts::handleKey(const std::string& name, const std::string& phase) {
    if (!shown_ || name != "back") return false;
    if (phase == "up") close(shown_);
    return true;
}

Alerts::Box Alerts::panel() const {
    return {(kCanvasW - kPanelW) / 2, (kCanvasH - kPanelH) / 2, kPanelW, kPanelH};
}

Alerts::Box Alerts::button(int n) const {
    int count = static_cast<int>(buttons_.size());
    if (n < 1 || n > count) return {0, 0, 0, 0};
    Box p = panel();
    double w = (p.w - kButtonGap * (count + 1)) / count;
    return {p.x + kButtonGap + (n - 1) * (w + kButtonGap), p.y + p.h - kButtonGap - kButtonH, w, kButtonH};
}

// ---- Opening an address ----------------------------------------------------

bool isOpenableURL(const std::string& url) {
    if (url.empty()) return false;
    for (std::size_t i = 0; i < url.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (c <= 0x20 || c == 0x7f) return false;  // control characters and blanks
        // The C1 controls as UTF-8 (U+0080 to U+009F).
        if (c == 0xc2 && i + 1 < url.size()) {
            unsigned char d = static_cast<unsigned char>(url[i + 1]);
            if (d >= 0x80 && d <= 0x9f) return false;
        }
    }
    // A scheme: a letter, then letters, digits, "+", "-" or ".", then ":".
    std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
        scheme += static_cast<char>(std::tolower(c));
    }
    // Local files are never handed to the desktop.
    if (scheme == "file") return false;
    return colon + 1 < url.size();
}

bool System::openURL(const std::string& url) {
    if (!isOpenableURL(url)) {
        // Not echoed: the address may carry control characters.
        Console::diag("refused to open an address that is empty, local or malformed");
        return false;
    }
    openedURLs.push_back(url);
    if (urlHandler) return urlHandler(url);
    // Headless runs have no desktop to hand the address to.
    if (hasEngine() && engine().options.headless) return false;
    if (SDL_OpenURL(url.c_str()) != 0) {
        Console::diag(std::string("cannot open the address: ") + SDL_GetError());
        return false;
    }
    return true;
}

// ---- Folders ---------------------------------------------------------------

std::string prefDocumentsDir() {
    char* p = SDL_GetPrefPath("tembara", "tembara");
    if (!p) {
        Console::diag(std::string("no documents folder: ") + SDL_GetError());
        return "";
    }
    std::string dir = p;
    SDL_free(p);
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string makePrivateTempDir() {
    std::string base = "/tmp";
    if (const char* t = std::getenv("TMPDIR"); t && t[0] == '/') base = t;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::string dir = base + "/tembara-" + std::to_string(::getuid());

    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        Console::diag("cannot make the temporary folder " + dir + ": " + std::strerror(errno));
        return "";
    }
    // Whether we made it or found it, it must be our own real folder (not a
    // link someone planted there), and private.
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        Console::diag("the temporary folder " + dir + " is not a folder of ours: " + std::strerror(errno));
        return "";
    }
    struct stat st{};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
    if (ok && (st.st_mode & 07777) != 0700) ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    if (!ok) {
        Console::diag("the temporary folder " + dir + " is not a private folder of ours");
        return "";
    }
    return dir + "/";
}

}  // namespace tb
