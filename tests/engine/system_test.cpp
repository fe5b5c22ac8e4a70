// Native services: the alert, opening an address, the folders and files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/system/Files.h"
#include "engine/system/Json.h"
#include "engine/system/System.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/special_files.h"
#include "tests/support/stand_in_opener.h"

using namespace tb;
using tb::testsupport::StandInOpener;
namespace fs = std::filesystem;

namespace {

// A scratch folder of the test's own, removed at the end.
struct Scratch : testsupport::ScratchDir {
    Scratch() : ScratchDir("tb-system-", false) {}
    std::string path(const std::string& name) const { return dir + "/" + name; }
};

// Sets an environment variable for one test and puts the old value back.
struct EnvVar {
    std::string name;
    std::optional<std::string> old;
    EnvVar(std::string n, const std::string& value) : name(std::move(n)) {
        if (const char* v = std::getenv(name.c_str())) old = v;
        setenv(name.c_str(), value.c_str(), 1);
    }
    ~EnvVar() {
        if (old) setenv(name.c_str(), old->c_str(), 1);
        else unsetenv(name.c_str());
    }
};

mode_t modeOf(const std::string& p) {
    struct stat st{};
    lstat(p.c_str(), &st);
    return st.st_mode & 07777;
}

}  // namespace

// ---- opening an address -----------------------------------------------------

