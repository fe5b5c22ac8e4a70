#pragma once
// Settings fixed at build time: one file of compiled-in defaults shipped as
// "settings.json" beside the assets, which a deployment or a test may replace.
// A bad or missing value prints a clear stderr line and falls back.
#include <string>
#include <vector>

namespace tb {

struct Settings {
    std::string analyticsKey;
    std::string socialAppId;
    std::string shareLink;
    std::string sharePicture;
    std::string portalBase;
    // The 35 catalogue addresses, in order:
    //   1-10  the maker's story-book apps (story items 1, 2 and 3, 4, 5 and 6,
    //         7 and 8, 13, 14, 15, 16, 18)
    //   11    the maker's developer page (story items 9-12, 17, 19-23)
    //   12-15 another developer's games (games items 1-4)
    //   16-21 the maker's games (games items 5-10; games 6 is also apps 10)
    //   22-35 the maker's apps (apps items 1-9, 11-15)
    std::vector<std::string> catalogue;
};

// Loaded from the file at `path`; defaults for what it lacks.
Settings loadSettings(const std::string& path);
const Settings& settings();
void setSettings(const Settings& s);
Settings defaultSettings();
// The address a catalogue item opens: tab "story", "games" or "apps", item
// counted from 1; "" for an item without one.
std::string catalogueAddress(const std::string& tab, int item);

}  // namespace tb
