/*
 * Runs the real game as a child process and drives it with lines of text over two pipes. Each
 * command goes to the child's stdin, and send() reads its stdout until a line beginning with "@"
 * answers; other lines on the way are kept as the game's own output for takeLines(). Taps, keys,
 * time steps and state queries are all built on send(), so they work only while the child runs and
 * its input is open. wait() closes that input and collects the exit status, and the destructor
 * ends a child that is still there and removes its temporary folder.
 */
#include "e2e/game_process.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tb::e2e {

namespace {

// getenv gives null for a variable that is not set, which becomes an empty text here.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// A sanitized debug build answers a long advance slowly; this only guards
// against a game that hangs.
constexpr int kReplyTimeoutMs = 240000;

// Searches with the space in front, so "temp" is not found inside a longer name. In "@ scene=a
// skoring=30 temp=-" skoring gives 30, while temp, written as "-", gives no value, just like a
// name that is absent. Any other value has to start with a number, or stoi throws.
std::optional<int> field(const std::string& reply, const std::string& name) {
    auto at = reply.find(" " + name + "=");
    if (at == std::string::npos) return std::nullopt;
    std::string v = reply.substr(at + name.size() + 2);
    v = v.substr(0, v.find(' '));
    if (v.empty() || v == "-") return std::nullopt;
    return std::stoi(v);
}

}  // namespace

GameProcess::GameProcess(long long epoch) {
    const std::string bin = env("TB_BINARY"), assets = env("TB_ASSETS");
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/tb-e2e-XXXXXX";
    if (!mkdtemp(tmpl)) {
        ADD_FAILURE() << "no temporary folder";
        return;
    }
    // The slash at the end is needed: analytics() appends the file name directly, and the
    // destructor counts on it when it finds the parent folder.
    docs_ = std::string(tmpl) + "/docs/";
    errFile_ = std::string(tmpl) + "/stderr.txt";
    std::filesystem::create_directories(docs_);

    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
        ADD_FAILURE() << "no pipes";
        return;
    }
    const std::string epochText = std::to_string(epoch);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        int err = open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err >= 0) dup2(err, 2);
        // The copies at 0 and 1 remain. If the child kept its own copy of the writing end of its
        // input, it would never see that input end.
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
        execl(bin.c_str(), bin.c_str(), "--headless", "--docs", docs_.c_str(), "--epoch", epochText.c_str(),
              "--assets", assets.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and buffered output copied
        // from the test process, which would otherwise run or print twice.
        _exit(127);
    }
    // The parent drops the child's ends. If it kept fromChild[1] open, reading would never report
    // the end of output after the game is gone.
    close(toChild[0]);
    close(fromChild[1]);
    if (pid_ < 0) {
        close(toChild[1]);
        close(fromChild[0]);
        ADD_FAILURE() << "cannot start " << bin;
        return;
    }
    in_ = toChild[1];
    out_ = fromChild[0];
    // A game that is gone must not end the test run with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
}

GameProcess::~GameProcess() {
    if (pid_ > 0 && !exited_) {
        if (in_ >= 0) close(in_);
        in_ = -1;
        // Give it a moment to see the end of its input, then make sure.
        for (int i = 0; i < 200 && !exited_; ++i) {
            // A successful waitpid also reaps the child, so it must not be waited for again. 200
            // rounds of 10 ms give it about two seconds.
            if (waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
            else usleep(10000);
        }
        if (!exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status_, 0);
            exited_ = true;
        }
    }
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    if (!docs_.empty()) {
        std::error_code ec;
        // The first parent_path only strips the final slash: "/tmp/x/docs/" becomes "/tmp/x/docs",
        // and the second gives "/tmp/x", which also holds stderr.txt.
        std::filesystem::remove_all(std::filesystem::path(docs_).parent_path().parent_path(), ec);
    }
}

// Hands out one line without its newline and keeps the rest in buf_ for the next call, as one read
// may bring several lines or half of one. The time limit covers the whole call, not each read.
bool GameProcess::readLine(std::string& line, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        auto nl = buf_.find('\n');
        if (nl != std::string::npos) {
            line = buf_.substr(0, nl);
            buf_.erase(0, nl + 1);
            return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || out_ < 0) return false;
        pollfd p{out_, POLLIN, 0};
        int r = poll(&p, 1, static_cast<int>(left.count()));
        // A signal interrupted the wait; the loop starts over with whatever time is left.
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        char chunk[4096];
        ssize_t n = read(out_, chunk, sizeof chunk);
        if (n <= 0) return false;  // the game closed its stdout
        buf_.append(chunk, static_cast<std::size_t>(n));
    }
}

