// Speech, music and cues. espeak-ng speaks, sox synthesizes and mixes
// (always with -R, so that its noise and dither repeat exactly), lame
// encodes mp3. Every program gets a fixed argument vector: no shell.
#include "Sounds.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

// Turns one inventory row into a finished sound file by chaining external programs through
// temporary WAV files. makeSound picks a recipe from the row's kind and param; speech, music and
// cue each leave a raw WAV, which then gets a final fade and, for an .mp3 target, is encoded. The
// recipes share one Ctx, which hands out temporary file names and holds the error text. Each step
// reads files written by the step before, so steps run strictly one after another and a failure
// stops the chain.
extern char** environ;

namespace ag {

namespace fs = std::filesystem;

// Needs at least the program name in argv, which is looked up on PATH. Fills err only on failure,
// so callers can chain calls with && and still find the message of the step that broke.
bool run(const std::vector<std::string>& argv, std::string& err) {
    std::vector<char*> args;
    // These pointers borrow from the strings in argv, which must stay alive and unchanged until
    // the spawn call returns. The cast is needed because the POSIX signature takes char* elements.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Only descriptor 1 is redirected; stderr is inherited, so a tool's own error messages still
    // reach the console.
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        err = "cannot start " + argv[0];
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait while the child is still running, so EINTR means wait again.
    // Leaving early would let the next step read a half-written file.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            err = "lost " + argv[0];
            return false;
        }
    }
    // Death by a signal counts as failure too, and the exit code is only meaningful after
    // WIFEXITED.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string cmd;
        for (const auto& a : argv) cmd += (cmd.empty() ? "" : " ") + a;
        err = "failed: " + cmd;
        return false;
    }
    return true;
}

namespace {

constexpr const char* kRate = "44100";
// At 44100 Hz a step is 11025 samples, so notes join without rounding and voices with equal step
// counts stay aligned. A bar of eight steps lasts 2 s.
constexpr double kStep = 0.25;  // one step of a tune, in seconds (a whole number of samples)

// Fixed notation with four decimals, so a tool never receives an exponent; whole multiples of
// kStep are represented exactly.
std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.4f", v);
    return b;
}

// Counts semitones from A4 = 440 Hz in equal temperament. E6 gives -5 + (6 - 4) * 12 = 19, so 440
// * 2^(19/12), about 1318.5 Hz. Sharps are written "#" and there is no sign for flats. A letter
// outside A to G, or a missing octave, throws instead of returning an error.
double noteHz(const std::string& n) {
    static const std::map<char, int> base{{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4}, {'G', -2}, {'A', 0}, {'B', 2}};
    int semi = base.at(n[0]);
    size_t i = 1;
    if (i < n.size() && n[i] == '#') {
        ++semi;
        ++i;
    }
    int octave = std::stoi(n.substr(i));
    semi += (octave - 4) * 12;
    return 440.0 * std::pow(2.0, semi / 12.0);
}

// State for making one sound. The counter n is shared by all tags, so names never repeat within a
// sound: "nabii" yields nabii_raw0.wav, then nabii_v1.wav for the first voice and nabii_n2.wav for
// its first note.
struct Ctx {
    std::string work, base, err;
    int n = 0;
    std::string tmp(const std::string& tag) { return work + "/" + base + "_" + tag + std::to_string(n++) + ".wav"; }
};

// Takes args by value because it puts the program name and global options in front; callers pass
// only inputs, output and effects, in that order.
bool sox(Ctx& c, std::vector<std::string> args) {
    args.insert(args.begin(), {"sox", "-R", "-V1"});
    return run(args, c.err);
}

// A synthesized sound: sox -n out synth ...effects
bool synth(Ctx& c, const std::string& out, const std::vector<std::string>& effects) {
    // The format options stand after the null input and so describe the output. Giving every part
    // the same rate, channel count and depth is what lets sox join or mix them later.
    std::vector<std::string> a{"-n", "-r", kRate, "-c", "1", "-b", "16", out};
    a.insert(a.end(), effects.begin(), effects.end());
    return sox(c, a);
}

