#pragma once
// What a user could leave where the game expects one of its files: a folder,
// a named pipe, a socket or a device; and the means to look at it afterwards,
// to hold a test that would hang, to set the umask, and to run a step as an
// account without root's right to read everything.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

namespace tb::testsupport {

enum class Special { Folder, Pipe, Socket, Device };

inline const char* describe(Special s) {
    switch (s) {
        case Special::Folder: return "a folder";
        case Special::Pipe: return "a named pipe";
        case Special::Socket: return "a socket";
        case Special::Device: return "a device (a link to /dev/zero)";
    }
    return "?";
}

inline constexpr Special kSpecials[] = {Special::Folder, Special::Pipe, Special::Socket, Special::Device};

// Makes it at path; false when it cannot.
inline bool makeSpecial(Special s, const std::string& path) {
    switch (s) {
        case Special::Folder: return ::mkdir(path.c_str(), 0755) == 0;
        case Special::Pipe: return ::mkfifo(path.c_str(), 0644) == 0;
        case Special::Device: return ::symlink("/dev/zero", path.c_str()) == 0;
        case Special::Socket: {
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            if (path.size() >= sizeof a.sun_path) return false;
            std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd < 0) return false;
            const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
            ::close(fd);  // the socket's name stays in the folder
            return ok;
        }
    }
    return false;
}

// What is at a path, seen without following a link: its kind, its inode and
// mode, what a link points to and what a regular file holds. Two equal
// snapshots mean the entry was neither replaced nor changed.
struct Snapshot {
    bool exists = false;
    ino_t inode = 0;
    mode_t mode = 0;
    std::string link, content;
    bool operator==(const Snapshot&) const = default;
};

inline Snapshot snapshot(const std::string& path) {
    Snapshot s;
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) return s;
    s.exists = true;
    s.inode = st.st_ino;
    s.mode = st.st_mode;
    if (S_ISLNK(st.st_mode)) {
        char buf[4096];
        const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
        if (n > 0) s.link.assign(buf, static_cast<std::size_t>(n));
    } else if (S_ISREG(st.st_mode)) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        s.content = ss.str();
    }
    return s;
}

inline mode_t permissionsOf(const std::string& path) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// Sets the umask for a scope.
struct UmaskScope {
    mode_t old;
    explicit UmaskScope(mode_t m) : old(::umask(m)) {}
    ~UmaskScope() { ::umask(old); }
};

// Ends the test process with a clear line if the scope takes longer than
// `seconds`: a test of something that used to block for ever fails instead
// of hanging the suite.
struct HangGuard {
    explicit HangGuard(unsigned seconds) {
        ::signal(SIGALRM, [](int) {
            static const char kMsg[] = "HangGuard: the step blocked; giving up\n";
            (void)!::write(2, kMsg, sizeof kMsg - 1);
            ::_exit(3);
        });
        ::alarm(seconds);
    }
    ~HangGuard() {
        ::alarm(0);
        ::signal(SIGALRM, SIG_DFL);
    }
};

// The outcome of a step run in a child process as an unprivileged account.
struct ChildRun {
    std::string skipped;  // why it could not run that way ("" when it ran)
    std::string report;   // what went wrong in the child ("" when all was well)
};

// Runs `body` in a child process. Under root the child first becomes the
// account 65534 (nobody), which reads only what its permissions allow; any
// other account runs it as itself. `unreadable` names a file the child must
// not be able to read: if it still can (kept capabilities, say), the run is
// skipped rather than passed. `body` returns "" when all its checks hold.
inline ChildRun runUnprivileged(const std::string& unreadable, const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return {"no pipe: " + std::string(std::strerror(errno)), ""};
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return {"no fork: " + std::string(std::strerror(errno)), ""};
    if (pid == 0) {
        ::close(fds[0]);
        auto say = [&](char tag, const std::string& text) {
            std::string msg = tag + text;
            (void)!::write(fds[1], msg.data(), msg.size());
            ::_exit(0);
        };
        if (::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                say('S', std::string("cannot become the account 65534: ") + std::strerror(errno));
        }
        const int probe = ::open(unreadable.c_str(), O_RDONLY | O_NONBLOCK);
        if (probe >= 0) {
            ::close(probe);
            say('S', "this account can read " + unreadable + " all the same");
        }
        say('R', body());
    }
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.empty())
        return {"", "the child ended abnormally (status " + std::to_string(status) + ")" + out};
    if (out[0] == 'S') return {out.substr(1), ""};
    return {"", out.substr(1)};
}

}  // namespace tb::testsupport
