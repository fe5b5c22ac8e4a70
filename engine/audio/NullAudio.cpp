// The headless sound backend: plays nothing, records every call, and keeps
// each channel busy for as long as its sound would have played on the
// engine's clock.
#include <algorithm>
#include <sys/stat.h>

#include "engine/audio/Audio.h"
#include "engine/core/Console.h"

namespace tb {

namespace {
bool validChannel(int ch) { return ch >= 1 && ch <= Audio::kChannels; }
}  // namespace

NullAudio::NullAudio(std::string assetsRoot) : root_(std::move(assetsRoot)) {}

void NullAudio::record(const std::string& op, const std::string& file, int channel, int loops, double fadeMs,
                       double volume) {
    AudioCall c;
    c.op = op;
    c.file = file;
    c.channel = channel;
    c.loops = loops;
    c.fadeMs = fadeMs;
    c.volume = volume;
    c.atMs = now_;
    calls.push_back(std::move(c));
}

const NullAudio::Sound* NullAudio::sound(SoundId id) const {
    if (id < 1 || static_cast<std::size_t>(id) > sounds_.size()) return nullptr;
    const Sound& s = sounds_[id - 1];
    return s.live ? &s : nullptr;
}

SoundId NullAudio::load(const std::string& file) {
    record("load", file, 0);
    // Decoded once and shared between loads of the same file, on purpose,
    // instead of streaming: the game's sounds are short, and decoding once
    // beats streaming on load time.
    Decoded& d = decoded_[file];
    if (d.refs == 0) {
        ++decodes;
        std::string path = root_ + file;
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) {
            Console::diag("sound " + file + " cannot be loaded (no such file); it stays silent");
            d.len = defaultLengthMs;
        } else {
            double ms = measureSoundMs(path);
            d.len = ms >= 0 ? ms : defaultLengthMs;
        }
    }
    ++d.refs;
    sounds_.push_back(Sound{file, true});
    return static_cast<SoundId>(sounds_.size());
}

void NullAudio::release(SoundId id) {
    const Sound* s = sound(id);
    record("release", s ? s->file : std::string(), 0);
    if (!s) return;
    // Nothing may go on playing a sound that is gone.
    for (int ch = 1; ch <= kChannels; ++ch)
        if (ch_[ch].id == id) ch_[ch] = Chan{0, 0, false, ch_[ch].vol};
    auto it = decoded_.find(s->file);
    if (it != decoded_.end() && --it->second.refs <= 0) decoded_.erase(it);
    sounds_[id - 1].live = false;
}

double NullAudio::lengthMs(SoundId id) const {
    const Sound* s = sound(id);
    if (!s) return 0;
    auto it = decoded_.find(s->file);
    return it == decoded_.end() ? 0 : it->second.len;
}

void NullAudio::setVolume(int channel, double v) {
    v = std::clamp(v, 0.0, 1.0);
    record("volume", "", channel, 0, 0, v);
    if (validChannel(channel)) ch_[channel].vol = v;
}

double NullAudio::volume(int channel) const { return validChannel(channel) ? ch_[channel].vol : 0; }

void NullAudio::play(SoundId id, int channel, int loops, double fadeInMs) {
    const Sound* s = sound(id);
    record("play", s ? s->file : std::string(), channel, loops, fadeInMs, volume(channel));
    if (!validChannel(channel)) return;
    Chan& c = ch_[channel];
    // A busy channel: the new sound cuts the old one.
    c.id = 0;
    c.loop = false;
    if (!s) return;
    double len = lengthMs(id);
    c.id = id;
    c.loop = loops < 0;
    c.until = now_ + len * (loops < 0 ? 1 : loops + 1);
}

void NullAudio::stop(int channel) {
    record("stop", "", channel);
    if (validChannel(channel)) {
        ch_[channel].id = 0;
        ch_[channel].loop = false;
    }
}

bool NullAudio::isActive(int channel) const {
    if (!validChannel(channel)) return false;
    const Chan& c = ch_[channel];
    return c.id != 0 && (c.loop || now_ < c.until);
}

void NullAudio::update(double nowMs) {
    now_ = nowMs;
    for (int ch = 1; ch <= kChannels; ++ch)
        if (ch_[ch].id != 0 && !ch_[ch].loop && now_ >= ch_[ch].until) ch_[ch].id = 0;
}

std::string NullAudio::playing(int channel) const {
    if (!isActive(channel)) return "";
    const Sound* s = sound(ch_[channel].id);
    return s ? s->file : std::string();
}

}  // namespace tb
