#include "engine/net/Http.h"

#include <SDL.h>
#include <SDL_image.h>
#include <curl/curl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>

#include "engine/core/Console.h"
#include "engine/system/Files.h"

namespace tb {

struct Http::Job {
    int id = 0;
    std::string url;
    std::string dest;  // download(): the file to store the body in
    bool download = false;
    bool checkImage = false;
    HttpOptions opt;
    Callback cb;
    bool cancelled = false;  // guarded by Http::m_
    // Read by the transfer: a cancelled request stops at once, so that it
    // does not hold the one worker up.
    std::atomic<bool> stop{false};
    HttpResponse res;
};

namespace {

std::once_flag curlOnce;

struct Transfer {
    std::string* body;
    std::size_t cap;
    bool tooLarge = false;
    const std::atomic<bool>* abort;
    const std::atomic<bool>* cancel = nullptr;
};

std::size_t onData(char* data, std::size_t size, std::size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t len = size * n;
    if (t->body->size() + len > t->cap) {
        t->tooLarge = true;
        return 0;  // abort the transfer
    }
    t->body->append(data, len);
    return len;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return (t->abort->load() || (t->cancel && t->cancel->load())) ? 1 : 0;
}

// Header fields, big- and little-endian.
unsigned be16(const std::string& b, std::size_t i) {
    return (static_cast<unsigned char>(b[i]) << 8) | static_cast<unsigned char>(b[i + 1]);
}
unsigned long be32(const std::string& b, std::size_t i) {
    return (static_cast<unsigned long>(be16(b, i)) << 16) | be16(b, i + 2);
}
unsigned le16(const std::string& b, std::size_t i) {
    return static_cast<unsigned char>(b[i]) | (static_cast<unsigned char>(b[i + 1]) << 8);
}
std::int32_t le32(const std::string& b, std::size_t i) {
    return static_cast<std::int32_t>(le16(b, i) | (static_cast<std::uint32_t>(le16(b, i + 2)) << 16));
}

// Whether the bytes decode as a picture.
bool decodesAsImage(const std::string& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return false;
    SDL_Surface* s = IMG_Load_RW(rw, 1);
    if (!s) return false;
    SDL_FreeSurface(s);
    return true;
}

}  // namespace

bool imageHeaderSize(const std::string& b, long long& w, long long& h) {
    if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && b.compare(12, 4, "IHDR") == 0) {
        w = be32(b, 16);
        h = be32(b, 20);
        return true;
    }
    if (b.size() >= 10 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0)) {
        w = le16(b, 6);
        h = le16(b, 8);
        return true;
    }
    if (b.size() >= 26 && b.compare(0, 2, "BM") == 0) {
        w = std::llabs(le32(b, 18));
        h = std::llabs(le32(b, 22));  // negative: stored top down
        return true;
    }
    if (b.size() >= 4 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8) {
        // JPEG: walk the segments to the first frame header.
        std::size_t i = 2;
        while (i + 4 <= b.size()) {
            if (static_cast<unsigned char>(b[i]) != 0xFF) return false;
            unsigned char m = static_cast<unsigned char>(b[i + 1]);
            if (m == 0xFF) {  // fill byte
                ++i;
                continue;
            }
            if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {  // no length
                i += 2;
                continue;
            }
            unsigned len = be16(b, i + 2);
            bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
            if (frame) {
                if (i + 9 > b.size()) return false;
                h = be16(b, i + 5);
                w = be16(b, i + 7);
                return true;
            }
            if (len < 2) return false;
            i += 2 + len;
        }
        return false;
    }
    return false;
}

std::string pictureProblem(const std::string& bytes, long long maxPixels) {
    long long w = 0, h = 0;
    if (imageHeaderSize(bytes, w, h) && w * h > maxPixels) return "too large";
    if (!decodesAsImage(bytes)) return "not an image";
    return "";
}

Http::Http() {
    std::call_once(curlOnce, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // The worker checks pictures; the decoder is set up here, once, on
        // the event thread, rather than lazily on whichever thread is first.
        IMG_Init(IMG_INIT_PNG);
    });
    thread_ = std::thread([this] { worker(); });
}

Http::~Http() {
    {
        std::lock_guard<std::mutex> lk(m_);
        stop_ = true;
        jobs_.clear();
    }
    abort_ = true;
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
}

int Http::get(const std::string& url, Callback cb, HttpOptions opt) {
    auto job = std::make_shared<Job>();
    job->url = url;
    job->cb = std::move(cb);
    job->opt = opt;
    return enqueue(std::move(job));
}

