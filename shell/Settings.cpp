/*
 * Supplies the game's fixed texts and web addresses, starting from compiled-in values and
 * overlaying those a JSON file provides. Loading checks each value by itself, so one bad entry
 * costs just that entry and the rest of the file still counts. The loader returns its result
 * without installing it: until setSettings is given a set, settings() answers with the built-in
 * one. Catalogue lookups read that current set, turning a tab and item number into a position in
 * the address list.
 */
#include "shell/Settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/system/Files.h"
#include "engine/system/Json.h"

namespace tb {

namespace {

// The compiled-in defaults. shell/settings.json ships the same values beside
// the assets; keep the two alike.
Settings builtIn() {
    Settings s;
    s.analyticsKey = "TMBR7Q2K9XW4NAB5D3HJ";
    s.socialAppId = "418520736159204";
    s.shareLink = "https://play.google.com/store/apps/details?id=com.tembara.tebak.nabi";
    s.sharePicture = "https://www.tembara.id/share/tebak_nabi_skor.png";
    s.portalBase = "https://portal.tembara.id/apps/";
    // Position is meaning here: catalogueAddress holds fixed indexes into this list, and
    // loadSettings takes its required length from it. Inserting, removing or moving an entry means
    // changing those index tables too.
    s.catalogue = {
        "https://play.google.com/store/apps/details?id=com.tembara.kisah.nabi.adam",
        "https://play.google.com/store/apps/details?id=com.tembara.kisah.nuh.bahtera",
        "https://play.google.com/store/apps/details?id=com.tembara.kisah.ibrahim",
        "https://play.google.com/store/apps/details?id=com.tembara.kisah.musa.firaun",
        "https://play.google.com/store/apps/details?id=com.tembara.kisah.yunus.paus",
        "https://play.google.com/store/apps/details?id=com.tembara.cerita.kancil",
        "https://play.google.com/store/apps/details?id=com.tembara.cerita.malin.kundang",
        "https://play.google.com/store/apps/details?id=com.tembara.cerita.timun.mas",
        "https://play.google.com/store/apps/details?id=com.tembara.cerita.bawang.merah",
        "https://play.google.com/store/apps/details?id=com.tembara.cerita.sangkuriang",
        "https://play.google.com/store/apps/developer?id=Tembara",
        "https://play.google.com/store/apps/details?id=com.kancilkreatif.tebak.buah",
        "https://play.google.com/store/apps/details?id=com.kancilkreatif.puzzle.hewan",
        "https://play.google.com/store/apps/details?id=com.kancilkreatif.mewarnai.anak",
        "https://play.google.com/store/apps/details?id=com.kancilkreatif.balap.becak",
        "https://play.google.com/store/apps/details?id=com.tembara.tebak.huruf.hijaiyah",
        "https://play.google.com/store/apps/details?id=com.tembara.puzzle.masjid",
        "https://play.google.com/store/apps/details?id=com.tembara.ayo.sholat",
        "https://play.google.com/store/apps/details?id=com.tembara.tebak.gambar.islami",
        "https://play.google.com/store/apps/details?id=com.tembara.labirin.kakbah",
        "https://play.google.com/store/apps/details?id=com.tembara.hafalan.asmaul.husna",
        "https://play.google.com/store/apps/details?id=com.tembara.belajar.iqro",
        "https://play.google.com/store/apps/details?id=com.tembara.doa.harian.anak",
        "https://play.google.com/store/apps/details?id=com.tembara.juz.amma.anak",
        "https://play.google.com/store/apps/details?id=com.tembara.belajar.wudhu",
        "https://play.google.com/store/apps/details?id=com.tembara.hafalan.surat.pendek",
        "https://play.google.com/store/apps/details?id=com.tembara.belajar.huruf",
        "https://play.google.com/store/apps/details?id=com.tembara.belajar.angka",
        "https://play.google.com/store/apps/details?id=com.tembara.belajar.warna",
        "https://play.google.com/store/apps/details?id=com.tembara.lagu.anak.islami",
        "https://play.google.com/store/apps/details?id=com.tembara.belajar.mengaji",
        "https://play.google.com/store/apps/details?id=com.tembara.kisah.sahabat.nabi",
        "https://play.google.com/store/apps/details?id=com.tembara.rukun.islam",
        "https://play.google.com/store/apps/details?id=com.tembara.rukun.iman",
        "https://play.google.com/store/apps/details?id=com.tembara.tebak.nama.malaikat",
    };
    return s;
}

// The id stays text, so leading zeros survive and no integer range applies. An empty string is
// refused explicitly, since the loop alone would accept it.
bool isDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool isKey(const std::string& s) {
    if (s.size() != 20) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// A web address: http or https, a host, no blanks or control characters.
bool isWebAddress(const std::string& s) {
    std::string rest;
    if (s.rfind("https://", 0) == 0)
        rest = s.substr(8);
    else if (s.rfind("http://", 0) == 0)
        rest = s.substr(7);
    else
        return false;
    if (rest.empty() || rest[0] == '/') return false;
    // The unsigned type matters: where char is signed, bytes of 128 and above would be negative
    // and fail the <= 32 test. As written, UTF-8 bytes outside ASCII pass.
    for (unsigned char c : s)
        if (c <= 32 || c == 127) return false;
    return true;
}

// The order of the two tests matters: isWebAddress refuses an empty string, on which back() would
// be undefined.
bool isPortalBase(const std::string& s) { return isWebAddress(s) && s.back() == '/'; }

// This just reports. The built-in value survives because callers leave their output untouched
// after complaining.
void complain(const std::string& path, const std::string& what) {
    Console::diag("settings: " + path + ": " + what + "; using the built-in value");
}

// One text value: kept when present and good, otherwise the default stays.
// Values are never echoed (the analytics key among them).
void readText(const nlohmann::json& j, const std::string& path, const char* name, bool (*ok)(const std::string&),
              const char* rule, std::string& out) {
    auto it = j.find(name);
    if (it == j.end()) {
        complain(path, std::string(name) + " is missing");
        return;
    }
    // The type test must come first, as get<std::string>() throws on any other JSON type. An id
    // written as the bare number 123 is therefore reported and skipped, while "123" is accepted.
    if (!it->is_string() || !ok(it->get<std::string>())) {
        complain(path, std::string(name) + " must be " + rule);
        return;
    }
    out = it->get<std::string>();
}

}  // namespace

Settings defaultSettings() { return builtIn(); }

Settings loadSettings(const std::string& path) {
    Settings s = builtIn();
    FileRead file = readRegularFile(path);
    if (!file.ok()) {
        Console::diag("settings: cannot read " + path + " (" + (file.missing() ? "no such file" : file.error) +
                      "); using the built-in values");
        return s;
    }
    JsonParse parsed = parseJsonBounded(file.bytes);
    // Tested ahead of the general failure below so that excessive nesting gets its own message.
    if (parsed.tooDeep()) {
        Console::diag("settings: " + path + " is nested deeper than " + std::to_string(kMaxJsonDepth) +
                      " levels; using the built-in values");
        return s;
    }
    // Refers into parsed, which therefore has to stay alive until the last value has been read.
    const nlohmann::json& j = parsed.value;
    // Valid JSON of another kind, such as a top-level array, is turned away as well, since the
    // values are looked up by name.
    if (!parsed.ok() || !j.is_object()) {
        Console::diag("settings: " + path + " is not a JSON object; using the built-in values");
        return s;
    }
    readText(j, path, "analyticsKey", isKey, "20 upper-case letters and digits", s.analyticsKey);
    readText(j, path, "socialAppId", isDigits, "a number written as text", s.socialAppId);
    readText(j, path, "shareLink", isWebAddress, "an http or https address", s.shareLink);
    readText(j, path, "sharePicture", isWebAddress, "an http or https address", s.sharePicture);
    readText(j, path, "portalBase", isPortalBase, "an http or https address ending in /", s.portalBase);

    auto it = j.find("catalogue");
    const std::size_t n = s.catalogue.size();
    if (it == j.end()) {
        complain(path, "catalogue is missing");
    } else if (!it->is_array() || it->size() != n) {
        // A list of the wrong length is refused whole: with 34 entries instead of 35 there is no
        // telling which is absent, and later addresses could land on the wrong items.
        complain(path, "catalogue must be a list of " + std::to_string(n) + " addresses");
    } else {
        // With the length right, a bad entry falls back alone to the default at the same position.
        // Messages count from 1, so i = 0 is reported as entry 1.
        for (std::size_t i = 0; i < n; ++i) {
            const auto& v = (*it)[i];
            if (v.is_string() && isWebAddress(v.get<std::string>()))
                s.catalogue[i] = v.get<std::string>();
            else
                complain(path, "catalogue entry " + std::to_string(i + 1) + " must be an http or https address");
        }
    }
    return s;
}

namespace {
// Built on first call, so it is ready even for code that runs during static initialisation
// elsewhere.
Settings& current() {
    static Settings s = builtIn();
    return s;
}
}  // namespace

// The reference is to the live object: a later setSettings shows through it, and may invalidate
// references or iterators into its strings and list.
const Settings& settings() { return current(); }

void setSettings(const Settings& s) { current() = s; }

// For example, "story" item 13 reads kStory[12], which is 5, and so returns the sixth address.
// Items may share one: story 2 and 3 both map to index 1.
std::string catalogueAddress(const std::string& tab, int item) {
    // Where each item's address stands in the list (0-based), -1 for none.
    static const int kStory[27] = {0, 1, 1, 2, 3, 3, 4, 4, 10, 10, 10, 10, 5, 6,
                                   7, 8, 10, 9, 10, 10, 10, 10, 10, -1, -1, -1, -1};
    static const int kGames[10] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    // Item 10 steps out of the run to index 16, the address games item 6 also uses; item 16 has
    // none.
    static const int kApps[16] = {21, 22, 23, 24, 25, 26, 27, 28, 29, 16, 30, 31, 32, 33, 34, -1};
    // Stays -1 for an unknown tab or an item outside its table, which ends in the empty result
    // below.
    int idx = -1;
    if (tab == "story" && item >= 1 && item <= 27) idx = kStory[item - 1];
    if (tab == "games" && item >= 1 && item <= 10) idx = kGames[item - 1];
    if (tab == "apps" && item >= 1 && item <= 16) idx = kApps[item - 1];
    const auto& c = settings().catalogue;
    // The upper bound matters because setSettings accepts a catalogue of any length, whereas
    // loadSettings always keeps the built-in length.
    if (idx < 0 || idx >= static_cast<int>(c.size())) return "";
    return c[idx];
}

}  // namespace tb
