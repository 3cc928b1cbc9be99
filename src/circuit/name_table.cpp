#include "circuit/name_table.h"

#include <new>

#include "circuit/name_hash.h"
#include "circuit/text.h"

namespace {

constexpr std::size_t k_first_slots = 16;

}  // namespace

// Read a word at a time, not by std::hash: 17.9 -> 16.9 ms at 50,000 ladder elements, alike at 200,000.
std::uint64_t name_table::hash_of(std::string_view name) const noexcept
{
    return name_hash(name, ignore_case_);
}

bool name_table::same(std::string_view stored, std::string_view name) const noexcept
{
    if (stored.size() != name.size())
        return false;
    // Mostly a name is met again as it was first written.
    if (stored == name)
        return true;
    return ignore_case_ && same_names(stored, name);
}

std::size_t name_table::slot_of(std::string_view name, std::uint64_t hash) const noexcept
{
    const std::size_t mask = tags_.size() - 1;
    const std::uint8_t tag = tag_of(hash);
    for (auto i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
        const std::uint8_t t = tags_[i];
        if (t == 0 || (t == tag && same(this->name(numbers_[i]), name)))
            return i;
    }
}

void name_table::grow(std::size_t slots)
{
    std::vector<std::uint8_t> tags(slots, 0);
    std::vector<std::int32_t> numbers(slots, 0);
    tags.swap(tags_);
    numbers.swap(numbers_);
    const std::int32_t n = size();
    for (std::int32_t k = 0; k < n; ++k) {
        const std::string_view stored = name(k);
        const std::uint64_t hash = hash_of(stored);
        const std::size_t i = slot_of(stored, hash);
        tags_[i] = tag_of(hash);
        numbers_[i] = k;
    }
}

void name_table::reserve(std::size_t names)
{
    std::size_t slots = k_first_slots;
    while (slots / 2 < names)
        slots *= 2;
    if (slots > tags_.size())
        grow(slots);
    starts_.reserve(names + 1);
}

name_table::lookup name_table::find(std::string_view name) const
{
    lookup found;
    found.hash = hash_of(name);
    if (tags_.empty())
        return found;
    const std::size_t i = slot_of(name, found.hash);
    if (tags_[i] != 0)
        found.index = numbers_[i];
    found.slot = i;
    found.slots = tags_.size();
    return found;
}

std::int32_t name_table::append(std::string_view name)
{
    const std::int32_t index = size();
    // Numbers hold 31 bits and starts 32; no netlist the reader accepts comes near.
    if (index >= 0x7FFFFFFE || name.size() > 0xFFFFFFFFu - characters_.size())
        throw std::bad_alloc();
    if (starts_.size() == starts_.capacity())
        starts_.reserve(2 * starts_.capacity());
    characters_.append(name);
    starts_.push_back(static_cast<std::uint32_t>(characters_.size()));
    return index;
}

std::int32_t name_table::add(std::string_view name, const lookup& found)
{
    // Everything that can fail comes first, so a failure leaves the table as it was.
    if ((static_cast<std::size_t>(size()) + 1) * 2 > tags_.size())
        grow(tags_.empty() ? k_first_slots : tags_.size() * 2);
    const std::int32_t index = append(name);
    // The empty slot the search ended at, unless the slots grew since.
    const std::size_t i = found.slots == tags_.size() ? found.slot : slot_of(name, found.hash);
    tags_[i] = tag_of(found.hash);
    numbers_[i] = index;
    return index;
}

std::int32_t name_table::append_unfound(std::string_view name)
{
    return append(name);
}

std::int32_t name_table::intern(std::string_view name)
{
    const lookup found = find(name);
    return found.index >= 0 ? found.index : add(name, found);
}
