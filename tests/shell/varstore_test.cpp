// The variable store "tavVars.json": the marker, append, update, order, and
// the files it must survive.
#include <filesystem>

#include "shell/VarStore.h"
#include "shell_fixture.h"

using namespace tb;
using namespace tb::shelltest;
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
