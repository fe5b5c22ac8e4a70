// The replaced allocation functions behind AllocationCount.
#include "tests/support/alloc_count.h"

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TB_COUNT_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TB_COUNT_MALLOC 0
#endif
#endif
#ifndef TB_COUNT_MALLOC
// Without the address sanitizer malloc, calloc and realloc are replaced below. With it they stay
// the sanitizer's own, and only operator new is counted.
#define TB_COUNT_MALLOC 1
#endif

namespace {

// Plain thread-locals with constant initialisers: reading them allocates
// nothing, even in the first call on a new thread.
thread_local bool t_counting = false;
thread_local long t_news = 0;
// Both counters only ever grow. A count is the difference between two readings, so resetting them
// would spoil a count still running.
thread_local long t_mallocs = 0;

// Out of line so that a debugger can stop on it: `break tbCountedNew`
// shows who allocates while a count runs.
[[gnu::noinline]] void tbCountedNew() {
    ++t_news;
    asm volatile("");
}

// One plain new adds one to t_news and, through the replaced malloc, one to t_mallocs.
void* allocate(std::size_t n) {
    if (t_counting) tbCountedNew();
    // malloc(0) may return null, which would pass for a failure here, so an empty request asks for
    // one byte.
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}

void* allocateAligned(std::size_t n, std::align_val_t a) {
    if (t_counting) tbCountedNew();
    std::size_t align = static_cast<std::size_t>(a);
    // posix_memalign refuses an alignment smaller than a pointer: with 8-byte pointers, a request
    // for 4 is raised to 8.
    if (align < sizeof(void*)) align = sizeof(void*);
    void* p = nullptr;
    if (posix_memalign(&p, align, n ? n : 1) != 0) throw std::bad_alloc();
    return p;
}

}  // namespace

#if TB_COUNT_MALLOC
// glibc's own entry points; the replacements below count and pass on.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);

void* malloc(std::size_t n) {
    if (t_counting) ++t_mallocs;
    // Calling malloc here would recurse without end.
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
    if (t_counting) ++t_mallocs;
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
    // Counts calls, not new blocks: growing a block in place adds one too.
    if (t_counting) ++t_mallocs;
    return __libc_realloc(p, n);
}
}
#endif

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        // A failed attempt has already been counted when the exception becomes null.
        return allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
// free takes blocks from malloc and posix_memalign alike, so every form of delete can share it.
// Frees are not counted: a new followed by its delete still reads as one.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace tb::testsupport {

// The old flag is saved before the body sets it, which lets counts nest: if the outer has seen 3
// news and 2 more follow, the inner reads 2 and the outer 5.
AllocationCount::AllocationCount() : news0_(t_news), mallocs0_(t_mallocs), wasCounting_(t_counting) {
    t_counting = true;
}

// Restoring the flag, not clearing it, keeps an outer count running. Counts must end on their own
// thread, innermost first.
AllocationCount::~AllocationCount() { t_counting = wasCounting_; }

// Call it on the thread that began the count, as the counters are per thread.
Allocations AllocationCount::sofar() const {
    Allocations a;
    a.news = t_news - news0_;
    a.mallocs = TB_COUNT_MALLOC ? t_mallocs - mallocs0_ : -1;
    return a;
}

bool countsMalloc() { return TB_COUNT_MALLOC != 0; }

}  // namespace tb::testsupport
