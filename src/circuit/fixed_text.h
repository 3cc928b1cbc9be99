// Limits and helpers for the 512-byte texts that names, words, lines and paths live in.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// Names, words, lines and paths hold at most k_text_max characters; the buffers
// that carry them have room for the terminator too.
constexpr std::size_t k_text_size = 512;
constexpr std::size_t k_text_max = k_text_size - 1;

// Copies text into a fixed field, cut to fit and always terminated.
template <std::size_t N>
void copy_field(char (&field)[N], std::string_view text) noexcept
{
    static_assert(N > 0, "a field needs room for its terminator");
    const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    if (n > 0)
        std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// The length of text, but never more than limit: the bytes past the limit are
// not read (a host's field or path need not be terminated within it).
inline std::size_t bounded_length(const char* text, std::size_t limit) noexcept
{
    std::size_t n = 0;
    while (n < limit && text[n] != '\0')
        ++n;
    return n;
}

// Copies at most k_text_max characters of a C text into a buffer of
// k_text_size bytes (a host's message buffer, a word), always terminated.
inline void copy_text(char* out, const char* text) noexcept
{
    std::size_t n = 0;
    while (n < k_text_max && text[n] != '\0') {
        out[n] = text[n];
        ++n;
    }
    out[n] = '\0';
}

// Null-safe view of a C text handed in by the host or a caller.
inline std::string_view view_of(const char* text) noexcept
{
    return text ? std::string_view(text) : std::string_view();
}

// A text cut to the 511 characters a name, word, line or path may hold.
inline std::string cut_text(std::string_view text)
{
    return std::string(text.substr(0, k_text_max));
}