TEST(OpenURL, OnlySafeAddressesAreHandedOn) {
    struct Case {
        std::string url;
        bool openable;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=com.example.app", true},
        {"http://example.com/", true},
        {"itms-apps://itunes.apple.com/app/id123", true},
        {"market://details?id=com.example", true},
        {"fb://profile", true},
        {"https://example.com/%C3%BC?q=a%20b", true},
        {"https://example.com/\xc3\xbc", true},  // UTF-8 is not a control character
        {"file:///etc/passwd", false},
        {"FILE:///etc/passwd", false},
        {"File:relative", false},
        {"", false},
        {"example.com/page", false},   // no scheme
        {"//example.com/page", false},
        {":nothing", false},
        {"1http://example.com", false},  // a scheme starts with a letter
        {"ht_tp://example.com", false},
        {"mailto:", false},  // nothing after the scheme
        {"https://exa mple.com", false},
        {" https://example.com", false},
        {"https://example.com\t", false},
        {"https://example.com\n--option", false},
        {"https://example.com\r", false},
        {std::string("https://example.com\0x", 21), false},
        {"https://example.com\x7f", false},
        {"https://example.com\x1b[2J", false},
        {"https://example.com\xc2\x85", false},  // NEL, a C1 control in UTF-8
        // Apps' own schemes and the stores go on; a scheme is refused only
        // when it is one of the refused ones, in any case.
        {"tembara-kisah://open", true},
        {"intent://details?id=com.example#Intent;scheme=market;end", true},
        {"mailto:kids@example.com", true},
        {"javascriptx:alert(1)", true},
        {"smb2app://open", true},
        {"data.app://open", true},
        // Script.
        {"javascript:alert(1)", false},
        {"JavaScript:alert(document.cookie)", false},
        {"vbscript:msgbox(1)", false},
        // Inline content.
        {"data:text/html;base64,PHNjcmlwdD5hbGVydCgxKTwvc2NyaXB0Pg==", false},
        {"DATA:,hello", false},
        // Files, also through another address, and the file managers' places.
        {"view-source:file:///etc/passwd", false},
        {"jar:file:///tmp/x.jar!/index.html", false},
        {"admin:///etc/shadow", false},
        {"trash:///", false},
        // Network shares.
        {"smb://server/share", false},
        {"SMB://server/share", false},
        {"nfs://server/export", false},
        {"ftp://server/pub/", false},
        {"sftp://user@server/home", false},
        {"davs://server/files", false},
        {"network:///", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("address: " + c.url);
        EXPECT_EQ(isOpenableURL(c.url), c.openable);

        System sys;
        std::vector<std::string> handed;
        sys.urlHandler = [&](const std::string& u) {
            handed.push_back(u);
            return true;
        };
        EXPECT_EQ(sys.openURL(c.url), c.openable);
        EXPECT_EQ(handed.size(), c.openable ? 1u : 0u);
        EXPECT_EQ(sys.openedURLs.size(), c.openable ? 1u : 0u);
    }
}

// One line on stderr says why, without the address itself.
TEST(OpenURL, ARefusalSaysWhy) {
    const struct {
        std::string url, why;
    } cases[] = {
        {"javascript:alert(1)", "a javascript: address runs script"},
        {"data:,secret-token", "a data: address carries its content inline"},
        {"file:///etc/passwd", "a file: address reaches files"},
        {"smb://server/secret-share", "a smb: address reaches network shares"},
        {"example.com/secret-page", "it has no scheme"},
        {"https://example.com/\x1b[2Jsecret", "it holds a blank or a control character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        System sys;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(sys.openURL(c.url));
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "refused to open an address: " + c.why + "\n");
        EXPECT_EQ(err.find("secret"), std::string::npos);
        EXPECT_TRUE(sys.openedURLs.empty());
    }
}

TEST(OpenURL, ReportsWhatTheDesktopAnswered) {
    System sys;
    sys.urlHandler = [](const std::string& u) { return u.find("installed") != std::string::npos; };
    EXPECT_TRUE(sys.openURL("myapp://installed"));
    EXPECT_FALSE(sys.openURL("otherapp://missing"));
    EXPECT_EQ(sys.openedURLs, (std::vector<std::string>{"myapp://installed", "otherapp://missing"}));
}

TEST(OpenURL, HeadlessRunsOpenNothing) {
    Scratch s;
    EngineOptions opt;
    opt.headless = true;
    opt.docsDir = s.dir;
    Engine e(opt);
    EXPECT_FALSE(e.system->openURL("https://example.com/"));
    EXPECT_EQ(e.system->openedURLs, std::vector<std::string>{"https://example.com/"});
}

// ---- the desktop's opener ---------------------------------------------------------

// A window run hands the address to the desktop's opener found on the PATH;
// a headless run never starts it.
TEST(Opener, WindowRunsUseTheDesktopsOpenerAndHeadlessRunsNone) {
    for (bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        Scratch s;
        StandInOpener xdg(s.dir + "/", "exit 0", "xdg-open");
        EnvVar path("PATH", s.dir);
        EngineOptions opt;
        opt.headless = headless;
        opt.docsDir = s.path("docs");
        Engine e(opt);
        EXPECT_EQ(e.system->openURL("https://example.com/kisah"), !headless);
        if (headless)
            EXPECT_TRUE(xdg.runs().empty());
        else
            EXPECT_EQ(xdg.runs(), (std::vector<std::vector<std::string>>{{"https://example.com/kisah"}}));
    }
}

// The opener gets the address as its one argument, never through a shell, and
// what it answers is what openURL reports.
TEST(Opener, ItsExitStatusIsTheAnswer) {
    const struct {
        const char* what;
        const char* body;
        bool opened;
        const char* diag;
    } cases[] = {
        {"opens it", "exit 0", true, ""},
        {"fails", "exit 1", false, "the opener could not open the address (exit status 1)\n"},
        {"finds nothing to open it with", "exit 3", false,
         "the opener could not open the address (exit status 3)\n"},
        {"is killed", "kill -KILL $$", false, "the opener could not open the address (it was killed)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch s;
        StandInOpener standIn(s.dir + "/", c.body);
        // Everything a shell would act on, none of it a blank.
        const std::string url = "tembara-kisah://open?a=$(touch${IFS}" + s.path("one") + ")&b=`touch${IFS}" +
                                s.path("two") + "`;touch${IFS}" + s.path("three") + "|tee>" + s.path("four");
        System sys;
        sys.opener = standIn.program;
        testing::internal::CaptureStderr();
        EXPECT_EQ(sys.openURL(url), c.opened);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.diag);
        EXPECT_EQ(standIn.runs(), (std::vector<std::vector<std::string>>{{url}}));
        for (const char* made : {"one", "two", "three", "four"}) EXPECT_FALSE(fileExists(s.path(made))) << made;
    }
}

TEST(Opener, OneThatCannotStartOpensNothing) {
    Scratch s;
    System sys;
    sys.opener = s.path("no-such-opener");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sys.openURL("https://example.com/"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("cannot start the opener " + s.path("no-such-opener") + ": ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
}

// An opener may stay until the browser it started is closed: once the wait is
// over the address counts as opened, and the opener runs on. When it ends it
// is collected, not left as a zombie.
TEST(Opener, OneStillAtWorkCountsAsOpenedAndIsCollectedLater) {
    Scratch s;
    StandInOpener standIn(s.dir + "/", "echo $$ > '" + s.path("pid") + "'\nexec /bin/sleep 60");
    System sys;
    sys.opener = standIn.program;
    EXPECT_TRUE(sys.openURL("https://example.com/"));
    auto pidText = readTextFile(s.path("pid"));
    ASSERT_TRUE(pidText.has_value());
    const pid_t pid = std::stoi(*pidText);
    ASSERT_EQ(kill(pid, 0), 0);  // still running
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    // A zombie still answers kill(pid, 0); only a collected process is gone.
    bool gone = false;
    for (int i = 0; i < 1000 && !gone; ++i) {
        gone = kill(pid, 0) != 0 && errno == ESRCH;
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone);
}

// The opener reads none of our input (the driver's commands may come on
// stdin) and writes nothing on our stdout, which carries only the game's lines.
TEST(Opener, KeepsOffTheGamesStdinAndStdout) {
    Scratch s;
    StandInOpener standIn(s.dir + "/",
                          "echo opener-was-here\n"
                          "if read -r line; then echo \"opener-read:$line\" >&2; fi");
    int in[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(write(in[1], "quit\n", 5), 5);
    close(in[1]);
    const int savedStdin = dup(0);
    ASSERT_GE(savedStdin, 0);
    dup2(in[0], 0);

    System sys;
    sys.opener = standIn.program;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool opened = sys.openURL("https://example.com/");
    std::string err = testing::internal::GetCapturedStderr();
    std::string out = testing::internal::GetCapturedStdout();
    dup2(savedStdin, 0);
    close(savedStdin);

    EXPECT_TRUE(opened);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "opener-was-here\n");
    char left[8] = {};
    EXPECT_EQ(read(in[0], left, sizeof left), 5);  // the command is still there for the game
    EXPECT_STREQ(left, "quit\n");
    close(in[0]);
}

// ---- the alert ------------------------------------------------------------------

TEST(Alerts, ButtonsSitSideBySideAtThePanelsBottom) {
    Alerts a;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        std::vector<std::string> labels(n, "B");
        a.show("T", "M", labels, nullptr);
        Alerts::Box p = a.panel();
        EXPECT_DOUBLE_EQ(p.x + p.w / 2, 1024);
        EXPECT_DOUBLE_EQ(p.y + p.h / 2, 768);
        for (int i = 1; i <= n; ++i) {
            Alerts::Box b = a.button(i);
            EXPECT_GT(b.w, 0);
            EXPECT_GE(b.x, p.x);
            EXPECT_LE(b.x + b.w, p.x + p.w);
            EXPECT_GT(b.y, p.y + p.h / 2);  // the lower half
            EXPECT_LE(b.y + b.h, p.y + p.h);
            if (i > 1) {
                EXPECT_DOUBLE_EQ(b.y, a.button(i - 1).y);
                EXPECT_GT(b.x, a.button(i - 1).x + a.button(i - 1).w);  // no overlap
            }
        }
        EXPECT_DOUBLE_EQ(a.button(0).w, 0);
        EXPECT_DOUBLE_EQ(a.button(n + 1).w, 0);
    }
}

TEST(Alerts, TapsOnButtonsChooseAndEveryTapIsTaken) {
    Alerts a;
    std::vector<int> chosen;
    bool shownInCallback = true;
    EXPECT_FALSE(a.handleTap(1024, 768));  // nothing shown: the tap goes on

    int id = a.show("EXIT", "APA KAMU YAKIN?", {"NO", "YES"}, [&](int i) {
        chosen.push_back(i);
        shownInCallback = a.isShown();
    });
    EXPECT_TRUE(a.isShown());
    EXPECT_EQ(a.title(), "EXIT");
    EXPECT_EQ(a.message(), "APA KAMU YAKIN?");
    EXPECT_TRUE(a.handleTap(10, 10));  // outside the panel: taken, nothing chosen
    Alerts::Box p = a.panel();
    EXPECT_TRUE(a.handleTap(p.x + 5, p.y + 5));  // on the panel, between buttons
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(a.isShown());

    Alerts::Box yes = a.button(2);
    EXPECT_TRUE(a.handleTap(yes.x + yes.w / 2, yes.y + yes.h / 2));
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_FALSE(shownInCallback);  // closed before the callback runs
    EXPECT_FALSE(a.isShown());
    EXPECT_FALSE(a.choose(1));  // gone
    a.close(id);                // closing again is harmless
    EXPECT_EQ(chosen.size(), 1u);
}

// As a phone's dialog does, the alert takes the back key: its release closes
// the alert without choosing a button. Other keys are not the alert's.
TEST(Alerts, TheBackKeyClosesWithoutChoosing) {
    const struct {
        const char* key;
        const char* phase;
        bool taken, stillShown;
    } cases[] = {
        {"back", "down", true, true},
        {"back", "up", true, false},
        {"menu", "up", false, true},
        {"a", "down", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.phase);
        Alerts a;
        EXPECT_FALSE(a.handleKey(c.key, c.phase));  // nothing shown: the key goes on
        int chosen = 0;
        a.show("EXIT", "APA KAMU YAKIN?", {"NO", "YES"}, [&](int i) { chosen = i; });
        EXPECT_EQ(a.handleKey(c.key, c.phase), c.taken);
        EXPECT_EQ(a.isShown(), c.stillShown);
        EXPECT_EQ(chosen, 0);
    }
}

TEST(Alerts, ChooseCloseAndTheNextAlert) {
    Alerts a;
    std::vector<int> chosen;
    int first = a.show("A", "", {"NO", "YES"}, [&](int i) { chosen.push_back(i); });
    EXPECT_FALSE(a.choose(0));
    EXPECT_FALSE(a.choose(3));
    a.close(first + 100);  // not the alert on screen
    EXPECT_TRUE(a.isShown());
    a.close(first);
    EXPECT_FALSE(a.isShown());
    EXPECT_TRUE(chosen.empty());  // closing calls nothing

    // A callback may put up the next alert; that one stays.
    a.show("A", "", {"OK"}, [&](int i) {
        chosen.push_back(i);
        a.show("B", "", {"OK"}, [&](int j) { chosen.push_back(10 + j); });
    });
    EXPECT_TRUE(a.choose(1));
    EXPECT_TRUE(a.isShown());
    EXPECT_EQ(a.title(), "B");
    EXPECT_TRUE(a.choose(1));
    EXPECT_EQ(chosen, (std::vector<int>{1, 11}));
}

// ---- folders --------------------------------------------------------------------

TEST(Folders, PrivateTempFolderIsMadeWithMode0700) {
    Scratch s;
    EnvVar tmp("TMPDIR", s.dir + "/");
    std::string expect = s.dir + "/tembara-" + std::to_string(getuid()) + "/";

    std::string d = makePrivateTempDir();
    EXPECT_EQ(d, expect);
    EXPECT_TRUE(fs::is_directory(d));
    EXPECT_EQ(modeOf(d.substr(0, d.size() - 1)), 0700u);

    // Found again, loosened by someone: tightened back, contents kept.
    ASSERT_TRUE(writeTextFileAtomic(d + "app_1.png", "x"));
    chmod(d.c_str(), 0777);
    EXPECT_EQ(makePrivateTempDir(), expect);
    EXPECT_EQ(modeOf(d.substr(0, d.size() - 1)), 0700u);
    EXPECT_TRUE(fileExists(d + "app_1.png"));
}

TEST(Folders, PlantedLinkOrFileIsRefused) {
    enum Planted { Link, File, ForeignFolder };
    struct Case {
        const char* what;
        Planted planted;
    } cases[] = {{"a link to another folder", Link},
                 {"a plain file", File},
                 {"a folder of another user", ForeignFolder}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only root can hand a folder to another user.
        if (c.planted == ForeignFolder && getuid() != 0) continue;
        Scratch s;
        EnvVar tmp("TMPDIR", s.dir);
        std::string path = s.dir + "/tembara-" + std::to_string(getuid());
        std::string target = s.path("elsewhere");
        fs::create_directory(target);
        chmod(target.c_str(), 0755);
        switch (c.planted) {
        case Link: ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0); break;
        case File: ASSERT_TRUE(writeTextFileAtomic(path, "not a folder")); break;
        case ForeignFolder:
            target = path;
            fs::create_directory(path);
            chmod(path.c_str(), 0755);
            ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
            break;
        }

        testing::internal::CaptureStderr();
        EXPECT_EQ(makePrivateTempDir(), "");
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("tembara-"), std::string::npos);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);  // one line
        EXPECT_EQ(modeOf(target), 0755u);  // the link's target is left alone
    }
}