// Several inputs without -m are played one after another by sox, in the order of parts.
bool concat(Ctx& c, const std::vector<std::string>& parts, const std::string& out) {
    std::vector<std::string> a = parts;
    a.push_back(out);
    return sox(c, a);
}

// One voice of a tune: tokens of one step each; a note name starts a note
// (notes joined by "+" sound together, a chord), "-" holds it, "." is a
// rest, "|" is only a bar line for the reader.
bool voice(Ctx& c, const std::string& tune, const std::string& wave, double vol, double release, const std::string& out) {
    // Each entry is a name with its length in steps: "C5 - E5" becomes (C5, 2), (E5, 1), or 0.5 s
    // and 0.25 s. A "-" after a rest lengthens the rest.
    std::vector<std::pair<std::string, int>> notes;
    std::stringstream ss(tune);
    std::string tok;
    while (ss >> tok) {
        if (tok == "|") continue;
        // A "-" at the very start has nothing to hold, so it becomes an entry of its own and is
        // rendered as silence below.
        if (tok == "-" && !notes.empty())
            ++notes.back().second;
        else
            notes.push_back({tok, 1});
    }
    std::vector<std::string> parts;
    for (const auto& [name, steps] : notes) {
        double d = steps * kStep;
        std::string f = c.tmp("n");
        bool ok;
        if (name == "." || name == "-") {
            // Trimming the endless null input to d seconds gives silence. Rests need real files,
            // otherwise all later notes of the voice would move forward.
            ok = synth(c, f, {"trim", "0", num(d)});
        } else {
            std::vector<std::string> a{"synth", num(d)};
            std::stringstream chord(name);
            std::string note;
            bool first = true;
            while (std::getline(chord, note, '+')) {
                a.push_back(wave);
                // Tones after the first are mixed into what is already there. C4+E4+G4 becomes the
                // wave at 261.6256, then the wave with mix at 329.6276, then with mix at 391.9954.
                if (!first) a.push_back("mix");
                a.push_back(num(noteHz(note)));
                first = false;
            }
            // Keeps the fade-out within the note and leaves room for the 6 ms attack: a release of
            // 0.3 on a one-step note of 0.25 s would be cut to 0.2.
            double rel = std::min(release, d * 0.8);
            a.insert(a.end(), {"fade", "q", "0.006", num(d), num(rel), "vol", num(vol)});
            ok = synth(c, f, a);
        }
        if (!ok) return false;
        parts.push_back(f);
    }
    return concat(c, parts, out);
}

bool lame(Ctx& c, const std::string& wav, const std::string& mp3) {
    // No ID3 tag is written, so nothing in the file carries a date.
    return run({"lame", "--quiet", "-b", "96", "-m", "m", "--noreplaygain", wav, mp3}, c.err);
}

// A loop: the voices mixed and evened out, a whole number of steps long.
bool music(Ctx& c, const std::vector<std::tuple<std::string, std::string, double, double>>& voices, double seconds,
           const std::string& wav) {
    // With -m the voices sound together from time zero, so each tune must contain the same number
    // of steps.
    std::vector<std::string> a{"-m"};
    for (const auto& [tune, wave, vol, rel] : voices) {
        std::string f = c.tmp("v");
        if (!voice(c, tune, wave, vol, rel, f)) return false;
        a.push_back(f);
    }
    // background music stays well under the voices and cues
    a.insert(a.end(), {wav, "trim", "0", num(seconds), "gain", "-n", "-8"});
    return sox(c, a);
}

