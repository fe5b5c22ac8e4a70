#pragma once
// Native services: alerts, exit, opening an address, device facts, folders.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tb {

class Stage;

struct DeviceInfo {
    std::string model = "Desktop";
    std::string platformName = "Linux";
    int pixelWidth = 1024, pixelHeight = 768;
};

// The alert the engine draws over the scene. It takes every tap while shown
// but pauses nothing.
class Alerts {
public:
    using Callback = std::function<void(int index)>;  // 1-based button index
    int show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
             Callback cb);
    // Close without choosing (the callback is not called).
    void close(int id);
    bool isShown() const { return shown_ != 0; }
    // Choose button n (1-based) of the alert on screen; false when none.
    bool choose(int n);
    // A key event while shown: the alert takes the back key, as a phone's
    // dialog does, and its release closes the alert without choosing. True
    // when the alert took the event.
    bool handleKey(const std::string& name, const std::string& phase);
    // Canvas tap while shown: a tap on a button chooses it; every tap is
    // taken. Returns true when an alert is shown.
    bool handleTap(double x, double y);
    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    const std::vector<std::string>& buttons() const { return buttons_; }
    // Button rectangles on the canvas (for drawing and hit testing).
    struct Box { double x, y, w, h; };
    Box panel() const;
    Box button(int n) const;

private:
    int shown_ = 0, next_ = 1;
    std::string title_, message_;
    std::vector<std::string> buttons_;
    Callback cb_;
};

class System {
public:
    virtual ~System() = default;
    virtual void requestExit() { exitRequested_ = true; }
    bool exitRequested() const { return exitRequested_; }
    // Hand an address to the desktop's opener. Refuses what
    // whyNotOpenable() names. Returns whether it could be opened: what the
    // opener answered, or true when it is still at work after
    // kOpenerWaitMs (it may stay until the browser it started is closed).
    virtual bool openURL(const std::string& url);
    virtual void hideStatusBar() {}
    DeviceInfo device;
    std::string documentsDir;  // ends with '/'
    std::string tempDir;       // private, mode 0700, ends with '/'
    Alerts alerts;
    // Addresses asked to be opened (both backends record them).
    std::vector<std::string> openedURLs;
    // Tests: decide what openURL answers for an address.
    std::function<bool(const std::string&)> urlHandler;
    // The program that opens an address, run with the address as its one
    // argument: kDesktopOpener in a window run. Empty: there is none and
    // nothing opens (headless runs never start a browser).
    std::string opener;

protected:
    bool exitRequested_ = false;
};

// The desktop's opener, and how long a tap waits for its answer.
inline constexpr const char* kDesktopOpener = "xdg-open";
inline constexpr int kOpenerWaitMs = 1500;

// Why an address may not be handed to the desktop (blank or control
// characters, no scheme, or a scheme that runs script, carries its content
// inline or reaches files and shares); empty when it may.
std::string whyNotOpenable(const std::string& url);
bool isOpenableURL(const std::string& url);

// Folders: the documents folder (SDL_GetPrefPath or --docs) and a private
// temporary folder created per user with mode 0700. Empty string on failure.
std::string prefDocumentsDir();
std::string makePrivateTempDir();

}  // namespace tb
