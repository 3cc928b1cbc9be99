// A small hash table of texts the caller keeps, for the diagnoses that look
// names up once per line of a large circuit: open addressing over one array,
// no allocation per entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

// FNV-1a of a short text such as a name: enough for the tables here.
inline std::size_t name_hash(std::string_view text)
{
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : text)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return static_cast<std::size_t>(h ^ (h >> 32));
}

// Views (which must outlive the table) to a value each, for at most the
// number of entries given at construction.
template <class Value>
class view_index {
public:
    explicit view_index(std::size_t entries)
    {
        std::size_t size = 16;
        while (size < 2 * entries)
            size *= 2;
        slots_.resize(size);
    }

    // The value of key, and whether it was added with value because the
    // table held no such key.
    std::pair<Value*, bool> emplace(std::string_view key, const Value& value)
    {
        slot& s = slot_of(key);
        if (s.used)
            return {&s.value, false};
        s = {key, value, true};
        return {&s.value, true};
    }

    // The value of key; null when the table holds no such key.
    Value* find(std::string_view key)
    {
        slot& s = slot_of(key);
        return s.used ? &s.value : nullptr;
    }

private:
    struct slot {
        std::string_view key;
        Value value{};
        bool used = false;
    };

    // The slot of key, or the free slot where it would go.
    slot& slot_of(std::string_view key)
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = name_hash(key) & mask;; i = (i + 1) & mask)
            if (!slots_[i].used || slots_[i].key == key)
                return slots_[i];
    }

    std::vector<slot> slots_;
};
