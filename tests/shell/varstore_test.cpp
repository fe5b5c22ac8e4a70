// The variable store "tavVars.json": the marker, append, update, order, and
// the files it must survive.
#include <filesystem>
#include <functional>
#include <sstream>

#include "engine/system/Json.h"
#include "shell/VarStore.h"
#include "shell_fixture.h"
#include "tests/support/special_files.h"

using namespace tb;
using namespace tb::shelltest;
using namespace tb::testsupport;
using nlohmann::json;

namespace {

class VarStoreTest : public ShellTest {
protected:
    std::string path() { return docs + "tavVars.json"; }
    json fileJson() { return json::parse(readFile(path()), nullptr, false); }
};

TEST_F(VarStoreTest, FirstLaunchHoldsTheMarkerAndNoValue) {
    tavVarInit();
    EXPECT_EQ(readFile(path()), "{{}}");
    EXPECT_FALSE(tavVar());
    EXPECT_FALSE(tavVarCheck("anything"));
}

TEST_F(VarStoreTest, SavesAppendInFirstSavedOrderAndUpdateInPlace) {
    tavVarInit();
    saveTavoVars("level", 3);
    EXPECT_EQ(fileJson(), json::parse(R"([{"name":"level","value":3}])"));
    saveTavoVars("sound", "on");
    saveTavoVars("level", 7);
    EXPECT_EQ(fileJson(), json::parse(R"([{"name":"level","value":7},{"name":"sound","value":"on"}])"));
    EXPECT_EQ(tavVarCheck("level"), json(7));
    EXPECT_EQ(tavVarCheck("sound"), json("on"));
    EXPECT_FALSE(tavVarCheck("missing"));
    ASSERT_TRUE(tavVar());
    EXPECT_EQ(tavVar()->size(), 2u);
}

TEST_F(VarStoreTest, EveryRecordOfTheNameTakesTheValueAndCheckGivesTheFirst) {
    writeFile(path(), R"([{"name":"a","value":1},{"name":"b","value":2},{"name":"a","value":3}])");
    tavVarInit();
    EXPECT_EQ(tavVarCheck("a"), json(1));
    saveTavoVars("a", 9);
    EXPECT_EQ(fileJson(),
              json::parse(R"([{"name":"a","value":9},{"name":"b","value":2},{"name":"a","value":9}])"));
    // The records in memory took it too.
    EXPECT_EQ((*tavVar())[2].value, json(9));
}

TEST_F(VarStoreTest, SaveWritesFromTheRecordsInMemory) {
    tavVarInit();
    saveTavoVars("a", 1);
    // Someone edits the array behind the game's back: the next save writes
    // what the game holds, as the store always has.
    writeFile(path(), R"([{"name":"x","value":5}])");
    saveTavoVars("b", 2);
    EXPECT_EQ(fileJson(), json::parse(R"([{"name":"a","value":1},{"name":"b","value":2}])"));
}

TEST_F(VarStoreTest, ZeroesPutsTheMarkerBack) {
    tavVarInit();
    saveTavoVars("a", 1);
    zeroesTavoVars();
    EXPECT_EQ(readFile(path()), "{{}}");
    EXPECT_FALSE(tavVarCheck("a"));
}

TEST_F(VarStoreTest, PairFormTakesANameAndAValue) {
    tavVarInit();
    saveTavoVars(json::array({"score", 250}));
    EXPECT_EQ(tavVarCheck("score"), json(250));
    testing::internal::CaptureStderr();
    saveTavoVars(json::array({1, 2}));
    saveTavoVars(json::array({"only"}));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fileJson(), json::parse(R"([{"name":"score","value":250}])"));
}

