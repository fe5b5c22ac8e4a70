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
    std::vector<std::string> catalogue;  // the 35 catalogue addresses, in order
};

// Loaded from the file at `path`; defaults for what it lacks.
Settings loadSettings(const std::string& path);
const Settings& settings();
void setSettings(const Settings& s);
Settings defaultSettings();

}  // namespace tb