std::string GameProcess::send(const std::string& command) {
    if (in_ < 0 || exited_) return "";
    std::string out = command + "\n";
    if (write(in_, out.data(), out.size()) != static_cast<ssize_t>(out.size())) return "";
    std::string line;
    while (readLine(line, kReplyTimeoutMs)) {
        if (line.rfind("@", 0) == 0) return line;
        all_.push_back(line);
    }
    ADD_FAILURE() << "no reply to \"" << command << "\"; stderr:\n" << errors();
    return "";
}

void GameProcess::advance(double ms) {
    std::ostringstream c;
    c << "advance " << ms;
    EXPECT_EQ(send(c.str()), "@ ok") << c.str();
}

void GameProcess::tap(double x, double y) {
    std::ostringstream c;
    c << "tap " << x << " " << y;
    EXPECT_EQ(send(c.str()), "@ ok") << c.str();
}

void GameProcess::key(const std::string& name, const std::string& phase) {
    EXPECT_EQ(send("key " + name + " " + phase), "@ ok");
}

GameState GameProcess::state() {
    std::string r = send("state");
    GameState s;
    if (r.rfind("@ scene=", 0) != 0) {
        ADD_FAILURE() << "state replied \"" << r << "\"";
        return s;
    }
    // "@ scene=" is 8 characters long, so the name runs from there to the next space: "@
    // scene=menu skoring=5" gives "menu".
    s.scene = r.substr(8, r.find(' ', 8) - 8);
    s.skoring = field(r, "skoring");
    s.mundur = field(r, "mundur");
    s.temp = field(r, "temp");
    return s;
}

// Asks for the scene before every frame of 1/60 s, so a scene already showing returns 0. The time
// is also returned when the limit is hit, and may pass it by part of a frame: a limit of 40 gives
// about 50. The caller has to compare.
double GameProcess::advanceUntilScene(const std::string& scene, double limitMs) {
    const double frame = 1000.0 / 60;
    double spent = 0;
    while (state().scene != scene && spent < limitMs && !exited_) {
        advance(frame);
        spent += frame;
    }
    return spent;
}

// Gives only the lines that came since the last call; all_ itself keeps everything.
std::vector<std::string> GameProcess::takeLines() {
    std::vector<std::string> out(all_.begin() + static_cast<long>(taken_), all_.end());
    taken_ = all_.size();
    return out;
}

int GameProcess::wait() {
    if (pid_ <= 0) return -1;
    if (!exited_) {
        // The end of its input tells the game to finish. Its output is then read to the end before
        // waitpid, since a child blocked on a full pipe would never exit.
        if (in_ >= 0) close(in_);
        in_ = -1;
        // Whatever it still prints belongs to the run.
        std::string line;
        while (readLine(line, kReplyTimeoutMs)) all_.push_back(line);
        waitpid(pid_, &status_, 0);
        exited_ = true;
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

std::vector<nlohmann::json> GameProcess::analytics() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(docs_ + "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) {
            ADD_FAILURE() << "not a JSON line in analytics.jsonl: " << line;
            continue;
        }
        EXPECT_TRUE(j.contains("t") && j["t"].is_number_integer()) << line;
        // The time differs from run to run, so it is checked and then taken out; what is left can
        // be compared with analyticsEvent().
        j.erase("t");
        out.push_back(j);
    }
    return out;
}

std::string GameProcess::errors() const {
    std::ifstream in(errFile_);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

nlohmann::json analyticsEvent(const std::string& name, const nlohmann::json& params) {
    return nlohmann::json{{"event", name}, {"params", params}};
}

// Gives the colour as 0xRRGGBB, so pure red is 0xFF0000. -1, which no colour can be, stands for an
// unreadable picture or a point outside it.
long pixelAt(const std::string& png, int x, int y) {
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(raw);
    if (!s) return -1;
    long out = -1;
    if (x >= 0 && y >= 0 && x < s->w && y < s->h) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        Uint32 v;
        // Copied bytewise, because the row is a byte pointer and reading it as a Uint32 directly
        // would depend on alignment.
        std::memcpy(&v, row + x * 4, 4);
        out = static_cast<long>(v & 0xFFFFFF);
    }
    SDL_FreeSurface(s);
    return out;
}

}  // namespace tb::e2e
