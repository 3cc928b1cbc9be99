// A hash of a name for the diagnosis's lookup tables, read eight bytes at a
// time rather than byte by byte: a large circuit's check looks up every line's
// element name. Only the tables see it; nothing is ordered by it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace name_hash_detail {

inline std::uint64_t load8(const char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline std::uint64_t load4(const char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The n bytes at p (n at most 8) in one word, each byte in a byte of it: for
// four or more, the first four and the last four, which may overlap.
inline std::uint64_t load_tail(const char* p, std::size_t n)
{
    if (n >= 4)
        return load4(p) | (load4(p + n - 4) << 32);
    if (n == 0)
        return 0;
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i]));
    };
    return byte(0) | (byte(n / 2) << 8) | (byte(n - 1) << 16);
}

}  // namespace name_hash_detail

// The hash of text's bytes, each one and-ed with the byte mask first (0xFF
// keeps them whole; 0xDF drops the bit that upper-casing changes, so that a
// name and its upper-cased text hash alike). Texts of the same length whose
// masked bytes are equal hash alike.
inline std::uint64_t masked_name_hash(std::string_view text, unsigned char mask)
{
    using namespace name_hash_detail;
    constexpr std::uint64_t k_multiplier = 0x9E3779B97F4A7C15ull;
    const std::uint64_t word_mask = 0x0101010101010101ull * mask;
    const char* p = text.data();
    std::size_t n = text.size();
    std::uint64_t h = (n + 1) * k_multiplier;
    for (; n > 8; n -= 8, p += 8)
        h = (h ^ (load8(p) & word_mask)) * k_multiplier;
    h = (h ^ (load_tail(p, n) & word_mask)) * k_multiplier;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 32);
}
