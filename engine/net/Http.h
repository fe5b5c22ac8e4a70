#pragma once
// HTTP GET on a worker thread (libcurl). Completions are queued and run on the
// event thread when the engine pumps them once a frame.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace tb {

struct HttpResponse {
    bool ok = false;      // transport succeeded and status is 2xx
    bool isError = true;  // network error (no answer, timeout, too large, TLS)
    long status = 0;
    std::string body;
    std::string error;
    // download(): where the file was stored (set when it was stored).
    std::string fullPath;       // folder + file name
    std::string filename;       // file name only
    std::string baseDirectory;  // folder, ends with '/'
};

struct HttpOptions {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    std::size_t maxBodyBytes = 4 * 1024 * 1024;
    long maxRedirects = 5;
    // download() with checkImage: a picture that claims more pixels than
    // this is refused before it is decoded (a small file can unpack to
    // gigabytes).
    long long maxImagePixels = 4096LL * 4096LL;
};

// Width and height from a PNG, GIF, JPEG or BMP header; false when the bytes
// are none of these or the header is cut short.
bool imageHeaderSize(const std::string& bytes, long long& width, long long& height);

// The check a downloaded picture passes before it is stored: "" when it is
// fine, otherwise why not ("too large" when it claims more than maxPixels,
// "not an image" when it does not decode).
std::string pictureProblem(const std::string& bytes, long long maxPixels);

class Http {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    Http();
    ~Http();
    // Queue a GET; the callback runs later on the event thread. Returns a
    // request id (never 0).
    int get(const std::string& url, Callback cb, HttpOptions opt = {});
    // Fetch into a file: with checkImage the body must decode as a picture
    // before it is stored, then it is written atomically. The callback gets
    // ok=false on any failure, and then no file is left at destPath.
    int download(const std::string& url, const std::string& destPath, Callback cb, HttpOptions opt = {},
                 bool checkImage = true);
    // Drop the callback of a request (its work still finishes).
    void cancel(int id);
    // Run the completions that have arrived (event thread only).
    int pump();
    // Wait until every queued request completed (tests, headless driver).
    void waitIdle(int timeoutMs = 60000);
    int pending() const;

private:
    struct Job;
    int enqueue(std::shared_ptr<Job> job);
    void worker();
    void run(Job& job);
    mutable std::mutex m_;
    std::condition_variable cv_, idle_;
    std::deque<std::shared_ptr<Job>> jobs_, done_;
    int inFlight_ = 0;
    int next_ = 1;
    bool stop_ = false;
    std::atomic<bool> abort_{false};  // the destructor cuts a transfer short
    std::shared_ptr<Job> current_;  // the job on the worker
    std::thread thread_;
};

}  // namespace tb
