#include "engine/net/Http.h"

#include <SDL.h>
#include <SDL_image.h>
#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/system/Files.h"

namespace tb {

namespace {

std::once_flag curlOnce;

// The body of one transfer, held to its cap.
struct Transfer {
    std::string* body = nullptr;
    std::size_t cap = 0;
    bool tooLarge = false;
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
unsigned char byteAt(const std::string& b, std::size_t i) { return static_cast<unsigned char>(b[i]); }

bool pngSize(const std::string& b, long long& w, long long& h) {
    if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0) return false;
    w = be32(b, 16);
    h = be32(b, 20);
    return true;
}

// The logical screen of a GIF.
bool gifScreenSize(const std::string& b, long long& w, long long& h) {
    if (b.size() < 10 || (b.compare(0, 6, "GIF87a") != 0 && b.compare(0, 6, "GIF89a") != 0)) return false;
    w = le16(b, 6);
    h = le16(b, 8);
    return true;
}

// The LZW codes of a GIF frame, read the way its decoder reads them: into the
// same buffer, refilled one sub-block at a time, stale bytes and all, and a
// sub-block cut short still leaves what there was of it.
class GifCodes {
public:
    GifCodes(const std::string& b, std::size_t at) : b_(b), at_(at) {}
    // The next code, or -1 once the data has run out.
    int next(int size) {
        if (curbit_ + size >= lastbit_) {
            if (done_) return -1;
            if (lastByte_ >= 2) {
                buf_[0] = buf_[lastByte_ - 2];
                buf_[1] = buf_[lastByte_ - 1];
            }
            const int count = block(&buf_[2]);
            if (count == 0) done_ = true;
            lastByte_ = 2 + count;
            curbit_ = (curbit_ - lastbit_) + 16;
            lastbit_ = (2 + count) * 8;
        }
        int code = 0;
        for (int i = curbit_, j = 0; j < size; ++i, ++j)
            if (i >= 0 && i / 8 < static_cast<int>(sizeof buf_)) code |= ((buf_[i / 8] >> (i % 8)) & 1) << j;
        curbit_ += size;
        return code;
    }

private:
    int block(unsigned char* dst) {
        if (at_ >= b_.size()) return 0;
        const std::size_t n = byteAt(b_, at_++);
        const std::size_t there = std::min(n, b_.size() - at_);
        std::copy_n(b_.data() + at_, there, dst);
        at_ += there;
        return there == n ? static_cast<int>(n) : 0;
    }

