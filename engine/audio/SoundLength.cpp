// A sound's length from its file header, without decoding it: wav from its
// RIFF chunks, mp3 by walking the MPEG frame headers (or from the Xing/Info
// frame count where the encoder wrote one).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace tb {

namespace {

std::uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t be32(const unsigned char* p) { return (std::uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

double wavMs(const std::vector<unsigned char>& f) {
    if (f.size() < 12 || std::memcmp(f.data() + 8, "WAVE", 4) != 0) return -1;
    std::size_t pos = 12;
    std::uint32_t byteRate = 0;
    while (pos + 8 <= f.size()) {
        const unsigned char* h = f.data() + pos;
        std::uint64_t size = le32(h + 4);
        std::size_t body = pos + 8;
        if (std::memcmp(h, "fmt ", 4) == 0 && body + 16 <= f.size()) {
            byteRate = le32(f.data() + body + 8);
            if (byteRate == 0) {
                // Some writers leave it out; rebuild it from the rest.
                std::uint32_t rate = le32(f.data() + body + 4);
                std::uint16_t align = le16(f.data() + body + 12);
                byteRate = rate * align;
            }
        } else if (std::memcmp(h, "data", 4) == 0) {
            if (byteRate == 0) return -1;
            // A streamed writer may leave the size open or too big: count
            // what the file really holds.
            std::uint64_t avail = f.size() - body;
            if (size > avail) size = avail;
            return double(size) * 1000.0 / byteRate;
        }
        pos = body + size + (size & 1);
    }
    return -1;
}

struct MpegFrame {
    int version = 0;  // 1, 2, or 25 (MPEG 2.5)
    int layer = 0;
    int bitrate = 0;  // kbit/s
    int rate = 0;     // Hz
    int samples = 0;  // per frame
    int bytes = 0;
    int channels = 2;
};

bool parseFrame(const unsigned char* p, MpegFrame& fr) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    int ver = (p[1] >> 3) & 3, lay = (p[1] >> 1) & 3;
    int bi = p[2] >> 4, si = (p[2] >> 2) & 3, pad = (p[2] >> 1) & 1;
    if (ver == 1 || lay == 0 || bi == 0 || bi == 15 || si == 3) return false;
    static const int kBitrates[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int kRates[3] = {44100, 48000, 32000};
    fr.version = ver == 3 ? 1 : ver == 2 ? 2 : 25;
    fr.layer = 4 - lay;
    bool v1 = fr.version == 1;
    fr.bitrate = kBitrates[v1 ? 0 : 1][fr.layer - 1][bi];
    fr.rate = kRates[si] / (v1 ? 1 : fr.version == 2 ? 2 : 4);
    fr.channels = ((p[3] >> 6) & 3) == 3 ? 1 : 2;
    if (fr.layer == 1) {
        fr.samples = 384;
        fr.bytes = (12 * fr.bitrate * 1000 / fr.rate + pad) * 4;
    } else if (fr.layer == 2 || v1) {
        fr.samples = 1152;
        fr.bytes = 144 * fr.bitrate * 1000 / fr.rate + pad;
    } else {
        fr.samples = 576;
        fr.bytes = 72 * fr.bitrate * 1000 / fr.rate + pad;
    }
    return fr.bytes >= 4;
}

// The samples of a file with a Xing / Info header in its first frame (the
// frame count, less the encoder's delay and padding that a LAME tag after
// it records, as decoders leave them out), or -1.
long long xingSamples(const std::vector<unsigned char>& f, std::size_t at, const MpegFrame& fr) {
    std::size_t side;
    if (fr.version == 1) side = fr.channels == 1 ? 17 : 32;
    else side = fr.channels == 1 ? 9 : 17;
    std::size_t tag = at + 4 + side, end = std::min(f.size(), at + fr.bytes);
    if (fr.layer != 3 || tag + 12 > end) return -1;
    const unsigned char* t = f.data() + tag;
    if (std::memcmp(t, "Xing", 4) != 0 && std::memcmp(t, "Info", 4) != 0) return -1;
    std::uint32_t flags = be32(t + 4);
    if (!(flags & 1)) return -1;  // no frame count
    long long samples = static_cast<long long>(be32(t + 8)) * fr.samples;
    std::size_t p = tag + 12 + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);
    if (p + 24 <= end && std::memcmp(f.data() + p, "LAME", 4) == 0) {
        const unsigned char* d = f.data() + p + 21;
        long long delay = (d[0] << 4) | (d[1] >> 4), padding = ((d[1] & 0x0F) << 8) | d[2];
        if (delay + padding < samples) samples -= delay + padding;
    }
    return samples;
}

double mp3Ms(const std::vector<unsigned char>& f) {
    std::size_t pos = 0;
    // ID3v2 tags (there may be more than one) come before the audio.
    while (pos + 10 <= f.size() && std::memcmp(f.data() + pos, "ID3", 3) == 0) {
        const unsigned char* h = f.data() + pos;
        if ((h[6] | h[7] | h[8] | h[9]) & 0x80) break;
        std::size_t size = (h[6] << 21) | (h[7] << 14) | (h[8] << 7) | h[9];
        pos += 10 + size + ((h[5] & 0x10) ? 10 : 0);
    }
    double seconds = 0;
    long long frames = 0;
    bool first = true;
    while (pos + 4 <= f.size()) {
        MpegFrame fr;
        if (!parseFrame(f.data() + pos, fr)) {
            if (pos + 3 <= f.size() && std::memcmp(f.data() + pos, "TAG", 3) == 0) break;  // ID3v1 at the end
            ++pos;  // lost sync: look for the next header
            continue;
        }
        if (pos + fr.bytes > f.size()) break;  // cut-off last frame
        if (first) {
            first = false;
            long long n = xingSamples(f, pos, fr);
            if (n >= 0) return double(n) * 1000.0 / fr.rate;
        }
        seconds += double(fr.samples) / fr.rate;
        ++frames;
        pos += fr.bytes;
    }
    return frames > 0 ? seconds * 1000.0 : -1;
}

}  // namespace

double measureSoundMs(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    std::vector<unsigned char> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (f.size() >= 4 && std::memcmp(f.data(), "RIFF", 4) == 0) return wavMs(f);
    return mp3Ms(f);
}

}  // namespace tb
