#include "netlist/name_table.h"

#include <cstring>
#include <new>

namespace {

unsigned char upper_byte(char c) noexcept
{
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'a' && b <= 'z') ? static_cast<unsigned char>(b - 'a' + 'A') : b;
}

// Spreads the bits of a running hash over the whole word, so that both the
// slot (low bits) and the tag (high bits) depend on every byte.
std::uint64_t mixed(std::uint64_t h) noexcept
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDu;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53u;
    h ^= h >> 33;
    return h;
}

constexpr std::size_t k_first_slots = 16;

// The bytes at p as an unsigned word (in the machine's byte order).
template <typename Word>
Word load_bytes(const char* p) noexcept
{
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Every byte of word upper-cased as upper_byte does it, all at once: a byte
// from 'a' to 'z' loses its 0x20 bit, every other byte stays.
std::uint64_t upper_bytes(std::uint64_t word) noexcept
{
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t high = 0x80 * ones;
    const std::uint64_t low7 = word & ~high;
    const std::uint64_t from_a = low7 + (0x80 - 'a') * ones;      // high bit: at least 'a'
    const std::uint64_t past_z = low7 + (0x80 - 'z' - 1) * ones;  // high bit: past 'z'
    const std::uint64_t lower = from_a & ~past_z & ~word & high;
    return word ^ (lower >> 2);
}

}  // namespace

std::uint64_t name_table::hash_of(std::string_view name) const noexcept
{
    // Eight bytes at a time: the last eight (or, for a short name, its first
    // and last four, or three of its bytes) overlap the ones before, so every
    // byte counts and equal names give equal words.
    const char* p = name.data();
    const std::size_t n = name.size();
    std::uint64_t h = 0xCBF29CE484222325u ^ n;
    const auto step = [&h, this](std::uint64_t word) {
        h = (h ^ (ignore_case_ ? upper_bytes(word) : word)) * 0x9E3779B97F4A7C15u;
        h = (h << 29) | (h >> 35);
    };
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8)
            step(load_bytes<std::uint64_t>(p + i));
        step(load_bytes<std::uint64_t>(p + n - 8));
    } else if (n >= 4) {
        step(load_bytes<std::uint32_t>(p) | std::uint64_t{load_bytes<std::uint32_t>(p + n - 4)} << 32);
    } else if (n > 0) {
        step(static_cast<unsigned char>(p[0]) | std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8 |
             std::uint64_t{static_cast<unsigned char>(p[n - 1])} << 16);
    }
    return mixed(h);
}

bool name_table::same(std::string_view stored, std::string_view name) const noexcept
{
    if (stored.size() != name.size())
        return false;
    // Mostly a name is met again as it was first written.
    if (stored == name)
        return true;
    if (!ignore_case_)
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (upper_byte(stored[i]) != upper_byte(name[i]))
            return false;
    return true;
}

// Needs a power of two of slots with at least one empty, since only an empty slot ends the search
// for an absent name. With 16 slots the mask is 15, so a probe at slot 15 goes on at slot 0.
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
    // Both new arrays exist before the first swap, so a failed allocation changes nothing; from
    // here on slot_of searches the new slots.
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
    // For 20 names, 32 slots are too few (half is 16), so this stops at 64.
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

std::int32_t name_table::add(std::string_view name, const lookup& found)
{
    const std::int32_t index = size();
    // Numbers hold 31 bits; no netlist the reader accepts comes near.
    if (index >= 0x7FFFFFFE)
        throw std::bad_alloc();
    // Everything that can fail comes first, so a failure leaves the table as it was.
    if ((static_cast<std::size_t>(index) + 1) * 2 > tags_.size())
        grow(tags_.empty() ? k_first_slots : tags_.size() * 2);
    if (starts_.size() == starts_.capacity())
        starts_.reserve(2 * starts_.capacity());
    characters_.append(name);
    starts_.push_back(characters_.size());
    // The empty slot the search ended at, unless the slots grew since.
    const std::size_t i = found.slots == tags_.size() ? found.slot : slot_of(name, found.hash);
    tags_[i] = tag_of(found.hash);
    numbers_[i] = index;
    return index;
}

std::int32_t name_table::append_unfound(std::string_view name)
{
    const std::int32_t index = size();
    if (index >= 0x7FFFFFFE)
        throw std::bad_alloc();
    if (starts_.size() == starts_.capacity())
        starts_.reserve(2 * starts_.capacity());
    characters_.append(name);
    starts_.push_back(characters_.size());
    return index;
}

std::int32_t name_table::intern(std::string_view name)
{
    const lookup found = find(name);
    return found.index >= 0 ? found.index : add(name, found);
}
