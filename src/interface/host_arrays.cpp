#include "interface/host_arrays.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Every array starts with this header, so that its release needs no type and a
// list handed back by the host can be bounded by what was allocated. The records
// that follow it need no more alignment than a size_t.
struct array_header {
    std::size_t count;
    std::size_t record_size;
};

array_header* header_of(const void* array) noexcept
{
    auto* bytes = static_cast<unsigned char*>(const_cast<void*>(array));
    return reinterpret_cast<array_header*>(bytes - sizeof(array_header));
}

}  // namespace

void* allocate_host_array(std::size_t count, std::size_t record_size) noexcept
{
    if (count == 0 || record_size == 0)
        return nullptr;
    if (count > (SIZE_MAX - sizeof(array_header)) / record_size)
        return nullptr;
    void* block = std::calloc(1, sizeof(array_header) + count * record_size);
    if (block == nullptr)
        return nullptr;
    auto* header = static_cast<array_header*>(block);
    header->count = count;
    header->record_size = record_size;
    return header + 1;
}

std::size_t host_array_count(const void* array) noexcept
{
    return array == nullptr ? 0 : header_of(array)->count;
}

void release_host_array(void** array) noexcept
{
    if (array == nullptr || *array == nullptr)
        return;
    std::free(header_of(*array));
    *array = nullptr;
}
