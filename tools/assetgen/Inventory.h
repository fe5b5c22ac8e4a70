#pragma once
// The list of files the game uses (inventory.tsv) and the texts that go
// into the pictures (prophets.txt, credits.txt).
#include <map>
#include <string>
#include <vector>

namespace ag {

struct Item {
    std::string folder;  // images, sprites, audio, fonts
    std::string file;
    int width = 0, height = 0;  // drawn size in canvas units (sprites: one frame)
    int frames = 1;
    std::string kind, param, role;
    std::string path() const { return folder + "/" + file; }
};

struct Prophet {
    std::string key;      // "nuh"
    std::string name;     // "Nuh"
    std::string arabic;   // the name in Arabic script
    std::vector<std::string> story;  // the sentences of the information panel
};

// Reads the tab-separated inventory; '#' starts a comment line. Returns false
// with a message on a malformed line.
bool readInventory(const std::string& path, std::vector<Item>& out, std::string& err);
// Reads "key|Name|arabic|sentence|sentence..." lines.
bool readProphets(const std::string& path, std::map<std::string, Prophet>& out, std::string& err);
// The whole file as text ("" when missing).
std::string readText(const std::string& path);

// Size of the sheet image that the generator really draws for a sprite: the
// frame size in its param ("426x325"), which may be smaller than the frame
// in canvas units (the engine cuts frames in proportion).
struct SheetSize {
    int frameW, frameH, width, height;
};
SheetSize sheetSize(const Item& it);

}  // namespace ag
