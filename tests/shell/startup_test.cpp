// Start-up: the fields at launch, the order of the steps, and the splash
// loaded at once and shown 2000 ms later.
#include <nlohmann/json.hpp>

#include "engine/app/Driver.h"
#include "engine/system/Files.h"
#include "shell/Settings.h"
#include "shell/VarStore.h"
#include "shell/main.h"
#include "shell_fixture.h"
#include "tests/support/special_files.h"

using namespace tb;
using namespace tb::shelltest;

namespace {

class StartUpTest : public ShellTest {};

// Loading and showing are separate steps: startGame builds the scene before it returns, and the
// timer only shows what is already there.
TEST_F(StartUpTest, SplashIsLoadedAtOnceAndShownAfter2000ms) {
    standIn("page_1");
    startGame(*eng);
    // Loaded: top level and create ran, nothing is on screen.
    EXPECT_EQ(counts("page_1").made, 1);
    EXPECT_EQ(counts("page_1").created, 1);
    EXPECT_EQ(counts("page_1").showDid, 0);
    EXPECT_EQ(eng->scenes.current(), "");

    // 1980 + 20 lands exactly on 2000 ms, so the pair of checks catches a splash that comes early
    // as well as one that comes late.
    eng->advance(1980);
    EXPECT_EQ(eng->scenes.current(), "") << "not before 2000 ms";
    eng->advance(20);
    EXPECT_EQ(eng->scenes.current(), "page_1");
    EXPECT_EQ(counts("page_1").showDid, 1);
    // Held with a view since start-up: neither the top level nor create again.
    EXPECT_EQ(counts("page_1").made, 1);
    EXPECT_EQ(counts("page_1").created, 1);
}

// Were this timer in the stash, any cancelAllTimers within the first two seconds would leave the
// game on an empty screen.
TEST_F(StartUpTest, TheTimerToTheSplashIsNotFiled) {
    standIn("page_1");
    startGame(*eng);
    EXPECT_EQ(shared().timerStash.size(), 0u);
    shared().cancelAllTimers();  // a scene's clean-up cannot stop it
    eng->advance(2000);
    EXPECT_EQ(eng->scenes.current(), "page_1");
}

TEST_F(StartUpTest, EverythingIsInPlaceBeforeTheSplashTopLevelRuns) {
    struct Seen {
        bool analytics = false, store = false, backKey = false, tween = false;
        // The starting values differ from what is expected below (-1 against 0, 99 against 0), so
        // a hook that never ran fails the test.
        double kAutoPlay = -1;
        std::string imgDir, audioDir, spriteDir;
        std::size_t registries = 99;
    } seen;
    // The made hook runs in the splash's constructor, which startGame reaches while loading it.
    // What it sees is therefore the state after the earlier steps of the launch; the checks wait
    // until startGame has returned.
    hooks("page_1").made = [&](StandIn&) {
        auto& s = shared();
        seen.analytics = engine().analytics.started();
        seen.store = fileExists(engine().system->documentsDir + "tavVars.json");
        seen.tween = s.Tween == &engine().tweens;
        seen.kAutoPlay = s.kAutoPlay;
        seen.imgDir = s.imgDir;
        seen.audioDir = s.audioDir;
        seen.spriteDir = s.spriteDir;
        seen.registries = s.timerStash.size() + s.trans.size() + s.gt.size();
        // Releasing the back key must already bring up an alert, which proves that the key
        // listener is in place. The alert is answered at once so that it is not left open for the
        // rest of the launch.
        engine().input.key("back", "up");
        seen.backKey = engine().system->alerts.isShown();
        engine().system->alerts.choose(1);
    };
    standIn("page_1");
    startGame(*eng);
    EXPECT_TRUE(seen.analytics);
    EXPECT_TRUE(seen.store);
    EXPECT_TRUE(seen.backKey);
    EXPECT_TRUE(seen.tween);
    EXPECT_EQ(seen.kAutoPlay, 0);
    EXPECT_EQ(seen.imgDir, "images/");
    EXPECT_EQ(seen.audioDir, "audio/");
    EXPECT_EQ(seen.spriteDir, "sprites/");
    EXPECT_EQ(seen.registries, 0u);
}

TEST_F(StartUpTest, FieldsAtLaunch) {
    standIn("page_1");
    startGame(*eng);
    const SharedState& s = shared();
    // These three are unset, which is not the same as zero: a stored 0 is shown as 0 and an unset
    // field as a dash.
    EXPECT_FALSE(s.skoring);
    EXPECT_FALSE(s.mundur);
    EXPECT_FALSE(s.temp);
    EXPECT_TRUE(s.urutan.empty());
    EXPECT_FALSE(s.kBookmark);
    EXPECT_FALSE(s.kBidi);
    EXPECT_EQ(s.lang, "");
    EXPECT_EQ(s.goPage, 1);
    EXPECT_EQ(s.tav_readMe, 0);
    EXPECT_EQ(s.videoDir, "video/");
    EXPECT_EQ(s.thumbDir, "thumbnails/");
    EXPECT_TRUE(s.gestureLoaded);
    EXPECT_TRUE(s.multiTouchLoaded);
    EXPECT_FALSE(s.test);
    EXPECT_FALSE(timerID().set);
    // A first launch writes this marker. It is not an array of records, so the store has no value
    // yet.
    EXPECT_EQ(readFile(docs + "tavVars.json"), "{{}}");
    EXPECT_FALSE(tavVar());
}

// The text begins with a blank because the driver appends it straight after the scene name. A zero
// and a negative number print as numbers.
TEST_F(StartUpTest, StateFieldsShowUnsetAsDash) {
    EXPECT_EQ(stateFields(), " skoring=- mundur=- temp=-");
    shared().skoring = 250;
    shared().mundur = 0;
    EXPECT_EQ(stateFields(), " skoring=250 mundur=0 temp=-");
    shared().temp = -1;
    EXPECT_EQ(stateFields(), " skoring=250 mundur=0 temp=-1");
}

TEST_F(StartUpTest, TheDriverSeesTheSplashAfter2000ms) {
    standIn("page_1");
    startGame(*eng);
    testing::internal::CaptureStdout();
    // Each command answers with one line, and only "state" calls stateFields. An empty current
    // scene is printed as a dash.
    runDriverCommand(*eng, "state", stateFields);
    runDriverCommand(*eng, "advance 2000", stateFields);
    runDriverCommand(*eng, "state", stateFields);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "@ scene=- skoring=- mundur=- temp=-\n"
              "@ ok\n"
              "@ scene=page_1 skoring=- mundur=- temp=-\n");
}

