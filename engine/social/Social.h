#pragma once
// The social network: login with an application identifier and permissions,
// login events, and the "feed" dialog.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tb {

struct SocialEvent {
    std::string type;   // "session", "request", "dialog"
    std::string phase;  // "login", "loginFailed", "loginCancelled", "logout", ...
    std::string token;
    bool isError = false;
    std::string response;
    std::string name = "facebook";  // the event's name, as the listener prints it
    bool didComplete = false;
};

class Social {
public:
    using Listener = std::function<void(const SocialEvent&)>;
    virtual ~Social() = default;
    virtual void login(const std::string& appId, const std::vector<std::string>& permissions, Listener l) = 0;
    virtual void showDialog(const std::string& action, const std::map<std::string, std::string>& params) = 0;
    // The listener of the last login (events are delivered to it).
    Listener listener;
    std::string appId;
    std::vector<std::string> permissions;
    // Every dialog shown: action and fields.
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> dialogs;
};

// Headless: tests script the events with emit().
class NullSocial : public Social {
public:
    void login(const std::string& appId, const std::vector<std::string>& permissions, Listener l) override;
    void showDialog(const std::string& action, const std::map<std::string, std::string>& params) override;
    void emit(const SocialEvent& e) { if (listener) listener(e); }
    int logins = 0;
};

class System;
// Desktop: "login" succeeds at once (there is no account on a desktop) and
// the feed opens the network's web share page in the browser.
std::unique_ptr<Social> makeDesktopSocial(System& sys);

// The web page that shares a post ("feed"), every value percent-encoded.
std::string feedDialogURL(const std::string& appId, const std::map<std::string, std::string>& params);

}  // namespace tb
