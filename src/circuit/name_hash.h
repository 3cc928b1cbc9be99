// The hash of a name for lookup tables, read eight bytes at a time rather than
// byte by byte: a large circuit's readers and checks look up the name of
// every line. Only tables see it; nothing is ordered by it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace name_hash_detail {

// The bytes at p as an unsigned word (in the machine's byte order).
template <typename Word>
Word load_bytes(const char* p) noexcept
{
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Every byte of word upper-cased as upper_byte (circuit/text.h) does it, all
// at once: a byte from 'a' to 'z' loses its 0x20 bit, every other byte stays.
constexpr std::uint64_t upper_bytes(std::uint64_t word) noexcept
{
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t high = 0x80 * ones;
    const std::uint64_t low7 = word & ~high;
    const std::uint64_t from_a = low7 + (0x80 - 'a') * ones;      // high bit: at least 'a'
    const std::uint64_t past_z = low7 + (0x80 - 'z' - 1) * ones;  // high bit: past 'z'
    const std::uint64_t lower = from_a & ~past_z & ~word & high;
    return word ^ (lower >> 2);
}

}  // namespace name_hash_detail

// The hash of name's bytes or, with ignore_case, of its bytes upper-cased, so
// that two names compare_names finds equal hash alike. Its bits are spread
// over the whole word: a table may take its slot from the low bits and a tag
// from the high ones.
inline std::uint64_t name_hash(std::string_view name, bool ignore_case) noexcept
{
    using namespace name_hash_detail;
    // Eight bytes at a time: the last eight (or, for a short name, its first
    // and last four, or three of its bytes) overlap the ones before, so every
    // byte counts and equal names give equal words.
    const char* p = name.data();
    const std::size_t n = name.size();
    std::uint64_t h = 0xCBF29CE484222325u ^ n;
    const auto step = [&h, ignore_case](std::uint64_t word) {
        h = (h ^ (ignore_case ? upper_bytes(word) : word)) * 0x9E3779B97F4A7C15u;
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
    // Spread over the whole word.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDu;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53u;
    h ^= h >> 33;
    return h;
}
