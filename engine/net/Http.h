#pragma once
// HTTP GET on a worker thread (libcurl). Up to kMaxTransfers requests run side
// by side; the rest wait their turn in the order they were made. Completions
// are queued in the order the transfers finish and run on the event thread
// when the engine pumps them once a frame.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
// are none of these or the header is cut short. For a GIF this is the size
// of its screen, which its first frame need not keep to.
bool imageHeaderSize(const std::string& bytes, long long& width, long long& height);

// The check a downloaded picture passes before it is stored: "" when it is
// fine, otherwise why not ("too large" when it claims more than maxPixels,
// "not an image" otherwise). Fine is a PNG, GIF, JPEG or BMP whose header
// gives a size within maxPixels, that no other decoder would take for its
// own, and that decodes as that type. Every other format is refused, because
// its size is only known once it has been decoded.
std::string pictureProblem(const std::string& bytes, long long maxPixels);

class Http {
public:
    // Transfers that run at once; later requests wait for a free place.
    static constexpr int kMaxTransfers = 8;

    using Callback = std::function<void(const HttpResponse&)>;
    Http();
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;
    // Queue a GET; the callback runs later on the event thread. Returns a
    // request id (never 0).
    int get(const std::string& url, Callback cb, HttpOptions opt = {});
    // Fetch into a file: with checkImage the body must pass pictureProblem
    // before it is stored, then it is written atomically. The callback gets
    // ok=false on any failure, and then no file is left at destPath.
    int download(const std::string& url, const std::string& destPath, Callback cb, HttpOptions opt = {},
                 bool checkImage = true);
    // Drop the callback of a request and stop its transfer.
    void cancel(int id);
    // Run the completions that have arrived (event thread only).
    int pump();
    // Wait until every queued request completed (tests, headless driver).
    void waitIdle(int timeoutMs = 60000);
    int pending() const;

private:
    struct Job;
    int enqueue(std::shared_ptr<Job> job);
    void work();  // the worker thread
    void finished(const std::shared_ptr<Job>& job);
    mutable std::mutex m_;
    std::condition_variable idle_;
    std::deque<std::shared_ptr<Job>> jobs_, done_;  // waiting to start; finished
    std::vector<std::shared_ptr<Job>> running_;     // with a transfer
    int inFlight_ = 0;  // queued or running
    int next_ = 1;
    bool stop_ = false;
    bool cancels_ = false;   // a running transfer was cancelled
    void* multi_ = nullptr;  // the worker's libcurl multi handle (CURLM*)
    std::thread thread_;
};

}  // namespace tb