    const std::string& b_;
    std::size_t at_;
    unsigned char buf_[280] = {};
    int curbit_ = 0, lastbit_ = 0, lastByte_ = 0;
    bool done_ = false;
};

// The decoder follows a code's chain of earlier entries with nothing to stop
// it at the end of its stack, so a code that names an entry not made yet can
// send it round a loop through its own memory. Only codes that name a
// colour, an entry made already or the one being made are let through, and
// after a clear (where the decoder takes the next code as a colour, whatever
// it is) a colour.
bool gifCodesAreSound(const std::string& b, std::size_t at, unsigned minSize) {
    constexpr int kTable = 4096;
    GifCodes codes(b, at);
    const int clear = 1 << minSize, end = clear + 1;
    int size = 0, next = 0, growAt = 0;
    auto restart = [&] {
        size = static_cast<int>(minSize) + 1;
        next = clear + 2;
        growAt = 2 * clear;
    };
    restart();
    int c;
    do c = codes.next(size);
    while (c == clear);
    for (;;) {
        if (c < 0) return true;
        if (c >= clear + 2) return false;  // the first code is a colour
        for (;;) {
            c = codes.next(size);
            if (c < 0 || c == end) return true;
            if (c == clear) break;
            if (c > next) return false;
            if (next < kTable && ++next >= growAt && growAt < kTable) {
                growAt *= 2;
                ++size;
            }
        }
        restart();
        c = codes.next(size);
    }
}

// A GIF's first frame, the one picture its decoder makes, at the size the
// frame gives itself: past the screen and its colour table, then past the
// extension blocks. Anything else before the frame is refused. So is a
// first frame that the decoder would pass over for the next one (an empty
// one, or one whose code size is past 12 bits), since only this frame is
// measured, one whose code size is not the 2 to 8 bits a GIF may have (the
// decoder corrupts its memory on a code size of 0), and one whose codes are
// not sound.
bool gifFrameSize(const std::string& b, long long& w, long long& h) {
    if (!gifScreenSize(b, w, h) || b.size() < 13) return false;
    std::size_t i = 13;
    const unsigned flags = byteAt(b, 10);
    if (flags & 0x80) i += std::size_t{3} << ((flags & 7) + 1);  // the colour table
    while (i < b.size()) {
        const unsigned char c = byteAt(b, i);
        if (c == 0x2C) {  // the frame: place, size, flags, its own colours, code size
            if (i + 10 > b.size()) return false;
            w = le16(b, i + 5);
            h = le16(b, i + 7);
            const unsigned frameFlags = byteAt(b, i + 9);
            std::size_t codeSize = i + 10;
            if (frameFlags & 0x80) codeSize += std::size_t{3} << ((frameFlags & 7) + 1);
            return w > 0 && h > 0 && codeSize < b.size() && byteAt(b, codeSize) >= 2 && byteAt(b, codeSize) <= 8 &&
                   gifCodesAreSound(b, codeSize + 1, byteAt(b, codeSize));
        }
        if (c != 0x21) return false;  // the end, or bytes that are no block
        i += 2;  // introducer and label, then sub-blocks to an empty one
        for (;;) {
            if (i >= b.size()) return false;
            const std::size_t n = byteAt(b, i);
            i += 1 + n;
            if (n == 0) break;
        }
    }
    return false;
}

// The most a GIF claims: its screen or its first frame.
bool gifSize(const std::string& b, long long& w, long long& h) {
    long long sw = 0, sh = 0, fw = 0, fh = 0;
    if (!gifScreenSize(b, sw, sh) || !gifFrameSize(b, fw, fh)) return false;
    w = std::max(sw, fw);
    h = std::max(sh, fh);
    return true;
}

bool bmpSize(const std::string& b, long long& w, long long& h) {
    if (b.size() < 22 || b.compare(0, 2, "BM") != 0) return false;
    if (le32(b, 14) == 12) {  // the old core header: 16-bit fields
        w = le16(b, 18);
        h = le16(b, 20);
        return true;
    }
    if (b.size() < 26) return false;
    w = std::llabs(le32(b, 18));
    h = std::llabs(le32(b, 22));  // negative: stored top down
    return true;
}

bool jpegSize(const std::string& b, long long& w, long long& h) {
    if (b.size() < 4 || byteAt(b, 0) != 0xFF || byteAt(b, 1) != 0xD8) return false;
    // Walk the segments to the first frame header.
    std::size_t i = 2;
    while (i + 4 <= b.size()) {
        if (byteAt(b, i) != 0xFF) return false;
        unsigned char m = byteAt(b, i + 1);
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

// Every format that SDL_image tells by its first bytes. The renderer decodes
// a stored icon again by the first format that claims it, so a picture is
// kept only when exactly one claims it, and that one is a format whose
// header says how big the picture is. The size is what its decoder makes.
struct Format {
    int (*claims)(SDL_RWops*);
    SDL_Surface* (*decode)(SDL_RWops*) = nullptr;  // none: never kept
    bool (*size)(const std::string&, long long&, long long&) = nullptr;
};
const Format kFormats[] = {
    {IMG_isPNG, IMG_LoadPNG_RW, pngSize},
    {IMG_isGIF, IMG_LoadGIF_RW, gifSize},
    {IMG_isJPG, IMG_LoadJPG_RW, jpegSize},
    {IMG_isBMP, IMG_LoadBMP_RW, bmpSize},
    {IMG_isAVIF}, {IMG_isCUR}, {IMG_isICO}, {IMG_isJXL}, {IMG_isLBM}, {IMG_isPCX}, {IMG_isPNM},
    {IMG_isSVG},  {IMG_isQOI}, {IMG_isTIF}, {IMG_isXCF}, {IMG_isXPM}, {IMG_isXV},  {IMG_isWEBP},
};

}  // namespace

bool imageHeaderSize(const std::string& b, long long& w, long long& h) {
    return pngSize(b, w, h) || gifScreenSize(b, w, h) || bmpSize(b, w, h) || jpegSize(b, w, h);
}

std::string pictureProblem(const std::string& bytes, long long maxPixels) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return "not an image";
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return "not an image";
    const Format* kept = nullptr;
    int claimed = 0;
    for (const Format& f : kFormats) {
        SDL_RWseek(rw, 0, RW_SEEK_SET);
        if (!f.claims(rw)) continue;
        ++claimed;
        if (f.decode) kept = &f;
    }
    long long w = 0, h = 0;
    const char* problem = nullptr;
    if (claimed != 1 || !kept || !kept->size(bytes, w, h) || w <= 0 || h <= 0)
        problem = "not an image";
    else if (w > maxPixels / h)
        problem = "too large";
    if (problem) {
        SDL_RWclose(rw);
        return problem;
    }
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    SDL_Surface* s = kept->decode(rw);
    SDL_RWclose(rw);
    if (!s) return "not an image";
    SDL_FreeSurface(s);
    return "";
}

struct Http::Job {
    int id = 0;
    std::string url;
    std::string dest;  // download(): the file to store the body in
    bool download = false;
    bool checkImage = false;
    HttpOptions opt;
    Callback cb;
    bool cancelled = false;  // guarded by Http::m_
    HttpResponse res;
    // The worker's, while the transfer runs.
    CURL* easy = nullptr;
    Transfer transfer;

