#include "engine/system/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "engine/core/Console.h"

namespace tb {

namespace {

FileRead failed(std::string why) {
    FileRead r;
    r.status = FileRead::Status::Failed;
    r.error = std::move(why);
    return r;
}

const char* kindOf(mode_t m) {
    if (S_ISDIR(m)) return "a folder, not a regular file";
    if (S_ISFIFO(m)) return "a named pipe, not a regular file";
    if (S_ISSOCK(m)) return "a socket, not a regular file";
    if (S_ISCHR(m) || S_ISBLK(m)) return "a device, not a regular file";
    return "not a regular file";
}

}  // namespace

FileRead readRegularFile(const std::string& path, std::size_t maxBytes) {
    if (path.empty()) return {};
    // Look before opening: opening a pipe waits for a writer, and opening a
    // device may do something. What is opened is checked again, in case the
    // name changed hands in between; O_NONBLOCK keeps that open from waiting.
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return {};
        return failed(std::strerror(errno));
    }
    if (!S_ISREG(st.st_mode)) return failed(kindOf(st.st_mode));
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return {};
        return failed(std::strerror(errno));
    }
    FileRead r;
    if (::fstat(fd, &st) != 0) {
        r = failed(std::strerror(errno));
    } else if (!S_ISREG(st.st_mode)) {
        r = failed(kindOf(st.st_mode));
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        r = failed("larger than " + std::to_string(maxBytes) + " bytes");
    } else {
        r.status = FileRead::Status::Ok;
        r.bytes.reserve(static_cast<std::size_t>(st.st_size));
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR) continue;
                r = failed(std::strerror(errno));
                break;
            }
            if (n == 0) break;
            // The file may grow while it is read: the bound holds all the same.
            if (static_cast<std::size_t>(n) > maxBytes - r.bytes.size()) {
                r = failed("larger than " + std::to_string(maxBytes) + " bytes");
                break;
            }
            r.bytes.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return r;
}

std::optional<std::string> readTextFile(const std::string& path) {
    FileRead r = readRegularFile(path);
    if (!r.ok()) return std::nullopt;
    return std::move(r.bytes);
}

namespace {

bool writeAll(int fd, const std::string& s) {
    const char* p = s.data();
    std::size_t left = s.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// A new file beside `path` under a name of its own, created with `mode` so
// that the umask applies to it as to any new file. Returns the descriptor
// (-1 on failure, errno set) and fills `name`.
int createBeside(const std::string& path, mode_t mode, std::string& name) {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 rng{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kChars) - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path + ".tmp-";
        for (int i = 0; i < 6; ++i) name += kChars[pick(rng)];
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

bool writeTextFileAtomic(const std::string& path, const std::string& content, NewFileMode mode) {
    if (path.empty()) return false;
    std::size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    // The new content goes into a file beside the old one, and only a
    // complete, synced file takes its name: a crash leaves the old or the new
    // file, never a torn one.
    std::string name;
    const int fd = createBeside(path, mode == NewFileMode::Document ? 0666 : 0600, name);
    if (fd < 0) {
        Console::diag("cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    // A file that is replaced keeps its mode; a new one keeps the mode it
    // was created with.
    struct stat old{};
    bool ok = writeAll(fd, content);
    if (ok && ::stat(path.c_str(), &old) == 0) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(name.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(name.c_str());
        Console::diag("cannot write " + path + ": " + std::strerror(err));
        return false;
    }
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool fileExists(const std::string& path) {
    struct stat st{};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

}  // namespace tb
