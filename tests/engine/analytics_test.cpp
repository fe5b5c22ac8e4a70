// Analytics: the key check and the JSON lines in "analytics.jsonl".
#include <gtest/gtest.h>

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/analytics/Analytics.h"
#include "engine/app/Engine.h"
#include "engine/system/Files.h"
#include "tests/support/scratch_dir.h"

using namespace tb;
namespace fs = std::filesystem;

namespace {

// Reads the log back from the scratch folder. A missing file counts as no lines, and parse throws
// on a line that is not whole JSON, so a torn or split record fails the test that reads it.
struct Scratch : testsupport::ScratchDir {
    Scratch() : ScratchDir("tb-analytics-") {}
    std::vector<nlohmann::json> lines() const {
        std::vector<nlohmann::json> out;
        std::istringstream in(readTextFile(dir + "analytics.jsonl").value_or(""));
        for (std::string l; std::getline(in, l);) out.push_back(nlohmann::json::parse(l));
        return out;
    }
};

const std::string kKey = "K7PQ2ZR4XW9M3N8B5V6C";

}  // namespace

TEST(Analytics, KeyIsTwentyUpperCaseLettersAndDigits) {
    struct Case {
        std::string key;
        bool valid;
    } cases[] = {
        {kKey, true},
        {"ABCDEFGHIJKLMNOPQRST", true},
        {"01234567890123456789", true},
        {"", false},
        {"K7PQ2ZR4XW9M3N8B5V6", false},    // 19
        {"K7PQ2ZR4XW9M3N8B5V6CD", false},  // 21
        {"k7PQ2ZR4XW9M3N8B5V6C", false},   // lower case
        {"K7PQ2ZR4XW9M3N8B5V6 ", false},
        {"K7PQ-ZR4XW9M3N8B5V6C", false},
        {"K7PQ2ZR4XW9M3N8B5V\xc3\x89", false},  // É is not A to Z
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("key: " + c.key);
        EXPECT_EQ(Analytics::validKey(c.key), c.valid);
        // A fresh object for each key: a good key from an earlier case must not leave started()
        // true for a bad one.
        Analytics a;
        testing::internal::CaptureStderr();
        EXPECT_EQ(a.init(c.key), c.valid);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(a.started(), c.valid);
        // A refused key must say something on stderr, and an accepted one must stay silent.
        EXPECT_EQ(err.empty(), c.valid);
    }
}

TEST(Analytics, EventsBeforeAGoodStartAreDropped) {
    Scratch s;
    Analytics a;
    a.setFolder(s.dir);
    testing::internal::CaptureStderr();
    a.logEvent("viewCredit");
    a.init("not a key");
    a.logEvent("shareFB");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3);  // the key, and one line per event
    EXPECT_NE(err.find("viewCredit"), std::string::npos);
    EXPECT_EQ(a.eventCount(), 0);
    // Dropped events must not even create the file.
    EXPECT_FALSE(fileExists(s.dir + "analytics.jsonl"));
}

TEST(Analytics, EventsAreAppendedAsJsonLines) {
    Scratch s;
    // Lines from an earlier run stay.
    ASSERT_TRUE(writeTextFileAtomic(s.dir + "analytics.jsonl", "{\"event\":\"old\",\"params\":{},\"t\":1}\n"));
    Analytics a;
    a.setFolder(s.dir);
    ASSERT_TRUE(a.init(kKey));
    // Times are whole seconds, so the event's time is only bracketed: before and after may both
    // equal it, and the bounds below are inclusive.
    long long before = std::time(nullptr);
    a.logEvent("gamePuzzleSuccess", {{"level", "Hard"}, {"yourScore", "250"}});
    a.logEvent("shareFB");
    // The newline in the name must be escaped or it would split the record in two, and the bytes
    // ff fe are not valid UTF-8, which the JSON library's dump refuses by default with an
    // exception.
    a.logEvent("odd \"name\"\n", {{"bad", std::string("\xff\xfe")}});  // still one whole line
    long long after = std::time(nullptr);
    // Counts this object's own events: the old line makes four in the file, but not in the count.
    EXPECT_EQ(a.eventCount(), 3);

    auto lines = s.lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "old");
    EXPECT_EQ(lines[1]["event"], "gamePuzzleSuccess");
    EXPECT_EQ(lines[1]["params"], (nlohmann::json{{"level", "Hard"}, {"yourScore", "250"}}));
    EXPECT_GE(lines[1]["t"].get<long long>(), before);
    EXPECT_LE(lines[1]["t"].get<long long>(), after);
    EXPECT_EQ(lines[2]["event"], "shareFB");
    EXPECT_TRUE(lines[2]["params"].is_object());
    EXPECT_TRUE(lines[2]["params"].empty());
    EXPECT_EQ(lines[3]["event"], "odd \"name\"\n");
}

TEST(Analytics, TimeComesFromTheGamesWallClock) {
    Scratch s;
    EngineOptions opt;
    opt.headless = true;
    opt.docsDir = s.dir;
    opt.epochSeconds = 1700000000;
    Engine e(opt);
    // No setFolder here: the engine itself has to point its analytics at docsDir, or lines() would
    // find nothing.
    ASSERT_TRUE(e.analytics.init(kKey));
    e.analytics.logEvent("viewCredit");
    // 2.5 s of virtual time gives 1700000002: the half second is cut off, not rounded up. The real
    // clock plays no part.
    e.advance(2500);
    e.analytics.logEvent("failGames");
    auto lines = s.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["t"], 1700000000);
    EXPECT_EQ(lines[1]["t"], 1700000002);
}

TEST(Analytics, UnwritableFolderCostsTheEventAndSaysSo) {
    Scratch s;
    Analytics a;
    a.setFolder(s.dir + "no/such/folder/");
    // A good key is enough to start; the bad folder only shows when an event is written.
    ASSERT_TRUE(a.init(kKey));
    testing::internal::CaptureStderr();
    a.logEvent("viewCredit");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(err.empty());
    // An event counts once it is on disk, so the failed write leaves the count at 0.
    EXPECT_EQ(a.eventCount(), 0);
}