TEST(Folders, DocumentsFolderComesFromThePrefPath) {
    Scratch s;
    EnvVar data("XDG_DATA_HOME", s.dir);
    std::string d = prefDocumentsDir();
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d.rfind(s.dir, 0), 0u) << d;
    EXPECT_EQ(d.back(), '/');
    EXPECT_NE(d.find("tembara"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(d));
}

// ---- files ----------------------------------------------------------------------

TEST(Files, WriteReadAndReplace) {
    Scratch s;
    std::string p = s.path("tavVars.json");
    EXPECT_FALSE(fileExists(p));
    EXPECT_FALSE(readTextFile(p).has_value());
    EXPECT_FALSE(readTextFile(s.dir).has_value());  // a folder is no text file

    std::string binary("a\0b\nc", 5);
    ASSERT_TRUE(writeTextFileAtomic(p, binary));
    EXPECT_TRUE(fileExists(p));
    EXPECT_EQ(readTextFile(p).value(), binary);
    ASSERT_TRUE(writeTextFileAtomic(p, ""));
    EXPECT_EQ(readTextFile(p).value(), "");
    ASSERT_TRUE(writeTextFileAtomic(p, "[[\"a\",\"1\"]]"));
    EXPECT_EQ(readTextFile(p).value(), "[[\"a\",\"1\"]]");

    // Nothing of the writing is left beside the file.
    int entries = 0;
    for (auto& e : fs::directory_iterator(s.dir)) {
        ++entries;
        EXPECT_EQ(e.path().filename(), "tavVars.json");
    }
    EXPECT_EQ(entries, 1);
}

