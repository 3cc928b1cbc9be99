// Lets a test make one allocation of the library fail. Include it in exactly one
// source file of a test executable: it replaces the global operator new there.
#pragma once

#include <cstdlib>
#include <new>

namespace allocation_failure {

// Allocations still to succeed before the one that fails; negative: none fails.
inline int g_allocations_before_failure = -1;

// Makes the allocation after the next `succeeding` ones throw std::bad_alloc.
inline void fail_after(int succeeding)
{
    g_allocations_before_failure = succeeding;
}

inline void disarm()
{
    g_allocations_before_failure = -1;
}

}  // namespace allocation_failure

void* operator new(std::size_t size)
{
    if (allocation_failure::g_allocations_before_failure == 0) {
        allocation_failure::g_allocations_before_failure = -1;
        throw std::bad_alloc();
    }
    if (allocation_failure::g_allocations_before_failure > 0)
        --allocation_failure::g_allocations_before_failure;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// Not inlined, so that the compiler does not pair a new expression with free.
[[gnu::noinline]] void operator delete(void* p) noexcept
{
    std::free(p);
}

[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
