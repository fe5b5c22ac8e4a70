#pragma once
// The real game binary as a child process, driven through its headless
// driver: one command a line on its stdin, one "@" reply a command on its
// stdout, and the game's own console lines in between.
#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tb::e2e {

// The "state" reply, split into its fields ("-" stays unset).
struct GameState {
    std::string scene;
    std::optional<int> skoring, mundur, temp;
};

class GameProcess {
public:
    // Starts `$TB_BINARY --headless --docs <fresh folder> --epoch <epoch>
    // --assets $TB_ASSETS`.
    explicit GameProcess(long long epoch = 1700000000);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // Sends one command and returns its reply ("@ ..."); the console lines
    // printed before the reply are kept. "" when the game is gone or took
    // too long to answer.
    std::string send(const std::string& command);
    // Commands that must answer "@ ok" (a failed expectation otherwise).
    void advance(double ms);
    void tap(double x, double y);
    void key(const std::string& name, const std::string& phase);
    GameState state();
    // Advances in single frames until the scene is on screen, at most
    // limitMs; the virtual time spent.
    double advanceUntilScene(const std::string& scene, double limitMs);

    // Console lines since the last take (or since the start).
    std::vector<std::string> takeLines();
    const std::vector<std::string>& allLines() const { return all_; }
    // Closes stdin and waits for the exit status (-1 when killed or lost).
    int wait();
    bool exited() const { return exited_; }

    const std::string& docs() const { return docs_; }
    // The analytics events written so far, in order, without their times.
    std::vector<nlohmann::json> analytics() const;
    // Everything the game wrote on stderr so far.
    std::string errors() const;

private:
    bool readLine(std::string& line, int timeoutMs);
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string buf_;
    std::string docs_, errFile_;
    std::vector<std::string> all_;
    std::size_t taken_ = 0;
    bool exited_ = false;
    int status_ = -1;
};

// The game's analytics line as the tests compare it.
nlohmann::json analyticsEvent(const std::string& name, const nlohmann::json& params = nlohmann::json::object());

// A pixel of a PNG shot, 0xRRGGBB (-1 when it cannot be read).
long pixelAt(const std::string& png, int x, int y);

}  // namespace tb::e2e