    bool begin(CURLM* multi);
    void end(CURLM* multi, CURLcode rc);
    void drop(CURLM* multi);
    void store();
};

// Sets up the transfer and hands it to the multi handle; false (with the
// reason in res) when libcurl cannot make one.
bool Http::Job::begin(CURLM* multi) {
    CURL* c = curl_easy_init();
    if (!c) {
        res.error = "no HTTP client";
        return false;
    }
    transfer = Transfer{&res.body, opt.maxBodyBytes, false};
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, opt.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, opt.maxRedirects);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, opt.connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, opt.totalTimeoutMs);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(opt.maxBodyBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    if (curl_multi_add_handle(multi, c) != CURLM_OK) {
        curl_easy_cleanup(c);
        res.error = "no HTTP client";
        return false;
    }
    easy = c;
    return true;
}

// Stops the transfer where it is.
void Http::Job::drop(CURLM* multi) {
    if (!easy) return;
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    easy = nullptr;
}

// The transfer is over: what it brought, and for a download the file.
void Http::Job::end(CURLM* multi, CURLcode rc) {
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &res.status);
    drop(multi);
    if (transfer.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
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
    if (download) store();
}

// A download keeps nothing it could not use: a failed fetch or a body that
// is not a picture leaves no file behind.
void Http::Job::store() {
    if (res.ok && checkImage) {
        std::string problem = pictureProblem(res.body, opt.maxImagePixels);
        if (!problem.empty()) {
            res.ok = false;
            res.error = problem;
        }
    }
    if (res.ok && !writeTextFileAtomic(dest, res.body)) {
        res.ok = false;
        res.error = "cannot store " + dest;
    }
    if (!res.ok) {
        ::unlink(dest.c_str());
        return;
    }
    std::size_t slash = dest.rfind('/');
    res.fullPath = dest;
    res.filename = slash == std::string::npos ? dest : dest.substr(slash + 1);
    res.baseDirectory = slash == std::string::npos ? std::string() : dest.substr(0, slash + 1);
}

Http::Http() {
    std::call_once(curlOnce, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // The worker checks pictures; the decoders are set up here, once, on
        // the event thread, rather than lazily on whichever thread is first.
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    });
    multi_ = curl_multi_init();
    if (multi_) thread_ = std::thread([this] { work(); });
}

