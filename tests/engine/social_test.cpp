// The social network: the scripted null backend, and the desktop backend's
// login event and share page.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/app/Engine.h"
#include "engine/social/Social.h"

using namespace tb;
namespace fs = std::filesystem;

namespace {

// A headless engine on its own scratch folder, with the desktop backend built on that engine's
// system. The URL handler stands in for the browser: it notes each address in `opened` and answers
// true, so a test can compare the exact text that would have been opened.
struct Desktop {
    std::string docs;
    std::unique_ptr<Engine> e;
    std::unique_ptr<Social> social;
    std::vector<std::string> opened;

    Desktop() {
        std::string t = (fs::temp_directory_path() / "tb-social-XXXXXX").string();
        // mkdtemp fills in the X's inside `t` itself, so it needs a writable buffer; `docs` keeps
        // its own copy of the finished name after `t` is gone.
        docs = mkdtemp(t.data());
        EngineOptions opt;
        opt.headless = true;
        opt.docsDir = docs;
        e = std::make_unique<Engine>(opt);
        e->system->urlHandler = [this](const std::string& u) {
            opened.push_back(u);
            return true;
        };
        social = makeDesktopSocial(*e->system);
    }
    ~Desktop() {
        // Teardown runs in reverse: the backend was built from the engine's system, so it goes
        // first, and the folder is removed once the engine no longer uses it. The error_code
        // overload keeps a failed removal from throwing out of a destructor.
        social.reset();
        e.reset();
        std::error_code ec;
        fs::remove_all(docs, ec);
    }
};

const std::vector<std::string> kPerms = {"publish_actions", "publish_stream"};

}  // namespace

TEST(Social, NullBackendRecordsAndReplaysScriptedEvents) {
    NullSocial s;
    std::vector<std::string> heard;
    s.emit({});  // no listener yet: nothing to hear it
    s.login("123456789", kPerms, [&](const SocialEvent& e) { heard.push_back(e.type + "/" + e.phase); });
    EXPECT_EQ(s.logins, 1);
    EXPECT_EQ(s.appId, "123456789");
    EXPECT_EQ(s.permissions, kPerms);
    EXPECT_TRUE(heard.empty());  // nothing happens by itself

    SocialEvent failed;
    failed.type = "session";
    failed.phase = "loginFailed";
    failed.isError = true;
    s.emit(failed);
    SocialEvent dialog;
    dialog.type = "dialog";
    dialog.response = "post_id=1";
    s.emit(dialog);
    // The dialog event sets no phase, so its entry is "dialog/" with nothing after the slash.
    EXPECT_EQ(heard, (std::vector<std::string>{"session/loginFailed", "dialog/"}));

    s.showDialog("feed", {{"name", "Tembara"}});
    ASSERT_EQ(s.dialogs.size(), 1u);
    EXPECT_EQ(s.dialogs[0].first, "feed");
    EXPECT_EQ(s.dialogs[0].second.at("name"), "Tembara");

    // A second login takes over the listener.
    int second = 0;
    s.login("123456789", kPerms, [&](const SocialEvent&) { ++second; });
    s.emit(failed);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(s.logins, 2);
}

TEST(Social, DesktopLoginIsReportedFromTheLoopNotTheCall) {
    Desktop d;
    std::vector<SocialEvent> heard;
    d.social->login("123456789", kPerms, [&](const SocialEvent& e) { heard.push_back(e); });
    EXPECT_TRUE(heard.empty());  // the caller prints its own line first
    EXPECT_EQ(d.social->appId, "123456789");
    EXPECT_EQ(d.social->permissions, kPerms);
    // The login event arrives only when the engine's loop runs, so the test has to advance it
    // before looking.
    d.e->advance(17);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].type, "session");
    EXPECT_EQ(heard[0].phase, "login");
    EXPECT_FALSE(heard[0].isError);
    EXPECT_FALSE(heard[0].name.empty());

    // Every login is answered once, each to its own listener.
    int a = 0, b = 0;
    // Both logins are made before the loop runs again, so two answers are pending at once. Unlike
    // in the null backend, the later login must not take the earlier one's listener.
    d.social->login("123456789", kPerms, [&](const SocialEvent&) { ++a; });
    d.social->login("123456789", kPerms, [&](const SocialEvent&) { ++b; });
    d.e->advance(100);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(heard.size(), 1u);
}

TEST(Social, FeedOpensTheSharePageWithEveryValueEncoded) {
    Desktop d;
    // The login also supplies the app id that the share address carries as app_id.
    d.social->login("1234567890", kPerms, nullptr);
    d.e->advance(17);  // a login without a listener is harmless
    d.social->showDialog("feed", {{"link", "https://play.google.com/store/apps/details?id=com.x.tembara&hl=id"},
                                  {"name", "Tembara"},
                                  {"description", "Hai aku mendapat skor tertinggi lho, ayo bermain bersama"},
                                  {"picture", "https://example.com/pic 1.png#top"}});
    ASSERT_EQ(d.opened.size(), 1u);
    // The fields keep the order they were passed in, which is not alphabetical, so a sorting
    // container would fail here. Blanks become %20, not a plus sign.
    EXPECT_EQ(d.opened[0],
              "https://www.facebook.com/dialog/feed?app_id=1234567890"
              "&link=https%3A%2F%2Fplay.google.com%2Fstore%2Fapps%2Fdetails%3Fid%3Dcom.x.tembara%26hl%3Did"
              "&name=Tembara"
              "&description=Hai%20aku%20mendapat%20skor%20tertinggi%20lho%2C%20ayo%20bermain%20bersama"
              "&picture=https%3A%2F%2Fexample.com%2Fpic%201.png%23top");
    ASSERT_EQ(d.social->dialogs.size(), 1u);
    EXPECT_EQ(d.social->dialogs[0].first, "feed");
}

// Encoding works byte by byte. In "a&app_id=999" the & becomes %26 and the = becomes %3D, so the
// text stays inside name and adds no second app_id. The two UTF-8 bytes c3 bc give two escapes,
// %C3%BC, and an empty value still leaves "name=" in the address.
TEST(Social, ValuesCannotBreakOutOfTheirField) {
    struct Case {
        std::string value, encoded;
    } cases[] = {
        {"a&app_id=999", "a%26app_id%3D999"},
        {"x+y", "x%2By"},
        {"line\nbreak", "line%0Abreak"},
        {"100%", "100%25"},
        {"Nabi \xc3\xbc", "Nabi%20%C3%BC"},
        {"safe-._~", "safe-._~"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The app id is encoded as well: "1&2" comes out as 1%262, that is 1, %26, 2.
        EXPECT_EQ(feedDialogURL("1&2", {{"name", c.value}}),
                  "https://www.facebook.com/dialog/feed?app_id=1%262&name=" + c.encoded);
    }
}

TEST(Social, OtherDialogsOpenNothing) {
    Desktop d;
    // Capturing keeps whatever is printed out of the test output; the text itself is not checked.
    testing::internal::CaptureStderr();
    d.social->showDialog("apprequests", {{"message", "hi"}});
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(d.opened.empty());
    // The request is recorded even though no page was opened for it.
    EXPECT_EQ(d.social->dialogs.size(), 1u);
}
