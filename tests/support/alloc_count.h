#pragma once
// Counting the heap allocations a piece of code makes. A binary that links
// alloc_count.cpp replaces the global operator new (and, in builds without
// the address sanitizer, malloc, calloc and realloc too); only the calling
// thread's allocations made while an AllocationCount is alive are counted.
// Library code written in C (SDL and its image and font libraries) never
// goes through operator new, so the `news` figure leaves it out by itself.

namespace tb::testsupport {

struct Allocations {
    long news = 0;     // operator new, every form
    // malloc, calloc and realloc from any library, those behind operator new
    // included (-1: not counted in this build).
    long mallocs = 0;
};

class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;
    // What this thread allocated since the count began.
    Allocations sofar() const;

private:
    long news0_, mallocs0_;
    bool wasCounting_;
};

// Whether malloc and its kin are counted in this build.
bool countsMalloc();

}  // namespace tb::testsupport
