// "book.txt": the game never reads it back, it only replaces it on a scene's
// show while the bookmark switch reads as 1. Input: the switch's text on the
// first line, then whatever an earlier run (or anything else) left in the file.
// The file ends up holding exactly the page number, a line break and "1", or
// is left as it was.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/system/Files.h"
#include "fuzz/fuzz_support.h"
#include "shell/GameScene.h"
#include "shell/SharedState.h"

using namespace tb;

namespace {

std::unique_ptr<Engine> g_engine;

struct Writer : GameScene {
    using GameScene::writeBookmark;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_engine = fuzz::quietEngine(fuzz::scratch() + "docs/");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in(reinterpret_cast<const char*>(data), size);
    const std::size_t nl = in.find('\n');
    const std::string file = nl == std::string::npos ? std::string() : in.substr(nl + 1);
    const std::string path = g_engine->system->documentsDir + "book.txt";
    fuzz::putFile(path, file);

    SharedState& s = shared();
    if (nl == 0 || size == 0)
        s.kBookmark.reset();
    else
        s.kBookmark = in.substr(0, nl);
    const int page = static_cast<int>(size % 40);
    Writer::writeBookmark(page);

    const auto now = readTextFile(path);
    fuzz::require(now.has_value(), "book.txt is gone");
    if (s.kBookmarkIsOne())
        fuzz::require(*now == std::to_string(page) + "\n1", "book.txt does not hold the page alone");
    else
        fuzz::require(*now == file, "book.txt changed while the switch is off");
    return 0;
}