TEST_F(StartUpTest, AnExistingStoreIsKeptAtLaunch) {
    writeFile(docs + "tavVars.json", R"([{"name":"a","value":1}])");
    standIn("page_1");
    startGame(*eng);
    // Compared as text, not as parsed JSON, so even a rewrite with the same records would show.
    EXPECT_EQ(readFile(docs + "tavVars.json"), R"([{"name":"a","value":1}])");
    // ASSERT, since the lines below dereference the value.
    ASSERT_TRUE(tavVar());
    ASSERT_EQ(tavVar()->size(), 1u);
    EXPECT_EQ((*tavVar())[0].name, "a");
}

// A store the game cannot read neither stops the launch nor is replaced.
TEST_F(StartUpTest, TheGameStartsOverAStoreItCannotRead) {
    using namespace tb::testsupport;
    const std::string p = docs + "tavVars.json";
    const struct {
        const char* what;
        // An ASSERT inside this function leaves only the function, not the test.
        std::function<void()> make;
    } cases[] = {
        {"a named pipe", [&] { ASSERT_TRUE(makeSpecial(Special::Pipe, p)); }},
        {"a record nesting 100000 arrays",
         [&] { writeFile(p, R"([{"name":"a","value":)" + std::string(100000, '[') + std::string(100000, ']') + "}]"); }},
    };
    HangGuard guard(30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a launch of its own. The old engine goes before its folder is changed,
        // and the unreadable entry stands in place before the new engine is made.
        eng.reset();
        std::filesystem::remove_all(p);
        c.make();
        // Taken before the launch and compared after the splash is up, so a change made by any
        // step in between is found.
        const Snapshot before = snapshot(p);
        makeEngine();
        book() = Book{};
        // The registration went with the old engine, so the splash is registered again for every
        // case.
        standIn("page_1");
        testing::internal::CaptureStderr();
        startGame(*eng);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("cannot read " + p), std::string::npos) << err;
        EXPECT_FALSE(tavVar());
        eng->advance(2000);
        EXPECT_EQ(eng->scenes.current(), "page_1");
        EXPECT_TRUE(snapshot(p) == before);
    }
}

TEST_F(StartUpTest, SettingsComeFromTheAssetsFolder) {
    // SetUp has put the defaults in force, so the two changed values can only show up if the
    // launch reads the file.
    Settings want = defaultSettings();
    want.analyticsKey = "ABCDEFGHIJ0123456789";
    want.portalBase = "http://127.0.0.1:9/portal/";
    nlohmann::json j = {{"analyticsKey", want.analyticsKey}, {"socialAppId", want.socialAppId},
                        {"shareLink", want.shareLink},       {"sharePicture", want.sharePicture},
                        {"portalBase", want.portalBase},     {"catalogue", want.catalogue}};
    // Must be written before startGame, which loads the settings and starts the analytics.
    writeFile(assets + "settings.json", j.dump());
    standIn("page_1");
    startGame(*eng);
    EXPECT_EQ(settings().analyticsKey, want.analyticsKey);
    EXPECT_EQ(settings().portalBase, want.portalBase);
    EXPECT_TRUE(eng->analytics.started());
}

// No scene is registered here. The 2100 ms take in both the load at launch and the timed show, and
// neither may stop the game or leave a current scene behind.
TEST_F(StartUpTest, AMissingSplashIsRefusedAndTheGameGoesOn) {
    testing::internal::CaptureStderr();
    startGame(*eng);
    eng->advance(2100);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("page_1"), std::string::npos);
    EXPECT_EQ(eng->scenes.current(), "");
}

}  // namespace