// Padding comes before the trim, so its 0.15 s counts towards maxSeconds: with 2.5, speech up to
// 2.35 s fits with both pads, and anything longer is cut. The fade comes last so that a cut end is
// softened as well; its stop position 0 means the end of the audio.
bool speech(Ctx& c, const std::string& text, int speed, int pitch, double maxSeconds, const std::string& wav) {
    std::string raw = c.tmp("say");
    if (!run({"espeak-ng", "-v", "id", "-s", std::to_string(speed), "-p", std::to_string(pitch), "-w", raw, text}, c.err))
        return false;
    return sox(c, {raw, "-r", kRate, "-c", "1", "-b", "16", wav, "gain", "-n", "-1", "pad", "0.05", "0.1", "trim", "0",
                   num(maxSeconds), "fade", "q", "0.01", "0", "0.05"});
}

// Each voice of this tune has 6 bars of 8 steps, 48 in all, or 12 s. Adding or removing a bar
// means changing all three voices and the length passed in makeSound.
const char* kNabiiMelody =
    "C5 - E5 G5 A5 - G5 . | E5 - D5 E5 C5 - - . | D5 - E5 G5 A5 - C6 - | A5 G5 E5 - D5 - - . | "
    "C5 - E5 G5 A5 - G5 E5 | D5 - E5 D5 C5 - - .";
const char* kNabiiBass =
    "C3 - - - G2 - - - | A2 - - - E2 - - - | F2 - - - C3 - - - | D3 - - - G2 - - - | "
    "C3 - - - A2 - - - | G2 - - - C3 - - -";
const char* kNabiiChords =
    "C4+E4+G4 - - - G3+B3+D4 - - - | A3+C4+E4 - - - E3+G3+B3 - - - | F3+A3+C4 - - - C4+E4+G4 - - - | "
    "D4+F4+A4 - - - G3+B3+D4 - - - | C4+E4+G4 - - - A3+C4+E4 - - - | G3+B3+D4 - - - C4+E4+G4 - - -";
// Eight bars of 8 steps per voice, 64 in all, or 16 s. In the bar "D5 - - - . - - -" the note and
// the rest last 1 s each.
const char* kIsiMelody =
    "E5 - G5 - A5 - G5 - | E5 - D5 - C5 - - - | D5 - E5 - G5 - E5 - | D5 - - - . - - - | "
    "E5 - G5 - A5 - C6 - | A5 - G5 - E5 - - - | D5 - E5 - D5 - C5 - | C5 - - - . - - -";
const char* kIsiBass =
    "C3 - - - - - - - | A2 - - - - - - - | F2 - - - - - - - | G2 - - - - - - - | "
    "C3 - - - - - - - | A2 - - - - - - - | F2 - - - G2 - - - | C3 - - - - - - -";
const char* kIsiChords =
    "C4+E4+G4 - - - - - - - | A3+C4+E4 - - - - - - - | F3+A3+C4 - - - - - - - | G3+B3+D4 - - - - - - - | "
    "C4+E4+G4 - - - - - - - | A3+C4+E4 - - - - - - - | F3+A3+C4 - - - G3+B3+D4 - - - | C4+E4+G4 - - - - - - -";
// Also 64 steps, or 16 s, but with two voices and no chords.
const char* kCreditMelody =
    "G4 - C5 - E5 - - - | D5 - C5 - A4 - - - | F4 - A4 - C5 - - - | B4 - - - G4 - - - | "
    "G4 - C5 - E5 - G5 - | F5 - E5 - D5 - - - | C5 - D5 - B4 - - - | C5 - - - - - - -";
const char* kCreditBass =
    "C3 - - - - - - - | A2 - - - - - - - | F2 - - - - - - - | G2 - - - - - - - | "
    "C3 - - - - - - - | F2 - - - - - - - | G2 - - - - - - - | C3 - - - - - - -";