// Files the store may find, and what the next save makes of them.
TEST_F(VarStoreTest, OddFilesGiveNoValueAndTheNextSaveStartsAFreshArray) {
    struct Case {
        const char* what;
        std::string content;
    };
    const Case cases[] = {
        {"the marker and a line break", "{{}}\n"},
        {"not JSON at all", "garbage{"},
        {"a JSON object", R"({"name":"a","value":1})"},
        {"a number", "42"},
        {"an empty file", ""},
        {"a torn array", R"([{"name":"a","val)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path(), c.content);
        tavVarInit();
        EXPECT_FALSE(tavVar());
        EXPECT_FALSE(tavVarCheck("a"));
        EXPECT_EQ(readFile(path()), c.content) << "start-up leaves a readable file alone";
        saveTavoVars("a", 5);
        EXPECT_EQ(fileJson(), json::parse(R"([{"name":"a","value":5}])"));
        EXPECT_EQ(tavVarCheck("a"), json(5));
    }
}

TEST_F(VarStoreTest, ArrayElementsThatAreNotRecordsAreSkipped) {
    writeFile(path(), R"([7,{"value":1},{"name":"a","value":2},{"name":"b"}])");
    tavVarInit();
    ASSERT_TRUE(tavVar());
    ASSERT_EQ(tavVar()->size(), 2u);
    EXPECT_EQ(tavVarCheck("a"), json(2));
    EXPECT_EQ(tavVarCheck("b"), json());  // present, with a null value
}

TEST_F(VarStoreTest, ASaveWhenTheFileIsGoneKeepsThePair) {
    tavVarInit();
    saveTavoVars("a", 1);
    std::filesystem::remove(path());
    saveTavoVars("b", 2);
    EXPECT_EQ(fileJson(), json::parse(R"([{"name":"b","value":2}])"));
    EXPECT_EQ(tavVarCheck("b"), json(2));
}

TEST_F(VarStoreTest, WritesLeaveNoTemporaryFileBehind) {
    tavVarInit();
    for (int i = 0; i < 5; ++i) saveTavoVars("n" + std::to_string(i), i);
    zeroesTavoVars();
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(docs)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"tavVars.json"});
}

}  // namespace

// ---- files the store cannot read, and pairs it cannot write ------------------------------

namespace {

// The stderr lines that f writes.
std::vector<std::string> stderrLines(const std::function<void()>& f) {
    testing::internal::CaptureStderr();
    f();
    std::istringstream in(testing::internal::GetCapturedStderr());
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

std::string nested(int depth, const std::string& inner = "1") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}

json nestedValue(int depth) {
    json v = 1;
    for (int i = 0; i < depth; ++i) v = json::array({std::move(v)});
    return v;
}

// A store of one record "a" whose file is exactly `size` bytes long.
std::string storeOfSize(std::size_t size) {
    const std::string head = R"([{"name":"a","value":")", tail = R"("}])";
    return head + std::string(size - head.size() - tail.size(), 'x') + tail;
}

}  // namespace

class UnreadableStoreTest : public VarStoreTest {
protected:
    std::vector<std::string> entriesBesideTheStore() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(docs))
            if (e.path().filename() != "tavVars.json") names.push_back(e.path().filename().string());
        return names;
    }
};