Http::~Http() {
    {
        std::lock_guard<std::mutex> lk(m_);
        stop_ = true;
        jobs_.clear();
    }
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    if (thread_.joinable()) thread_.join();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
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
    {
        std::lock_guard<std::mutex> lk(m_);
        job->id = next_++;
        if (!multi_) {
            // No worker: the request fails, through the pump like any other.
            job->res.error = "no HTTP client";
            done_.push_back(job);
            return job->id;
        }
        jobs_.push_back(job);
        ++inFlight_;
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return job->id;
}

void Http::cancel(int id) {
    bool wake = false;
    {
        std::lock_guard<std::mutex> lk(m_);
        auto match = [id](const std::shared_ptr<Job>& j) { return j->id == id; };
        for (auto& j : done_)
            if (match(j)) j->cancelled = true;
        // Not started yet: it never will be.
        auto waiting = std::find_if(jobs_.begin(), jobs_.end(), match);
        if (waiting != jobs_.end()) {
            (*waiting)->cancelled = true;
            done_.push_back(*waiting);
            jobs_.erase(waiting);
            --inFlight_;
        }
        // Running: the worker stops it as soon as it wakes.
        auto running = std::find_if(running_.begin(), running_.end(), match);
        if (running != running_.end() && !(*running)->cancelled) {
            (*running)->cancelled = true;
            cancels_ = wake = true;
        }
    }
    if (wake) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    idle_.notify_all();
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

// A finished job goes to the event thread, in the order the jobs finish.
void Http::finished(const std::shared_ptr<Job>& job) {
    {
        std::lock_guard<std::mutex> lk(m_);
        running_.erase(std::remove(running_.begin(), running_.end(), job), running_.end());
        done_.push_back(job);
        --inFlight_;
    }
    idle_.notify_all();
}

// The worker drives every transfer through one multi handle: it starts what
// is waiting while there is room, stops what was cancelled, lets libcurl
// move the rest on, and sleeps until a socket, a timer or a new request or
// cancel wakes it.
void Http::work() {
    // SDL keeps per-thread state (its error text) for a thread that is not
    // its own; hand it back when the worker ends.
    struct TlsCleanup {
        ~TlsCleanup() { SDL_TLSCleanup(); }
    } tls;
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::vector<std::shared_ptr<Job>> mine;  // the jobs with a transfer
    for (;;) {
        std::vector<std::shared_ptr<Job>> starting, stopping;
        {
            std::lock_guard<std::mutex> lk(m_);
            if (stop_) break;
            if (cancels_) {
                cancels_ = false;
                for (auto& j : mine)
                    if (j->cancelled) stopping.push_back(j);
            }
            while (running_.size() < static_cast<std::size_t>(kMaxTransfers) && !jobs_.empty()) {
                running_.push_back(jobs_.front());
                starting.push_back(jobs_.front());
                jobs_.pop_front();
            }
        }
        for (auto& j : stopping) {
            j->drop(multi);
            mine.erase(std::remove(mine.begin(), mine.end(), j), mine.end());
            finished(j);
        }
        for (auto& j : starting) {
            if (j->begin(multi))
                mine.push_back(j);
            else
                finished(j);
        }

        int active = 0;
        curl_multi_perform(multi, &active);
        bool ended = false;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            const CURLcode rc = msg->data.result;
            auto it = std::find_if(mine.begin(), mine.end(), [easy](const auto& j) { return j->easy == easy; });
            if (it == mine.end()) continue;
            std::shared_ptr<Job> j = *it;
            mine.erase(it);
            j->end(multi, rc);
            finished(j);
            ended = true;
        }
        // A place came free: start the next one before sleeping.
        if (!ended) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& j : mine) j->drop(multi);
}

}  // namespace tb