// Each branch builds its parts in temporary files and normalizes only in the last sox call, so the
// parts keep their loudness relative to each other.
bool cue(Ctx& c, const std::string& name, const std::string& wav) {
    if (name == "kbenar") {
        // Two tones, each doubled an octave higher, played in sequence because the last call has
        // no -m: 0.10 s and then 0.35 s with a long fade.
        std::string a = c.tmp("c"), b = c.tmp("c");
        return synth(c, a, {"synth", "0.10", "sine", num(noteHz("E6")), "sine", "mix", num(noteHz("E7")), "fade", "q", "0.004", "0.10", "0.03"}) &&
               synth(c, b, {"synth", "0.35", "sine", num(noteHz("A6")), "sine", "mix", num(noteHz("A7")), "fade", "q", "0.004", "0.35", "0.30"}) &&
               sox(c, {a, b, wav, "gain", "-n", "-2"});
    }
    if (name == "ksalah") {
        std::string a = c.tmp("c");
        // a soft low "bwop", not a harsh buzz
        return synth(c, a, {"synth", "0.40", "triangle", "260:150", "lowpass", "700", "fade", "q", "0.01", "0.40", "0.18"}) &&
               sox(c, {a, wav, "gain", "-n", "-5"});
    }
    if (name == "soundA") {
        std::vector<std::string> parts;
        const char* notes[] = {"C6", "E6", "G6", "C7"};
        for (int i = 0; i < 4; ++i) {
            std::string f = c.tmp("c");
            // Three quick notes and a held one: 3 * 0.08 + 0.45 = 0.69 s.
            double d = i == 3 ? 0.45 : 0.08;
            if (!synth(c, f, {"synth", num(d), "pluck", num(noteHz(notes[i])), "fade", "q", "0.003", num(d), num(d * 0.7)}))
                return false;
            parts.push_back(f);
        }
        std::string m = c.tmp("c");
        return concat(c, parts, m) && sox(c, {m, wav, "gain", "-n", "-2"});
    }
    if (name == "soundlampu") {
        std::string a = c.tmp("c");
        return synth(c, a, {"synth", "0.8", "sine", num(noteHz("G6")), "sine", "mix", num(noteHz("D7")), "fade", "q", "0.003", "0.8", "0.7"}) &&
               sox(c, {a, wav, "gain", "-n", "-3"});
    }
    if (name == "iwe") {
        std::string a = c.tmp("c");
        return synth(c, a, {"synth", "0.35", "sine", "300:1100", "tremolo", "18", "40", "fade", "q", "0.005", "0.35", "0.12"}) &&
               sox(c, {a, wav, "gain", "-n", "-2"});
    }
    if (name == "wut") {
        // The 0.3 s fade-in and 0.4 s fade-out fill the whole 0.7 s, so the noise swells and falls
        // without a steady part.
        std::string a = c.tmp("c");
        return synth(c, a, {"synth", "0.7", "brownnoise", "highpass", "250", "fade", "h", "0.3", "0.7", "0.4"}) &&
               sox(c, {a, wav, "gain", "-n", "-3"});
    }
    if (name == "cat") {
        // Two glides forming one sound: the second starts at 820 Hz, where the first ends, and
        // neither fades at the joint. The filters and tremolo run over the joined file, so they
        // carry on across it.
        std::string a = c.tmp("c"), b = c.tmp("c"), m = c.tmp("c");
        return synth(c, a, {"synth", "0.25", "sawtooth", "520:820", "fade", "q", "0.03", "0.25", "0"}) &&
               synth(c, b, {"synth", "0.45", "sawtooth", "820:440", "fade", "q", "0", "0.45", "0.25"}) &&
               concat(c, {a, b}, m) &&
               sox(c, {m, wav, "lowpass", "2200", "bandpass", "950", "1.2q", "tremolo", "7", "25", "gain", "-n", "-2"});
    }
    if (name == "berhasil") {
        std::vector<std::string> parts;
        const char* notes[] = {"C5", "E5", "G5", "C6"};
        for (int i = 0; i < 4; ++i) {
            std::string f = c.tmp("c");
            double d = i == 3 ? 0.9 : 0.15;
            if (!synth(c, f, {"synth", num(d), "pluck", num(noteHz(notes[i])), "fade", "q", "0.003", num(d), num(i == 3 ? 0.6 : 0.05)}))
                return false;
            parts.push_back(f);
        }
        // The chord is delayed by 0.45 s, the length of the three short notes (3 * 0.15), so it
        // enters with the last note and both end at 1.35 s.
        std::string mel = c.tmp("c"), chord = c.tmp("c");
        return concat(c, parts, mel) &&
               synth(c, chord, {"synth", "0.9", "triangle", num(noteHz("C4")), "triangle", "mix", num(noteHz("E4")), "triangle",
                                "mix", num(noteHz("G4")), "fade", "q", "0.01", "0.9", "0.6", "vol", "0.5", "pad", "0.45", "0"}) &&
               sox(c, {"-m", mel, chord, wav, "gain", "-n", "-2"});
    }
    c.err = "unknown cue " + name;
    return false;
}

}  // namespace

