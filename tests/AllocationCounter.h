#pragma once
// Counts the heap allocations of the whole process, so a test or a benchmark can see
// that a steady frame makes none. It replaces the global new and delete with malloc and
// free: include it in one file of an executable only, and build that file with
// -Wno-mismatched-new-delete (GCC takes the inlined pair for a mismatch).

#include <atomic>
#include <cstdlib>
#include <new>

namespace fh::test {
inline std::atomic<long> allocation_count{0};
inline long allocations() { return allocation_count.load(std::memory_order_relaxed); }
}  // namespace fh::test

void* operator new(std::size_t size) {
    fh::test::allocation_count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
