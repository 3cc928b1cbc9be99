// A compact table of distinct names for the many names of a large netlist: the
// names' characters one after the other in one buffer, each name numbered in
// the order it was added, and an open-addressing table of small slots (a few
// bits of the name's hash and its number) instead of an allocated entry per
// name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class name_table {
public:
    // With ignore_case, names are compared as upper-cased (ASCII) bytes, as
    // compare_names compares them; otherwise exactly.
    explicit name_table(bool ignore_case) : ignore_case_(ignore_case) {}

    // Room for `names` names in all without growing the slots.
    void reserve(std::size_t names);

    // Where a name was looked for: its hash and, when present, its number.
    struct lookup {
        std::uint64_t hash = 0;
        std::int32_t index = -1;  // -1 when the name is absent
        std::size_t slot = 0;     // where the search ended
        std::size_t slots = 0;    // how many slots there were then
    };
    lookup find(std::string_view name) const;
    std::int32_t index_of(std::string_view name) const { return find(name).index; }
    bool contains(std::string_view name) const { return index_of(name) >= 0; }

    // Adds a name that `found` (the answer of find for the same name, with no
    // add in between) says is absent, and returns its number. Throws
    // std::bad_alloc with the table unchanged when it cannot grow.
    std::int32_t add(std::string_view name, const lookup& found);
    // The number of name, added first when it is absent.
    std::int32_t intern(std::string_view name);
    // Numbers name without making it findable: for names the caller finds by
    // other means (and never looks for here). Throws std::bad_alloc with the
    // table unchanged when it cannot grow.
    std::int32_t append_unfound(std::string_view name);

    std::int32_t size() const { return static_cast<std::int32_t>(starts_.size() - 1); }
    // Whether name number index (0 to size() - 1) is name, compared as the
    // table compares names.
    bool is(std::int32_t index, std::string_view name) const noexcept
    {
        return same(this->name(index), name);
    }
    // Name number index, as it was added.
    std::string_view name(std::int32_t index) const
    {
        const auto i = static_cast<std::size_t>(index);
        return std::string_view(characters_).substr(starts_[i], starts_[i + 1] - starts_[i]);
    }

private:
    std::uint64_t hash_of(std::string_view name) const noexcept;
    bool same(std::string_view stored, std::string_view name) const noexcept;
    // The slot of a name of the given hash: the one holding it, or the empty
    // one where it would go.
    std::size_t slot_of(std::string_view name, std::uint64_t hash) const noexcept;
    void grow(std::size_t slots);
    // Numbers name and keeps its characters; throws std::bad_alloc with the
    // table unchanged when it cannot.
    std::int32_t append(std::string_view name);

    // A slot's tag byte: 0 when the slot is empty, else the high bit set and
    // seven bits of the name's hash, so that a search mostly reads tags alone
    // (one byte a slot, a small array that stays in the cache) and compares a
    // name only where its tag matches.
    static std::uint8_t tag_of(std::uint64_t hash) noexcept
    {
        return static_cast<std::uint8_t>(0x80u | (hash >> 57));
    }
    bool ignore_case_;
    std::string characters_;
    std::vector<std::uint32_t> starts_{0};  // where each name starts, and one past the last
    // The slots, a power of two of them, at most half used: each one's tag and
    // the number of the name it holds.
    std::vector<std::uint8_t> tags_;
    std::vector<std::int32_t> numbers_;
};
