// The one allocator pair for every array handed to the host.
#pragma once

#include <cstddef>

// Allocates count zeroed records of record_size bytes; null when count or
// record_size is 0 or memory runs out. The array remembers its record count.
void* allocate_host_array(std::size_t count, std::size_t record_size) noexcept;

// The number of records an array from allocate_host_array holds; 0 for null.
std::size_t host_array_count(const void* array) noexcept;

// Releases an array from allocate_host_array, whatever records it holds, and
// sets the caller's pointer to null. Null, and a null pointer held, are accepted.
void release_host_array(void** array) noexcept;

template <typename Record>
void release_host_array(Record** array) noexcept
{
    if (array == nullptr)
        return;
    void* untyped = *array;
    release_host_array(&untyped);
    *array = nullptr;
}