// workDir must belong to this call alone: it is created here and deleted with all its contents at
// the end, on failure too, so outPath must lie outside it. On success err is left untouched.
bool makeSound(const Item& it, const std::string& outPath, const std::string& workDir, std::string& err) {
    Ctx c;
    c.work = workDir;
    c.base = it.param;
    std::error_code ec;
    fs::create_directories(workDir, ec);
    // The match is case-sensitive. For other extensions sox writes outPath itself and takes the
    // format from its name.
    bool mp3 = outPath.size() > 4 && outPath.compare(outPath.size() - 4, 4, ".mp3") == 0;
    std::string wav = c.tmp("raw");
    bool ok = false;
    const std::string& n = it.param;
    if (it.kind == "speech") {
        if (n == "vonabi") ok = speech(c, "Tembara! Ayo mengeja nama nabi!", 135, 65, 4.0, wav);
        else if (n == "bismillah") ok = speech(c, "Bismillahirrahmanirrahim", 130, 55, 4.8, wav);
        else if (n == "cobalagi") ok = speech(c, "Coba lagi!", 130, 65, 2.5, wav);
        else c.err = "unknown speech " + n;
    } else if (it.kind == "music") {
        using V = std::tuple<std::string, std::string, double, double>;
        // Each V holds tune, wave, volume and release. The seconds after the voices must equal
        // steps * kStep: a smaller value cuts the loop short, while a larger one adds nothing,
        // since trim does not pad.
        if (n == "nabii")
            ok = music(c, {V{kNabiiMelody, "pluck", 0.9, 0.2}, V{kNabiiBass, "sine", 0.6, 0.3},
                           V{kNabiiChords, "triangle", 0.18, 0.4}},
                       12.0, wav);
        else if (n == "isi")
            ok = music(c, {V{kIsiMelody, "pluck", 0.8, 0.3}, V{kIsiBass, "sine", 0.55, 0.5},
                           V{kIsiChords, "triangle", 0.15, 0.8}},
                       16.0, wav);
        else if (n == "credit")
            ok = music(c, {V{kCreditMelody, "triangle", 0.6, 0.35}, V{kCreditBass, "sine", 0.55, 0.6}}, 16.0, wav);
        else
            c.err = "unknown music " + n;
    } else if (it.kind == "cue") {
        ok = cue(c, n, wav);
    } else {
        c.err = "unknown sound kind " + it.kind;
    }
    // Every sound starts and ends at silence, with soft 12 ms fades: no pop
    // when a cue starts or stops, and a loop's end meets its start.
    std::string done = mp3 ? c.tmp("done") : outPath;
    // Each later step runs only while ok holds, so c.err still describes the first failure when it
    // is copied out below.
    if (ok) ok = sox(c, {wav, done, "fade", "h", "0.012", "0", "0.012"});
    if (ok && mp3) ok = lame(c, done, outPath);
    fs::remove_all(workDir, ec);
    if (!ok) err = it.file + ": " + c.err;
    return ok;
}

}  // namespace ag
