// Settings: the shipped file, the compiled-in defaults, and the fallback for
// every bad or missing value.
#include <set>

#include <nlohmann/json.hpp>

#include "engine/system/Json.h"
#include "shell/Settings.h"
#include "shell_fixture.h"
#include "tests/support/special_files.h"

using namespace tb;
using namespace tb::shelltest;
using nlohmann::json;

namespace {

// The keys are those of the settings file, so one helper both writes test files and compares two
// Settings field by field.
json asJson(const Settings& s) {
    return {{"analyticsKey", s.analyticsKey}, {"socialAppId", s.socialAppId}, {"shareLink", s.shareLink},
            {"sharePicture", s.sharePicture}, {"portalBase", s.portalBase},   {"catalogue", s.catalogue}};
}

class SettingsTest : public ShellTest {
protected:
    // Load a settings file with the given content; returns the stderr lines.
    std::string load(const std::string& content, Settings& out) {
        // Each call overwrites the same file in the test's own assets folder, so one test can load
        // several contents in turn.
        writeFile(assets + "settings.json", content);
        testing::internal::CaptureStderr();
        out = loadSettings(assets + "settings.json");
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(SettingsTest, TheShippedFileHoldsTheBuiltInValues) {
    // The source tree: TB_SOURCE, or where this file sits.
    const char* env = std::getenv("TB_SOURCE");
    // An empty TB_SOURCE counts as unset. The fallback strips the file name, then "shell", then
    // "tests" from this file's path to reach the root.
    std::string src = env && *env ? std::string(env)
                                  : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
    std::string text = readFile(src + "/shell/settings.json");
    // readFile gives an empty text for a file it cannot open, so a wrong source folder stops here
    // and not in the parser.
    ASSERT_FALSE(text.empty());
    // Parsed values are compared, so layout and key order in the shipped file are free, but a
    // value changed there must be changed in defaultSettings too.
    EXPECT_EQ(json::parse(text), asJson(defaultSettings()));
    Settings s;
    EXPECT_EQ(load(text, s), "") << "a good file says nothing";
}

TEST_F(SettingsTest, TheBuiltInValuesAreWellFormed) {
    Settings d = defaultSettings();
    EXPECT_TRUE(Analytics::validKey(d.analyticsKey));
    ASSERT_EQ(d.catalogue.size(), 35u);
    std::set<std::string> distinct(d.catalogue.begin(), d.catalogue.end());
    EXPECT_EQ(distinct.size(), 35u);
    // rfind with position 0 can only match at the start, which makes it a prefix test.
    for (const auto& a : d.catalogue) EXPECT_EQ(a.rfind("https://play.google.com/store/apps/", 0), 0u) << a;
    EXPECT_EQ(d.portalBase.back(), '/');
}

// Every field differs from its default, so a loader that skipped one would be caught. The
// catalogue changes only in its last entry and keeps its length of 35. Plain http and a local
// address with a port are accepted.
TEST_F(SettingsTest, AGoodFileReplacesEveryValue) {
    Settings want = defaultSettings();
    want.analyticsKey = "ZZZZZZZZZZ9999999999";
    want.socialAppId = "1234567";
    want.shareLink = "https://example.org/game";
    want.sharePicture = "http://example.org/p.png";
    want.portalBase = "http://127.0.0.1:8080/portal/";
    want.catalogue.back() = "https://play.google.com/store/apps/details?id=org.example.last";
    Settings got;
    EXPECT_EQ(load(asJson(want).dump(), got), "");
    EXPECT_EQ(asJson(got), asJson(want));
}

TEST_F(SettingsTest, ABadOrMissingValueFallsBackWithALine) {
    struct Case {
        const char* what;
        // Spoils one field of an otherwise good file, in place.
        std::function<void(json&)> spoil;
        const char* field;  // named on stderr
    };
    // The lower-case key is 20 characters long, like the good ones, so only its case can fail it.
    // The number 1234 is refused for its JSON type although its digits would do as text. Erasing
    // one address leaves 34, and a list of the wrong length is dropped whole.
    const std::vector<Case> cases = {
        {"key too short", [](json& j) { j["analyticsKey"] = "ABC123"; }, "analyticsKey"},
        {"key in lower case", [](json& j) { j["analyticsKey"] = "abcdefghij0123456789"; }, "analyticsKey"},
        {"key missing", [](json& j) { j.erase("analyticsKey"); }, "analyticsKey"},
        {"app id not a number", [](json& j) { j["socialAppId"] = "12ab"; }, "socialAppId"},
        {"app id as a JSON number", [](json& j) { j["socialAppId"] = 1234; }, "socialAppId"},
        {"link without scheme", [](json& j) { j["shareLink"] = "example.org/x"; }, "shareLink"},
        {"picture with a blank", [](json& j) { j["sharePicture"] = "https://example.org/a b.png"; }, "sharePicture"},
        {"portal not ending in /", [](json& j) { j["portalBase"] = "https://example.org/portal"; }, "portalBase"},
        {"portal as file:", [](json& j) { j["portalBase"] = "file:///etc/"; }, "portalBase"},
        {"catalogue too short", [](json& j) { j["catalogue"].erase(0); }, "catalogue"},
        {"catalogue not a list", [](json& j) { j["catalogue"] = "https://a.b/"; }, "catalogue"},
    };
    const Settings d = defaultSettings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Settings changed = d;
        // Without one value that differs from the defaults, falling back for the whole file would
        // look the same as falling back for one field.
        changed.shareLink = "https://example.org/kept";  // a good value next to the bad one stays
        json j = asJson(changed);
        c.spoil(j);
        Settings got;
        std::string err = load(j.dump(), got);
        EXPECT_NE(err.find(c.field), std::string::npos) << err;
        EXPECT_EQ(err.find(d.analyticsKey), std::string::npos) << "the key is never echoed";
        json want = asJson(changed);
        // When the link itself is spoiled it returns to the built-in one, not to the "kept" link,
        // which never reached the file. In the other cases the kept link must survive.
        if (std::string(c.field) == "shareLink") want["shareLink"] = d.shareLink;
        else want[c.field] = asJson(d)[c.field];
        EXPECT_EQ(asJson(got), want);
    }
}

// The message counts from one, so index 3 is reported as entry 4. The good address right after it
// stays, which shows that only the bad slot is filled from the defaults.
TEST_F(SettingsTest, OneBadCatalogueAddressFallsBackAlone) {
    json j = asJson(defaultSettings());
    j["catalogue"][3] = "javascript:alert(1)";
    j["catalogue"][4] = "https://example.org/four";
    Settings got;
    std::string err = load(j.dump(), got);
    EXPECT_NE(err.find("catalogue entry 4"), std::string::npos) << err;
    EXPECT_EQ(got.catalogue[3], defaultSettings().catalogue[3]);
    EXPECT_EQ(got.catalogue[4], "https://example.org/four");
}

TEST_F(SettingsTest, AnUnreadableOrBrokenFileGivesTheBuiltInValues) {
    // Text that is no JSON, valid JSON that is not an object, an empty file and one cut off in the
    // middle of a value.
    const char* contents[] = {"not json", "[1,2]", "", "{\"analyticsKey\": "};
    for (const char* c : contents) {
        SCOPED_TRACE(c);
        Settings got;
        EXPECT_NE(load(c, got), "");
        EXPECT_EQ(asJson(got), asJson(defaultSettings()));
    }
    testing::internal::CaptureStderr();
    // load() cannot serve here, since it would first create the file.
    Settings got = loadSettings(assets + "no-such-file.json");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no-such-file.json"), std::string::npos);
    EXPECT_EQ(asJson(got), asJson(defaultSettings()));
}

// Whatever a deployment leaves in place of the file, start-up neither waits
// on it nor falls over it.
TEST_F(SettingsTest, AnythingButARegularFileOrAFileNestedTooDeeplyGivesTheBuiltInValues) {
    using namespace tb::testsupport;
    const std::string p = assets + "settings.json";
    // Opening a named pipe that has no writer can block for good, so the loop runs under a time
    // limit.
    HangGuard guard(30);
    for (Special k : kSpecials) {
        SCOPED_TRACE(describe(k));
        // remove_all, because the entry left by the round before need not be a plain file.
        std::filesystem::remove_all(p);
        ASSERT_TRUE(makeSpecial(k, p));
        testing::internal::CaptureStderr();
        Settings got = loadSettings(p);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
        EXPECT_EQ(asJson(got), asJson(defaultSettings()));
    }
    // The last special entry has to go before load() writes a regular file to the same path.
    std::filesystem::remove_all(p);
    // The enclosing object is itself one level, so kMaxJsonDepth arrays inside it make the text
    // one level too deep. Here the whole file is given up, unlike a bad value in a file that
    // parses.
    const struct {
        const char* what;
        std::string text;
    } deep[] = {
        {"a value nesting 100000 arrays", R"({"analyticsKey":)" + std::string(100000, '[') + std::string(100000, ']') + "}"},
        {"a catalogue one level past the bound",
         R"({"catalogue":)" + std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']') + "}"},
    };
    for (const auto& c : deep) {
        SCOPED_TRACE(c.what);
        Settings got;
        const std::string err = load(c.text, got);
        EXPECT_NE(err.find("nested deeper than"), std::string::npos) << err;
        EXPECT_EQ(asJson(got), asJson(defaultSettings()));
    }
}

TEST_F(SettingsTest, CatalogueItemsShareTheirAddressesAsTheCatalogueDoes) {
    std::set<std::string> all;
    int withAction = 0;
    // The tabs hold 27 + 10 + 16 = 53 items. Five have no address, story 24 to 27 and apps 16,
    // which leaves 48.
    const std::pair<const char*, int> tabs[] = {{"story", 27}, {"games", 10}, {"apps", 16}};
    for (auto [tab, n] : tabs)
        for (int i = 1; i <= n; ++i) {
            std::string a = catalogueAddress(tab, i);
            if (a.empty()) continue;
            ++withAction;
            all.insert(a);
        }
    EXPECT_EQ(withAction, 48);
    // Sharing accounts for the gap between 48 and 35: three story pairs save 3, ten story items
    // with one address save 9, and the game and app that agree save 1.
    EXPECT_EQ(all.size(), 35u);
    EXPECT_EQ(catalogueAddress("story", 2), catalogueAddress("story", 3));
    EXPECT_EQ(catalogueAddress("story", 5), catalogueAddress("story", 6));
    EXPECT_EQ(catalogueAddress("story", 7), catalogueAddress("story", 8));
    EXPECT_EQ(catalogueAddress("games", 6), catalogueAddress("apps", 10));
    for (int i : {9, 10, 11, 12, 17, 19, 20, 21, 22, 23})
        EXPECT_EQ(catalogueAddress("story", i), catalogueAddress("story", 9)) << i;
    for (int i : {24, 25, 26, 27}) EXPECT_EQ(catalogueAddress("story", i), "") << i;
    EXPECT_EQ(catalogueAddress("apps", 16), "");
    // Items count from 1. Zero and an unknown tab give an empty address, the same answer as for an
    // item without an action.
    EXPECT_EQ(catalogueAddress("apps", 0), "");
    EXPECT_EQ(catalogueAddress("other", 1), "");
    // They follow the settings in force.
    Settings s = defaultSettings();
    // Games 6 and apps 10 both resolve to index 16, so changing that one entry moves both.
    s.catalogue[16] = "https://example.org/shared";
    // The settings are global to the process; makeEngine puts the defaults back for the next test.
    setSettings(s);
    EXPECT_EQ(catalogueAddress("apps", 10), "https://example.org/shared");
    EXPECT_EQ(catalogueAddress("games", 6), "https://example.org/shared");
}

}  // namespace