// The old file is replaced as a whole, never rewritten in place: a reader
// that still holds it (here a second name of it) sees it unchanged.
TEST(Files, WriteReplacesTheFileAsAWhole) {
    Scratch s;
    std::string p = s.path("book.txt"), held = s.path("held");
    ASSERT_TRUE(writeTextFileAtomic(p, "old content"));
    chmod(p.c_str(), 0640);
    ASSERT_EQ(link(p.c_str(), held.c_str()), 0);
    ASSERT_TRUE(writeTextFileAtomic(p, "new"));
    EXPECT_EQ(readTextFile(p).value(), "new");
    EXPECT_EQ(readTextFile(held).value(), "old content");
    EXPECT_EQ(modeOf(p), 0640u);  // a replaced file keeps its mode
}

TEST(Files, WriteFailsCleanly) {
    Scratch s;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(writeTextFileAtomic(s.path("missing/folder/file.txt"), "x"));
    EXPECT_FALSE(writeTextFileAtomic("", "x"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(err.empty());
    EXPECT_FALSE(fileExists(s.path("missing")));
    // A folder where the file should be: the folder survives, no temp left.
    fs::create_directory(s.path("dir"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(writeTextFileAtomic(s.path("dir"), "x"));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fs::is_directory(s.path("dir")));
    EXPECT_EQ(std::distance(fs::directory_iterator(s.dir), fs::directory_iterator()), 1);
}

// Only a regular file is read, and nothing in place of one can make the
// reader wait.
TEST(Files, OnlyRegularFilesAreReadAndNoneBlocks) {
    Scratch s;
    testsupport::HangGuard guard(30);
    for (testsupport::Special k : testsupport::kSpecials) {
        SCOPED_TRACE(testsupport::describe(k));
        const std::string p = s.path("thing");
        fs::remove_all(p);
        ASSERT_TRUE(testsupport::makeSpecial(k, p));
        const FileRead r = readRegularFile(p);
        EXPECT_EQ(r.status, FileRead::Status::Failed);
        EXPECT_NE(r.error.find("not a regular file"), std::string::npos) << r.error;
        EXPECT_FALSE(readTextFile(p).has_value());
    }
    EXPECT_EQ(readRegularFile(s.path("none")).status, FileRead::Status::Missing);
    // A link to a regular file is read through.
    ASSERT_TRUE(writeTextFileAtomic(s.path("real"), "text"));
    ASSERT_EQ(symlink(s.path("real").c_str(), s.path("link").c_str()), 0);
    EXPECT_EQ(readTextFile(s.path("link")).value_or(""), "text");
}

TEST(Files, AReadStopsAtItsBound) {
    Scratch s;
    const std::string p = s.path("f");
    ASSERT_TRUE(writeTextFileAtomic(p, std::string(100, 'x')));
    EXPECT_EQ(readRegularFile(p, 100).bytes.size(), 100u);
    const FileRead over = readRegularFile(p, 99);
    EXPECT_EQ(over.status, FileRead::Status::Failed);
    EXPECT_NE(over.error.find("larger than 99 bytes"), std::string::npos) << over.error;
    EXPECT_TRUE(over.bytes.empty());
}

TEST(Files, ANewFileTakesTheModeItIsMadeFor) {
    for (mode_t mask : {022, 027, 077, 002}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        Scratch s;
        testsupport::UmaskScope scope(mask);
        ASSERT_TRUE(writeTextFileAtomic(s.path("doc"), "x", NewFileMode::Document));
        EXPECT_EQ(modeOf(s.path("doc")), 0666 & ~mask);
        ASSERT_TRUE(writeTextFileAtomic(s.path("own"), "x"));
        EXPECT_EQ(modeOf(s.path("own")), 0600 & ~mask);
    }
}

// ---- JSON from outside ------------------------------------------------------------

TEST(Json, NestingPastTheBoundIsRefusedBeforeParsing) {
    auto arrays = [](int n) { return std::string(n, '[') + std::string(n, ']'); };
    const struct {
        const char* what;
        std::string text;
        JsonParse::Status want;
    } cases[] = {
        {"arrays at the bound", arrays(kMaxJsonDepth), JsonParse::Status::Ok},
        {"arrays one past the bound", arrays(kMaxJsonDepth + 1), JsonParse::Status::TooDeep},
        {"a million open brackets", std::string(1000000, '['), JsonParse::Status::TooDeep},
        {"objects and arrays mixed past the bound",
         [] {
             std::string t;
             for (int i = 0; i <= kMaxJsonDepth / 2; ++i) t += "{\"k\":[";
             return t;
         }(),
         JsonParse::Status::TooDeep},
        {"brackets inside a text count for nothing", "[\"" + std::string(1000, '[') + "\"]", JsonParse::Status::Ok},
        {"an escaped quote does not end the text", "[\"\\\"" + std::string(1000, '{') + "\"]",
         JsonParse::Status::Ok},
        {"a closing bracket too many", "[]]", JsonParse::Status::Broken},
        {"not JSON", "{{}}", JsonParse::Status::Broken},
        {"nothing", "", JsonParse::Status::Broken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const JsonParse p = parseJsonBounded(c.text);
        EXPECT_EQ(p.status, c.want);
        if (!p.ok()) {
            EXPECT_TRUE(p.value.is_null());
        }
    }
    EXPECT_EQ(parseJsonBounded("[[1]]", 1).status, JsonParse::Status::TooDeep);
    EXPECT_EQ(parseJsonBounded("[[1]]", 2).value, nlohmann::json::parse("[[1]]"));
}

// The check must agree with the JSON writer: what it passes is written
// without complaint, what it refuses the writer would have thrown over.
TEST(Json, TheTextCheckAgreesWithTheWriter) {
    const std::string texts[] = {
        "plain", "", "Nūḥ", "نوح", "🕋", "\x7f", "\xc2\x80", "\xef\xbf\xbf", "\xf4\x8f\xbf\xbf",
        "\xff", "\x80", "\xc0\xaf", "\xc1\xbf", "\xe0\x9f\xbf", "\xed\xa0\x80", "\xed\xbf\xbf",
        "\xf0\x8f\xbf\xbf", "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "ab\xe2\x82", "\xc3", "\xc3(",
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(testing::PrintToString(t));
        bool writerTakesIt = true;
        try {
            (void)nlohmann::json(t).dump();
        } catch (const nlohmann::json::type_error&) {
            writerTakesIt = false;
        }
        EXPECT_EQ(isValidUtf8(t), writerTakesIt);
        EXPECT_EQ(checkJsonValue(nlohmann::json::array({1, {{"k", t}}})) == JsonCheck::Ok, writerTakesIt);
        EXPECT_EQ(checkJsonValue(nlohmann::json::object({{t, 1}})) == JsonCheck::Ok, writerTakesIt);
    }
}

TEST(Json, AValueDeeperThanTheBoundIsCaughtWithoutRecursion) {
    auto nested = [](int n) {
        nlohmann::json v = "leaf";
        for (int i = 0; i < n; ++i) v = nlohmann::json::array({std::move(v)});
        return v;
    };
    EXPECT_EQ(checkJsonValue(nested(kMaxJsonDepth)), JsonCheck::Ok);
    EXPECT_EQ(checkJsonValue(nested(kMaxJsonDepth + 1)), JsonCheck::TooDeep);
    EXPECT_EQ(checkJsonValue(nested(200000)), JsonCheck::TooDeep);
    EXPECT_EQ(checkJsonValue(nlohmann::json{{"a", {{"b", 1}}}}, 2), JsonCheck::Ok);
    EXPECT_EQ(checkJsonValue(nlohmann::json{{"a", {{"b", {1}}}}}, 2), JsonCheck::TooDeep);
}
