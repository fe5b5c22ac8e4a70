/*
 * Carries out logins and share dialogs, either by recording them or by acting on a desktop. Both
 * variants store the application identifier, permissions and listener at login. On the desktop a
 * timer then reports success, and a later feed dialog puts the stored identifier into a web
 * address for the system to open. So login has to come before the dialog, or the address carries
 * an empty identifier.
 */
#include "engine/social/Social.h"

#include <cstdio>

#include "engine/app/Engine.h"
#include "engine/core/Console.h"
#include "engine/system/System.h"

namespace tb {

void NullSocial::login(const std::string& id, const std::vector<std::string>& perms, Listener l) {
    appId = id;
    permissions = perms;
    listener = std::move(l);
    ++logins;
}

void NullSocial::showDialog(const std::string& action, const std::map<std::string, std::string>& params) {
    dialogs.emplace_back(action, params);
}

namespace {

std::string percentEncode(const std::string& s) {
    std::string out;
    // Unsigned, so that a byte above 0x7F prints as two hex digits and fits buf with its "%" and
    // terminator: 0xC3 gives "%C3".
    for (unsigned char c : s) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

// There is no account on a desktop: a login succeeds, and the feed goes
// through the network's share page in the browser.
class DesktopSocial : public Social {
public:
    explicit DesktopSocial(System& sys) : sys_(sys) {}

    void login(const std::string& id, const std::vector<std::string>& perms, Listener l) override {
        appId = id;
        permissions = perms;
        listener = l;
        if (!hasEngine()) {
            Console::diag("social: no engine to report the login");
            return;
        }
        // Reported from the loop, never from inside the call.
        engine().timers.start(0, [l](const TimerEvent&) {
            // This is the login's own copy, so a second login before the timer fires does not
            // redirect the first event.
            if (!l) return;
            SocialEvent e;
            e.type = "session";
            e.phase = "login";
            l(e);
        });
    }

    void showDialog(const std::string& action, const std::map<std::string, std::string>& params) override {
        // Recorded before the check, so refused actions are listed too.
        dialogs.emplace_back(action, params);
        if (action != "feed") {
            Console::diag("social: no dialog \"" + action + "\" on the desktop");
            return;
        }
        sys_.openURL(feedDialogURL(appId, params));
    }

private:
    // Held by reference: it must outlive this object.
    System& sys_;
};

}  // namespace

std::string feedDialogURL(const std::string& id, const std::map<std::string, std::string>& params) {
    std::string url = "https://www.facebook.com/dialog/feed?app_id=" + percentEncode(id);
    // Fixed order; other keys are dropped, and a present but empty value still yields "&name=".
    for (const char* key : {"link", "name", "description", "picture"}) {
        auto it = params.find(key);
        if (it != params.end()) url += std::string("&") + key + "=" + percentEncode(it->second);
    }
    return url;
}

std::unique_ptr<Social> makeDesktopSocial(System& sys) { return std::make_unique<DesktopSocial>(sys); }

}  // namespace tb
