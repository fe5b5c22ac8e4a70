#include "engine/system/System.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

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

namespace {

// Schemes never handed to the desktop, whoever asks for them. Everything else
// with a well-formed scheme goes on: the web, the stores and the apps' own
// schemes.
struct RefusedScheme {
    const char* scheme;
    const char* why;
};
constexpr const char* kRunsScript = "runs script";
constexpr const char* kInline = "carries its content inline";
constexpr const char* kFiles = "reaches files";
constexpr const char* kShares = "reaches network shares";
constexpr RefusedScheme kRefusedSchemes[] = {
    {"javascript", kRunsScript},
    {"vbscript", kRunsScript},
    {"jscript", kRunsScript},
    {"livescript", kRunsScript},
    {"data", kInline},
    {"file", kFiles},
    {"filesystem", kFiles},
    {"view-source", kFiles},  // wraps another address, a local file among them
    {"jar", kFiles},          // likewise
    // The file managers' own places (GVfs and KIO).
    {"admin", kFiles},
    {"archive", kFiles},
    {"computer", kFiles},
    {"recent", kFiles},
    {"trash", kFiles},
    {"mtp", kFiles},
    {"smb", kShares},
    {"cifs", kShares},
    {"nfs", kShares},
    {"afp", kShares},
    {"ftp", kShares},
    {"ftps", kShares},
    {"sftp", kShares},
    {"fish", kShares},
    {"dav", kShares},
    {"davs", kShares},
    {"webdav", kShares},
    {"webdavs", kShares},
    {"network", kShares},
};

}  // namespace

std::string whyNotOpenable(const std::string& url) {
    if (url.empty()) return "it is empty";
    for (std::size_t i = 0; i < url.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (c <= 0x20 || c == 0x7f) return "it holds a blank or a control character";
        // The C1 controls as UTF-8 (U+0080 to U+009F).
        if (c == 0xc2 && i + 1 < url.size()) {
            unsigned char d = static_cast<unsigned char>(url[i + 1]);
            if (d >= 0x80 && d <= 0x9f) return "it holds a blank or a control character";
        }
    }
    // A scheme: a letter, then letters, digits, "+", "-" or ".", then ":".
    // (So the address never starts with "-" and cannot pass for an option
    // of the opener.)
    std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return "it has no scheme";
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return "it has no scheme";
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "it has no scheme";
        scheme += static_cast<char>(std::tolower(c));
    }
    for (const RefusedScheme& r : kRefusedSchemes)
        if (scheme == r.scheme) return "a " + scheme + ": address " + r.why;
    if (colon + 1 >= url.size()) return "nothing follows its scheme";
    return "";
}

bool isOpenableURL(const std::string& url) { return whyNotOpenable(url).empty(); }

namespace {

// Runs the opener with the address as its one argument, never through a
// shell, and waits a short while for its answer.
bool runOpener(const std::string& program, const std::string& url) {
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    // It reads nothing of ours (the driver's commands may come on stdin), and
    // what it prints goes to stderr: stdout carries only the game's lines.
    posix_spawn_file_actions_addopen(&io, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&io, 2, 1);
    std::string arg0 = program, arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, program.c_str(), &io, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&io);
    if (rc != 0) {
        Console::diag("cannot start the opener " + program + ": " + std::strerror(rc));
        return false;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOpenerWaitMs);
    for (;;) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
            if (WIFEXITED(status))
                Console::diag("the opener could not open the address (exit status " +
                              std::to_string(WEXITSTATUS(status)) + ")");
            else
                Console::diag("the opener could not open the address (it was killed)");
            return false;
        }
        // Gone without a word: children are reaped for us (SIGCHLD ignored),
        // so its answer is lost. It did start.
        if (r < 0 && errno != EINTR) return true;
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Still at work: a desktop opener may stay until the browser it started
    // is closed, so it found something to open the address with. Let it run;
    // a thread of its own waits for it, so that it leaves no zombie behind.
    // That thread touches nothing of the game.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace

bool System::openURL(const std::string& url) {
    if (std::string why = whyNotOpenable(url); !why.empty()) {
        // The address itself is not echoed: it may carry control characters.
        Console::diag("refused to open an address: " + why);
        return false;
    }
    openedURLs.push_back(url);
    if (urlHandler) return urlHandler(url);
    if (opener.empty()) return false;
    return runOpener(opener, url);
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