// Whatever stands at the store's path, if the game cannot read it, it is
// neither waited on nor replaced: the game goes on with no records, and what
// it saves stays in memory.
TEST_F(UnreadableStoreTest, AStoreThatCannotBeReadIsLeftAsItIsAndSavesStayInMemory) {
    struct Case {
        std::string what;
        std::function<bool(const std::string&)> make;
    };
    std::vector<Case> cases;
    for (Special s : kSpecials) cases.push_back({describe(s), [s](const std::string& p) { return makeSpecial(s, p); }});
    cases.push_back({"a store one byte over the bound", [](const std::string& p) {
                         writeFile(p, storeOfSize(kTavMaxBytes + 1));
                         return true;
                     }});
    cases.push_back({"a record whose value nests 100000 arrays", [](const std::string& p) {
                         writeFile(p, R"([{"name":"a","value":)" + nested(100000) + "}]");
                         return true;
                     }});
    cases.push_back({"an object nesting 300 levels", [](const std::string& p) {
                         std::string t;
                         for (int i = 0; i < 300; ++i) t += R"({"k":)";
                         writeFile(p, t + "1" + std::string(300, '}'));
                         return true;
                     }});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(path());
        ASSERT_TRUE(c.make(path()));
        const Snapshot before = snapshot(path());
        HangGuard guard(30);

        auto lines = stderrLines([] { tavVarInit(); });
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(path()), std::string::npos) << lines[0];
        EXPECT_FALSE(tavVar());
        EXPECT_FALSE(tavVarCheck("a"));

        lines = stderrLines([] { saveTavoVars("a", 5); });
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("nothing is written"), std::string::npos) << lines[0];
        EXPECT_EQ(tavVarCheck("a"), json(5));
        stderrLines([] {
            saveTavoVars("b", 6);
            saveTavoVars("a", 7);
        });
        EXPECT_EQ(tavVarCheck("a"), json(7));
        EXPECT_EQ(tavVarCheck("b"), json(6));
        ASSERT_TRUE(tavVar());
        EXPECT_EQ(tavVar()->size(), 2u);
        // The reset clears what the game holds and leaves the file too.
        EXPECT_EQ(stderrLines([] { zeroesTavoVars(); }).size(), 1u);
        EXPECT_FALSE(tavVarCheck("a"));

        EXPECT_TRUE(snapshot(path()) == before) << "the entry was replaced or changed";
        EXPECT_EQ(entriesBesideTheStore(), std::vector<std::string>{});
    }
}

// Just within the bounds, a store is read and saved as any other.
TEST_F(UnreadableStoreTest, StoresAtTheBoundsAreRead) {
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        {"exactly the size bound", storeOfSize(kTavMaxBytes)},
        {"a value nested to the depth bound",
         R"([{"name":"a","value":)" + nested(kMaxJsonDepth - 2) + "}]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path(), c.content);
        EXPECT_EQ(stderrLines([] { tavVarInit(); }), std::vector<std::string>{});
        ASSERT_TRUE(tavVar());
        ASSERT_TRUE(tavVarCheck("a"));
        EXPECT_EQ(json::parse(c.content)[0]["value"], *tavVarCheck("a"));
    }
}

// A pair that would make a file the store cannot read back is refused, so
// that a save never locks the store out for the runs after it.
TEST_F(UnreadableStoreTest, PairsThatCouldNotBeReadBackAreRefused) {
    tavVarInit();
    saveTavoVars("kept", 1);
    const std::string good = readFile(path());
    const struct {
        const char* what;
        json value;
        const char* says;
    } refused[] = {
        {"nested one level past the bound", nestedValue(kMaxJsonDepth - 1), "nested too deeply"},
        {"nested 100000 levels", nestedValue(100000), "nested too deeply"},
        {"a text as long as the size bound", std::string(kTavMaxBytes, 'x'), "grow past"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        auto lines = stderrLines([&] { saveTavoVars("big", c.value); });
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
        EXPECT_EQ(readFile(path()), good);
        EXPECT_FALSE(tavVarCheck("big"));
        EXPECT_EQ(tavVarCheck("kept"), json(1));
    }
    // The deepest value that fits goes in and comes back as it was.
    const json deepest = nestedValue(kMaxJsonDepth - 2);
    EXPECT_EQ(stderrLines([&] { saveTavoVars("deep", deepest); }), std::vector<std::string>{});
    tavVarInit();
    EXPECT_EQ(tavVarCheck("deep"), deepest);
}

// Text that is not UTF-8 cannot be written as JSON. The pair is refused with
// one line; the store and the game go on.
TEST_F(UnreadableStoreTest, TextThatIsNotUtf8IsRefusedWithOneLine) {
    tavVarInit();
    saveTavoVars("kept", 1);
    const std::string good = readFile(path());
    const struct {
        const char* what;
        std::string name;
        json value;
    } cases[] = {
        {"a stray byte in the name", "nam\xff", 1},
        {"an overlong slash in the name", "a\xc0\xaf", 1},
        {"a cut-off sequence ending the name", "nabi\xe2\x82", 1},
        {"a surrogate in a text value", "a", "\xed\xa0\x80"},
        {"a code point past U+10FFFF in a value", "a", "\xf4\x90\x80\x80"},
        {"a bad text inside a list", "a", json::array({"ok", "\xfe"})},
        {"a bad key of an object", "a", json::object({{"\x80", 1}})},
        {"a bad text deep inside", "a", json::array({json::object({{"k", json::array({"x\xc3"})}})})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool pairForm : {false, true}) {
            auto lines = stderrLines([&] {
                if (pairForm)
                    saveTavoVars(json::array({c.name, c.value}));
                else
                    saveTavoVars(c.name, c.value);
            });
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("not valid UTF-8"), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("not saved"), std::string::npos) << lines[0];
            EXPECT_EQ(readFile(path()), good);
            EXPECT_EQ(tavVarCheck("kept"), json(1));
        }
    }
    // Names and values beyond ASCII are text like any other.
    saveTavoVars("Nūḥ", "نوح 🕋");
    EXPECT_EQ(tavVarCheck("Nūḥ"), json("نوح 🕋"));
}

