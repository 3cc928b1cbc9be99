// Replaces the global operator new and delete of a test executable: counts the
// blocks alive and can make one allocation fail. Include it in exactly one
// source file of the executable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace counting_allocator {

// Allocations still to succeed before the one that fails; negative: none fails.
// Set back to -1 when the failure happens.
inline std::int64_t g_allocations_before_failure = -1;
// Blocks allocated and not yet released.
inline std::int64_t g_live_blocks = 0;

// Makes the allocation after the next `succeeding` ones throw std::bad_alloc.
inline void fail_after(std::int64_t succeeding)
{
    g_allocations_before_failure = succeeding;
}

// True when the armed failure happened; disarms in any case.
inline bool disarm()
{
    const bool happened = g_allocations_before_failure == -1;
    g_allocations_before_failure = -1;
    return happened;
}

}  // namespace counting_allocator

void* operator new(std::size_t size)
{
    if (counting_allocator::g_allocations_before_failure == 0) {
        counting_allocator::g_allocations_before_failure = -1;
        throw std::bad_alloc();
    }
    if (counting_allocator::g_allocations_before_failure > 0)
        --counting_allocator::g_allocations_before_failure;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        ++counting_allocator::g_live_blocks;
        return p;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

// Not inlined, so that the compiler does not pair a new expression with free.
[[gnu::noinline]] void operator delete(void* p) noexcept
{
    if (p != nullptr)
        --counting_allocator::g_live_blocks;
    std::free(p);
}

[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}

[[gnu::noinline]] void operator delete[](void* p) noexcept
{
    operator delete(p);
}

[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept
{
    operator delete(p);
}
