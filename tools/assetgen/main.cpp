// assetgen: makes every image, sprite sheet, sound and the font of the game
// into an assets folder, from the inventory and the texts beside it.
//
//   assetgen --data <dir with inventory.tsv> --out <assets dir> [--jobs N]
//
// The same inputs always give byte-identical files.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <thread>

#include "Art.h"
#include "Inventory.h"
#include "Sounds.h"

namespace fs = std::filesystem;

namespace {

// File names are appended to this by plain string concatenation, so the trailing slash has to
// stay.
const char* kFontDir = "/usr/share/fonts/truetype/andika/";
const char* kFontLicence = "/usr/share/doc/fonts-sil-andika/copyright";

// Uses the error_code overload, so a failed copy comes back as false with a message in err instead
// of an exception. Overwriting lets a second run replace the files of the first.
bool copyFile(const std::string& from, const std::string& to, std::string& err) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) err = "cannot copy " + from + ": " + ec.message();
    return !ec;
}

// The output name comes from the inventory row, so it stays the same whichever face is copied.
bool makeFont(const ag::Item& it, const std::string& out, std::string& err) {
    if (it.kind == "font") {
        // The bold face when the package has it, else the regular one.
        std::string bold = std::string(kFontDir) + "Andika-Bold.ttf";
        std::string regular = std::string(kFontDir) + "Andika-Regular.ttf";
        return copyFile(fs::exists(bold) ? bold : regular, out, err);
    }
    if (it.kind == "licence") return copyFile(kFontLicence, out, err);
    err = "unknown font kind " + it.kind;
    return false;
}

// The canvas takes its size from the inventory row, except for sprites, where sheetSize works out
// the size of the whole sheet.
bool makeImage(const ag::Item& it, const ag::ArtData& data, const std::string& out, std::string& err) {
    int w = it.width, h = it.height;
    if (it.folder == "sprites") {
        ag::SheetSize s = ag::sheetSize(it);
        w = s.width;
        h = s.height;
    }
    if (w <= 0 || h <= 0) {
        err = "no size";
        return false;
    }
    ag::Canvas cv(w, h);
    // drawItem is handed err to explain its own failure; save only returns a bool, so its message
    // is put together here.
    if (!ag::drawItem(it, data, cv, err)) return false;
    if (!cv.save(out)) {
        err = "cannot write " + out;
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir, outDir;
    // hardware_concurrency may return 0 when the count is unknown; the floor of 2 covers that and
    // single-core machines.
    unsigned jobs = std::max(2u, std::thread::hardware_concurrency());
    // An option given last without its value fails the i + 1 < argc test and ends in the usage
    // message.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data" && i + 1 < argc)
            dataDir = argv[++i];
        else if (a == "--out" && i + 1 < argc)
            outDir = argv[++i];
        else if (a == "--jobs" && i + 1 < argc)
            jobs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        else {
            std::cerr << "usage: assetgen --data <dir> --out <dir> [--jobs N]\n";
            return 2;
        }
    }
    if (dataDir.empty() || outDir.empty()) {
        std::cerr << "usage: assetgen --data <dir> --out <dir> [--jobs N]\n";
        return 2;
    }
    std::vector<ag::Item> items;
    ag::ArtData data;
    std::string err;
    // The || stops at the first failure, so err describes the file that failed first.
    if (!ag::readInventory(dataDir + "/inventory.tsv", items, err) ||
        !ag::readProphets(dataDir + "/prophets.txt", data.prophets, err)) {
        std::cerr << "assetgen: " << err << "\n";
        return 1;
    }
    if (!ag::fontsInstalled(err)) {
        std::cerr << "assetgen: " << err << "\n";
        return 1;
    }
    data.credits = ag::readText(dataDir + "/credits.txt");
    if (data.credits.empty()) {
        std::cerr << "assetgen: credits.txt is missing or empty\n";
        return 1;
    }
    std::error_code ec;
    for (const char* d : {"images", "sprites", "audio", "fonts"}) fs::create_directories(fs::path(outDir) / d, ec);
    std::string work = (fs::path(outDir) / ".work").string();

    // Sounds first: they are the slowest, so they start while the images
    // are drawn.
    std::vector<size_t> order;
    // Holds indexes into items, not copies: folders images, audio, images, audio give the order 1,
    // 3, 0, 2.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].folder == "audio") order.push_back(i);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].folder != "audio") order.push_back(i);

    // Each fetch_add hands out a different position, so no item is done twice. With 5 items and 8
    // threads, positions 0 to 4 are worked on and any thread that draws 5 or more returns.
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex logMu;
    // Captures by reference. items, order and data must stay unchanged while the threads run,
    // since they are read without a lock.
    auto worker = [&] {
        for (;;) {
            size_t k = next.fetch_add(1);
            if (k >= order.size()) return;
            const ag::Item& it = items[order[k]];
            std::string out = (fs::path(outDir) / it.folder / it.file).string();
            std::string e;
            bool ok;
            // The scratch path ends in the item's index, which keeps sounds made at the same time
            // apart.
            if (it.folder == "audio")
                ok = ag::makeSound(it, out, work + "/" + std::to_string(order[k]), e);
            else if (it.folder == "fonts")
                ok = makeFont(it, out, e);
            else
                ok = makeImage(it, data, out, e);
            // A failed item is counted and logged, and the thread goes on to the next one. The
            // mutex keeps messages from mixing.
            if (!ok) {
                ++failures;
                std::lock_guard<std::mutex> l(logMu);
                std::cerr << "assetgen: " << it.path() << ": " << e << "\n";
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < jobs; ++i) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    // Has to come after the joins, as running threads may still be using their scratch paths.
    fs::remove_all(work, ec);
    if (failures > 0) {
        std::cerr << "assetgen: " << failures << " of " << items.size() << " files failed\n";
        return 1;
    }
    std::cerr << "assetgen: " << items.size() << " files in " << outDir << "\n";
    return 0;
}
