// The menu's life cycle: its fresh load, its return from the credits by
// create alone, its neighbours, the purge once a game has been played, its
// sounds and its bookmark.
#include <cmath>
#include <filesystem>

#include "scenes/menu_harness.h"

namespace tb::menutest {
namespace {

TEST(MenuLife, FreshLoadResetsTheGameFields) {
    MenuRun run;
    auto& s = shared();
    s.skoring = 1;
    s.mundur = 2;
    s.temp = 3;
    s.urutan[1] = "9";
    run.go("page_2");
    EXPECT_EQ(s.skoring, 250);
    EXPECT_EQ(s.mundur, 60);
    EXPECT_EQ(s.temp, 0);
    EXPECT_TRUE(s.urutan.empty());
    EXPECT_TRUE(run.engine().analytics.started());
}

// Home from the credits: the menu is loaded at the tap, recycled and loaded
// again when the change fires. Its top level does not run again; its create
// builds the bubbles afresh at their starting places, and the controls work.
TEST(MenuLife, ReturnFromTheCreditsRebuildsByCreateAlone) {
    MenuRun run;
    run.go("page_2");
    run.advance(3000);  // the bubbles have fallen
    ObjectPtr fallen = run.layerOf("page_2", "tujuh");
    ASSERT_GT(std::abs(fallen->y - 1342), 5);
    run.tap(kCredits);
    run.advance(1000 + 2 * kFrameMs);
    ASSERT_EQ(run.current(), "page_3");
    EXPECT_FALSE(run.engine().scenes.hasView("page_2"));  // recycled by the credits
    EXPECT_TRUE(run.engine().scenes.isHeld("page_2"));

    auto& s = shared();
    s.skoring = 777;
    s.temp = 5;
    s.urutan[1] = "12";
    const int creates = run.count("page_2 create");
    const int destroys = run.count("page_2 destroy");
    std::map<std::string, Place> atShow;
    run.onEvent("page_2 show did", [&] {
        for (const auto& b : menuBubbles()) atShow[b.name] = run.at("page_2", b.name);
    });
    run.tap(kHome);
    EXPECT_EQ(run.count("page_2 create"), creates + 1);  // loaded at the tap
    run.advance(1000 + kFrameMs);
    ASSERT_EQ(run.current(), "page_2");
    EXPECT_EQ(run.count("page_2 create"), creates + 2);
    EXPECT_EQ(run.count("page_2 destroy"), destroys + 1);  // only the recycle's
    EXPECT_EQ(s.skoring, 777);
    EXPECT_EQ(s.temp, 5);
    EXPECT_EQ(s.urutan.at(1), "12");

    // At the show the bubbles stand where create put them, not where they
    // had fallen to before.
    EXPECT_NE(run.layerOf("page_2", "tujuh"), fallen);
    ASSERT_EQ(atShow.size(), 25u);
    for (const auto& b : menuBubbles()) {
        EXPECT_NEAR(atShow[b.name].x, b.x, 0.01) << b.name;
        EXPECT_NEAR(atShow[b.name].y, b.y, 0.01) << b.name;
    }
    EXPECT_EQ(run.engine().physics.bodyCount(), 25 + 4);  // the credits' bodies went with their view
    EXPECT_TRUE(run.engine().physics.isRunning());
    run.tap(kLogo);
    EXPECT_EQ(run.plays("audio/vonabi.mp3", 7).size(), 3u);  // two shows and the tap
    run.tap(kPlay);
    run.advance(100);
    EXPECT_EQ(run.current(), "page_bismillah");
}

// Once a game has run, every show of the menu purges what is hidden, so the
// next game's scenes load afresh; before that, a show only recycles its
// neighbours. The menu is held here, so its own fresh load purges nothing.
TEST(MenuLife, NeighboursAndThePurgeAfterAGame) {
    struct Case {
        bool gamePlayed;
        bool othersHeld;
    };
    const Case table[] = {{false, true}, {true, false}};
    for (const auto& c : table) {
        SCOPED_TRACE(c.gamePlayed ? "after a game" : "before any game");
        MenuRun run;
        auto& sm = run.engine().scenes;
        run.go("page_2");
        sm.load("page_score");  // its own fresh load purges what is hidden
        run.go("page_3");
        sm.load("page_4");
        if (c.gamePlayed) timerID() = CountdownHandle{true, 0};
        run.go("page_2");
        EXPECT_FALSE(sm.hasView("page_3"));
        EXPECT_EQ(sm.isHeld("page_3"), c.othersHeld);
        EXPECT_FALSE(sm.hasView("page_score"));
        EXPECT_EQ(sm.isHeld("page_score"), c.othersHeld);
        EXPECT_EQ(sm.isHeld("page_4"), c.othersHeld);
        EXPECT_EQ(sm.hasView("page_4"), c.othersHeld);
        EXPECT_TRUE(sm.hasView("page_2"));
    }
}

TEST(MenuLife, SoundsOnShowAndTheirCleanUp) {
    MenuRun run;
    run.go("page_2");
    auto music = run.plays("audio/nabii.mp3", 1);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].loops, -1);
    EXPECT_EQ(music[0].fadeMs, 500);
    ASSERT_EQ(run.plays("audio/vonabi.mp3", 7).size(), 1u);
    EXPECT_TRUE(run.plays("audio/bismillah.mp3").empty());
    run.tap(kCredits);
    run.advance(1000 + 2 * kFrameMs);
    ASSERT_EQ(run.current(), "page_3");
    for (int ch : {2, 6, 7}) EXPECT_FALSE(run.audio().isActive(ch)) << ch;
    int released = 0;
    for (const auto& c : run.audio().calls)
        if (c.op == "release")
            for (const char* f : {"audio/nabii.mp3", "audio/vonabi.mp3", "audio/iwe.mp3", "audio/bismillah.mp3"})
                released += c.file == f;
    EXPECT_GE(released, 4);
}

TEST(MenuLife, BookmarkOnlyWhenTheSwitchIsOne) {
    struct Case {
        std::optional<std::string> bookmark;
        bool written;
    };
    const Case table[] = {{std::nullopt, false}, {"1", true}, {"0", false}};
    for (const auto& c : table) {
        SCOPED_TRACE(c.bookmark.value_or("unset"));
        MenuRun run;
        shared().kBookmark = c.bookmark;
        run.go("page_2");
        const std::string book = run.docs() + "book.txt";
        ASSERT_EQ(std::filesystem::exists(book), c.written);
        if (c.written) {
            std::ifstream in(book, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text, "2\n1");
        }
    }
}

}  // namespace
}  // namespace tb::menutest
