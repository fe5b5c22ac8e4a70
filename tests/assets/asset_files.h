#pragma once
// Reading the generated files the way the game would: PNG size through
// SDL_image, sound headers by their first bytes, and the inventory rows.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tb::assettest {

inline std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

inline std::string assetsDir() {
    std::string d = env("TB_ASSETS");
    if (!d.empty() && d.back() != '/') d += '/';
    return d;
}

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct PngSize {
    bool ok = false;
    int w = 0, h = 0;
};

// Decodes the whole picture (not only its header), as the renderer will.
inline PngSize decodePng(const std::string& path) {
    PngSize r;
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return r;
    r.ok = true;
    r.w = s->w;
    r.h = s->h;
    SDL_FreeSurface(s);
    return r;
}

enum class SoundKind { None, Wav, Mp3 };

// What the first bytes say: RIFF....WAVE with a fmt chunk, or an mp3 frame
// (optionally behind an ID3 tag) with a valid MPEG audio sync word.
inline SoundKind soundHeader(const std::string& bytes) {
    if (bytes.size() >= 44 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0 &&
        bytes.find("fmt ") != std::string::npos && bytes.find("data") != std::string::npos)
        return SoundKind::Wav;
    size_t at = 0;
    if (bytes.size() >= 10 && bytes.compare(0, 3, "ID3") == 0) {
        auto b = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
        at = 10 + ((b(6) << 21) | (b(7) << 14) | (b(8) << 7) | b(9));
    }
    if (bytes.size() < at + 4) return SoundKind::None;
    unsigned char b0 = bytes[at], b1 = bytes[at + 1], b2 = bytes[at + 2];
    bool sync = b0 == 0xFF && (b1 & 0xE0) == 0xE0;
    bool layerOk = ((b1 >> 1) & 3) != 0;       // layer bits 00 are reserved
    bool rateOk = ((b2 >> 4) & 0xF) != 0xF;    // bitrate index 1111 is invalid
    bool freqOk = ((b2 >> 2) & 3) != 3;        // sample rate index 11 is reserved
    return sync && layerOk && rateOk && freqOk ? SoundKind::Mp3 : SoundKind::None;
}

struct Row {
    std::string folder, file, kind, param;
    int w = 0, h = 0, frames = 1;
    std::string path() const { return folder + "/" + file; }
};

// The inventory of the generator: folder file width height frames kind param role.
inline std::vector<Row> inventory(std::string& err) {
    std::vector<Row> rows;
    std::string path = env("TB_SOURCE") + "/tools/assetgen/inventory.tsv";
    std::ifstream in(path);
    if (!in) {
        err = "cannot read " + path;
        return rows;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t')) f.push_back(cell);
        if (f.size() < 7) {
            err = "short line: " + line;
            return {};
        }
        Row r;
        r.folder = f[0];
        r.file = f[1];
        r.w = std::atoi(f[2].c_str());
        r.h = std::atoi(f[3].c_str());
        r.frames = std::atoi(f[4].c_str());
        r.kind = f[5];
        r.param = f[6];
        rows.push_back(r);
    }
    return rows;
}

inline bool sameAspect(double w1, double h1, double w2, double h2, double tol = 0.02) {
    if (w1 <= 0 || h1 <= 0 || w2 <= 0 || h2 <= 0) return false;
    double a = w1 / h1, b = w2 / h2;
    return std::abs(a - b) <= tol * b;
}

}  // namespace tb::assettest
