// The generator gives the same bytes every time, and refuses inputs that
// would put files outside its folder or that it cannot read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "assets/asset_files.h"

// Handed to posix_spawn as the child's environment, so a setenv made by a test just before a run
// reaches the generator; the font test relies on this.
extern char** environ;

namespace tb::assettest {
namespace {

namespace fs = std::filesystem;

// A path fixed at build time wins. Otherwise the folder of TB_BINARY is used, so /b/game gives
// /b/assetgen.
std::string generator() {
#ifdef TB_ASSETGEN
    return TB_ASSETGEN;
#else
    // it is built beside the game binary
    return (fs::path(env("TB_BINARY")).parent_path() / "assetgen").string();
#endif
}

std::string dataDir() {
#ifdef TB_ASSETGEN_DATA
    return TB_ASSETGEN_DATA;
#else
    return env("TB_SOURCE") + "/tools/assetgen";
#endif
}

// Runs the generator; its messages go to a file so that a test can read them.
int runGenerator(const std::vector<std::string>& args, const std::string& log) {
    std::vector<std::string> argv{generator()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> a;
    // The pointers lead into the strings of argv, so argv must not grow or change from here until
    // the spawn is done.
    for (auto& s : argv) a.push_back(s.data());
    a.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // O_TRUNC empties the log first, so a test that uses one log for several cases reads only the
    // messages of the latest run.
    posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    // posix_spawn takes a[0] as a path and does not search PATH. It returns the error number
    // itself rather than setting errno.
    int rc = posix_spawn(&pid, a[0], &fa, nullptr, a.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int st = 0;
    waitpid(pid, &st, 0);
    // A child ended by a signal has no exit status and gives -1, the same as a failed start. Real
    // statuses are 0 to 255, so -1 cannot be mistaken for one.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Relative path -> content of every file under a folder.
std::map<std::string, std::string> contents(const fs::path& root) {
    std::map<std::string, std::string> m;
    // Keys are relative to root, such as "images/star.png", so that two output folders with
    // different roots can be compared by name.
    for (auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) m[fs::relative(e.path(), root).string()] = readAll(e.path().string());
    return m;
}

// Gives each test an empty folder of its own. The process id and the test's name are both in the
// folder name, so tests running side by side do not share files.
class GeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(generator())) << generator();
        tmp_ = fs::temp_directory_path() / ("tb-assetgen-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an earlier run that was cut short may have
        // this very name.
        fs::remove_all(tmp_);
        fs::create_directories(tmp_);
    }
    void TearDown() override {
        // With an error_code, remove_all reports trouble there instead of throwing, so a failed
        // clean-up does not fail the test.
        std::error_code ec;
        fs::remove_all(tmp_, ec);
    }
    fs::path tmp_;
};

TEST_F(GeneratorTest, TwoRunsGiveIdenticalFiles) {
    fs::path a = tmp_ / "a", b = tmp_ / "b";
    ASSERT_EQ(runGenerator({"--data", dataDir(), "--out", a.string()}, (tmp_ / "a.log").string()), 0)
        << readAll((tmp_ / "a.log").string());
    // a different number of workers must not change a byte
    ASSERT_EQ(runGenerator({"--data", dataDir(), "--out", b.string(), "--jobs", "3"}, (tmp_ / "b.log").string()), 0)
        << readAll((tmp_ / "b.log").string());
    auto ca = contents(a), cb = contents(b);
    // Two empty folders would also be identical; this floor makes sure that there is something to
    // compare.
    ASSERT_GT(ca.size(), 300u);
    // Equal counts, together with every name of the first run being found in the second, prove
    // that both sets of names are the same.
    ASSERT_EQ(ca.size(), cb.size());
    for (const auto& [name, bytes] : ca) {
        ASSERT_TRUE(cb.count(name)) << name;
        // Compared with == inside EXPECT_TRUE, since EXPECT_EQ would print whole binary files on a
        // mismatch.
        EXPECT_TRUE(bytes == cb[name]) << name << " differs between runs";
    }
    // and the build's own assets are the same files
    std::string built = assetsDir();
    // Without a built assets folder this part is passed over. The name is joined to the folder
    // with nothing between, so assetsDir() has to end in a slash.
    if (!built.empty() && fs::is_directory(built)) {
        for (const auto& [name, bytes] : ca) {
            std::string other = readAll(built + name);
            EXPECT_TRUE(other == bytes) << name << " differs from the build's assets";
        }
    }
    // nothing left behind but the four folders
    for (auto& e : fs::directory_iterator(a)) {
        std::string n = e.path().filename().string();
        EXPECT_TRUE(n == "images" || n == "sprites" || n == "audio" || n == "fonts") << n;
    }
}

TEST_F(GeneratorTest, RefusesBadInventories) {
    // The real texts are copied beside each bad inventory, so the inventory row is the only thing
    // left to refuse.
    std::string prophets = readAll(dataDir() + "/prophets.txt");
    std::string credits = readAll(dataDir() + "/credits.txt");
    struct Case {
        const char* what;
        std::string inventory;
        std::string message;
    };
    // A well-formed row has eight fields parted by tabs, and an empty one still counts: in the
    // first row the seventh is empty. The "missing field" row has just five. A size of "ten" is
    // expected to bring the same message as a wrong count.
    const Case cases[] = {
        {"a path out of the folder", "images\t../../escape.png\t10\t10\t1\tstar\t\tx\n", "bad folder or file name"},
        {"a path into a subfolder", "images\tsub/dir.png\t10\t10\t1\tstar\t\tx\n", "bad folder or file name"},
        {"an unknown folder", "scripts\trun.png\t10\t10\t1\tstar\t\tx\n", "bad folder or file name"},
        {"a missing field", "images\tstar.png\t10\t10\tstar\n", "expected 8 fields"},
        {"a size that is not a number", "images\tstar.png\tten\t10\t1\tstar\t\tx\n", "expected 8 fields"},
        {"an unknown kind", "images\tthing.png\t10\t10\t1\tno-such-kind\t\tx\n", "unknown kind"},
        {"a picture of a prophet without text", "images\tp4_nabi_x.png\t100\t80\t1\tpicture\tnobody\tx\n", "no story text"},
        {"a letter box far outside its strip", "images\tp4_kotak1.png\t400\t154\t1\tstrip\t80,520\tx\n",
         "the letter box at 520 does not fit the strip"},
        {"a strip too narrow for one box", "images\tp4_kotak1.png\t100\t154\t1\tstrip\t50\tx\n",
         "the letter box at 50 does not fit the strip"},
        {"a letter box centre that is not a number", "images\tp4_kotak1.png\t400\t154\t1\tstrip\t80,2x0\tx\n",
         "bad letter box centre \"2x0\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path data = tmp_ / "data", out = tmp_ / "out";
        fs::remove_all(data);
        fs::remove_all(out);
        fs::create_directories(data);
        // The unnamed stream closes at the end of the statement, so the file is fully written
        // before the generator starts.
        std::ofstream(data / "inventory.tsv") << c.inventory;
        std::ofstream(data / "prophets.txt") << prophets;
        std::ofstream(data / "credits.txt") << credits;
        std::string log = (tmp_ / "log").string();
        EXPECT_NE(runGenerator({"--data", data.string(), "--out", out.string()}, log), 0);
        std::string msg = readAll(log);
        EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
        // "../../escape.png" taken from out/images lands in tmp_, and taken from out it lands in
        // the parent of tmp_. Both places are checked.
        EXPECT_FALSE(fs::exists(tmp_ / "escape.png"));
        EXPECT_FALSE(fs::exists(tmp_.parent_path() / "escape.png"));
    }
}

TEST_F(GeneratorTest, RefusesMissingTexts) {
    struct Case {
        const char* what;
        bool prophets, credits;
        std::string message;
    };
    const Case cases[] = {
        {"no panel texts", false, true, "prophets.txt"},
        {"no credits", true, false, "credits.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path data = tmp_ / "data";
        fs::remove_all(data);
        fs::create_directories(data);
        // The row itself is well formed, so the refusal has to come from the text file left out,
        // which the message must name.
        std::ofstream(data / "inventory.tsv") << "images\tstar.png\t10\t10\t1\tstar\t\tx\n";
        if (c.prophets) std::ofstream(data / "prophets.txt") << "nuh|Nuh|نوح|Satu.|Dua.\n";
        if (c.credits) std::ofstream(data / "credits.txt") << "=Tembara\n";
        std::string log = (tmp_ / "log").string();
        EXPECT_NE(runGenerator({"--data", data.string(), "--out", (tmp_ / "out").string()}, log), 0);
        EXPECT_NE(readAll(log).find(c.message), std::string::npos) << readAll(log);
    }
}

TEST_F(GeneratorTest, RefusesToDrawWithoutItsFonts) {
    // With no fonts to be found, pango would quietly draw every text in
    // some other face: the generator must fail instead.
    fs::path conf = tmp_ / "fonts.conf";
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    const char* old = std::getenv("FONTCONFIG_FILE");
    // Copied because the pointer from getenv may no longer be valid once setenv has changed the
    // variable.
    std::string saved = old ? old : "";
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    std::string log = (tmp_ / "log").string();
    int rc = runGenerator({"--data", dataDir(), "--out", (tmp_ / "out").string()}, log);
    // The variable belongs to the whole test process, so it is put back before anything is
    // checked. One that was not set is removed again, which is not the same as setting it to an
    // empty text.
    if (old)
        setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else
        unsetenv("FONTCONFIG_FILE");
    EXPECT_NE(rc, 0);
    // The exit status alone would also be non-zero for some other failure; the message ties it to
    // the font.
    EXPECT_NE(readAll(log).find("font Andika not installed"), std::string::npos) << readAll(log);
}

}  // namespace
}  // namespace tb::assettest