int Http::download(const std::string& url, const std::string& destPath, Callback cb, HttpOptions opt,
                   bool checkImage) {
    auto job = std::make_shared<Job>();
    job->url = url;
    job->dest = destPath;
    job->download = true;
    job->checkImage = checkImage;
    job->cb = std::move(cb);
    job->opt = opt;
    return enqueue(std::move(job));
}

// Gives the job its id and hands it to the worker.
int Http::enqueue(std::shared_ptr<Job> job) {
    std::lock_guard<std::mutex> lk(m_);
    job->id = next_++;
    jobs_.push_back(job);
    ++inFlight_;
    cv_.notify_one();
    return job->id;
}

void Http::cancel(int id) {
    std::lock_guard<std::mutex> lk(m_);
    for (auto* q : {&jobs_, &done_})
        for (auto& j : *q)
            if (j->id == id) {
                j->cancelled = true;
                j->stop = true;
            }
    if (current_ && current_->id == id) {
        current_->cancelled = true;
        current_->stop = true;
    }
}

int Http::pump() {
    // One at a time from the queue, so that a callback that cancels a later
    // request still stops it.
    std::size_t count;
    {
        std::lock_guard<std::mutex> lk(m_);
        count = done_.size();
    }
    int ran = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<Job> j;
        {
            std::lock_guard<std::mutex> lk(m_);
            if (done_.empty()) break;
            j = done_.front();
            done_.pop_front();
            if (j->cancelled || !j->cb) continue;
        }
        j->cb(j->res);
        ++ran;
    }
    return ran;
}

void Http::waitIdle(int timeoutMs) {
    std::unique_lock<std::mutex> lk(m_);
    idle_.wait_for(lk, std::chrono::milliseconds(timeoutMs), [this] { return inFlight_ == 0; });
}

int Http::pending() const {
    std::lock_guard<std::mutex> lk(m_);
    return inFlight_ + static_cast<int>(done_.size());
}

void Http::worker() {
    // SDL keeps per-thread state (its error text) for a thread that is not
    // its own; hand it back when the worker ends.
    struct TlsCleanup {
        ~TlsCleanup() { SDL_TLSCleanup(); }
    } tls;
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lk(m_);
            cv_.wait(lk, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            job = jobs_.front();
            jobs_.pop_front();
            current_ = job;
        }
        if (!job->stop) run(*job);
        {
            std::lock_guard<std::mutex> lk(m_);
            current_.reset();
            done_.push_back(job);
            --inFlight_;
        }
        idle_.notify_all();
    }
}

void Http::run(Job& job) {
    HttpResponse& res = job.res;
    CURL* c = curl_easy_init();
    if (!c) {
        res.error = "no HTTP client";
        return;
    }
    Transfer t{&res.body, job.opt.maxBodyBytes, false, &abort_, &job.stop};
    curl_easy_setopt(c, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, job.opt.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, job.opt.maxRedirects);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, job.opt.connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, job.opt.totalTimeoutMs);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.opt.maxBodyBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);

    CURLcode rc = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &res.status);
    curl_easy_cleanup(c);

    if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        res.isError = true;
        res.ok = false;
        res.error = "too large";
        res.body.clear();
    } else if (rc != CURLE_OK) {
        res.isError = true;
        res.ok = false;
        res.error = curl_easy_strerror(rc);
        res.body.clear();
    } else {
        res.isError = false;
        res.ok = res.status >= 200 && res.status < 300;
        if (!res.ok) res.error = "status " + std::to_string(res.status);
    }
    if (!job.download) return;

    // A download keeps nothing it could not use: a failed fetch or a body
    // that is not a picture leaves no file behind.
    if (res.ok && job.checkImage) {
        std::string problem = pictureProblem(res.body, job.opt.maxImagePixels);
        if (!problem.empty()) {
            res.ok = false;
            res.error = problem;
        }
    }
    if (res.ok && !writeTextFileAtomic(job.dest, res.body)) {
        res.ok = false;
        res.error = "cannot store " + job.dest;
    }
    if (!res.ok) {
        ::unlink(job.dest.c_str());
        return;
    }
    std::size_t slash = job.dest.rfind('/');
    res.fullPath = job.dest;
    res.filename = slash == std::string::npos ? job.dest : job.dest.substr(slash + 1);
    res.baseDirectory = slash == std::string::npos ? std::string() : job.dest.substr(0, slash + 1);
}

}  // namespace tb