// A store or bookmark the game makes is a document like any other (0666 less
// the umask); one it replaces keeps the mode it had.
TEST_F(UnreadableStoreTest, NewStoreFilesTakeTheUsualModeAndReplacedOnesKeepTheirs) {
    for (mode_t mask : {022, 027, 077, 002}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        UmaskScope scope(mask);
        std::filesystem::remove(path());
        tavVarInit();
        EXPECT_EQ(permissionsOf(path()), 0666 & ~mask) << "made at launch";
        std::filesystem::remove(path());
        saveTavoVars("a", 1);
        EXPECT_EQ(permissionsOf(path()), 0666 & ~mask) << "made by a save";
        ASSERT_EQ(::chmod(path().c_str(), 0604), 0);
        saveTavoVars("b", 2);
        EXPECT_EQ(permissionsOf(path()), 0604u) << "replaced by a save";
        zeroesTavoVars();
        EXPECT_EQ(permissionsOf(path()), 0604u) << "replaced by the reset";
    }
}

// A store that this account may not read (root reads everything, so the
// check runs as an unprivileged account): never replaced, not at launch and
// not by a save; what is saved stays in memory for the run.
TEST_F(UnreadableStoreTest, AStoreThisAccountMayNotReadIsNeverReplaced) {
    const std::string records = R"([{"name":"a","value":1},{"name":"b","value":2}])";
    writeFile(path(), records);
    ASSERT_EQ(::chmod(path().c_str(), 0), 0);
    ASSERT_EQ(::chmod(docs.c_str(), 0777), 0);  // the account may write the folder, as a user's own
    const Snapshot before = snapshot(path());

    const ChildRun run = runUnprivileged(path(), [this]() -> std::string {
        std::string bad;
        auto expect = [&](bool ok, const std::string& what) {
            if (!ok) bad += what + "; ";
        };
        auto lines = stderrLines([] { tavVarInit(); });
        expect(lines.size() == 1, "launch: " + std::to_string(lines.size()) + " stderr lines, not one");
        expect(!tavVar(), "launch: tavVar has a value");
        expect(!tavVarCheck("a"), "launch: a has a value");
        lines = stderrLines([] { saveTavoVars("c", 3); });
        expect(lines.size() == 1 && lines[0].find("nothing is written") != std::string::npos,
               "save: not one line saying nothing is written");
        expect(tavVarCheck("c") == json(3), "save: c is not kept in memory");
        stderrLines([] { saveTavoVars("c", 4); });
        expect(tavVarCheck("c") == json(4), "second save: c is not 4");
        expect(tavVar() && tavVar()->size() == 1, "memory holds other than the one pair");
        return bad;
    });
    if (!run.skipped.empty()) GTEST_SKIP() << "cannot run as an unprivileged account: " << run.skipped;
    EXPECT_EQ(run.report, "");
    EXPECT_TRUE(snapshot(path()) == before) << "the store was replaced";
    EXPECT_EQ(entriesBesideTheStore(), std::vector<std::string>{});
    ::chmod(path().c_str(), 0600);
    EXPECT_EQ(readFile(path()), records);
}
