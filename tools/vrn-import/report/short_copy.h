// Copying the short texts the reports are made of.
#pragma once

#include <cstddef>
#include <cstring>

// Copies n bytes from `from` to `to` (which do not overlap): a short text (the
// usual: a name of a few characters) in two fixed-size moves that may overlap
// each other, a long one by memcpy.
inline void copy_short(char* to, const char* from, std::size_t n)
{
    if (n >= 8 && n <= 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n < 4) {
        for (std::size_t i = 0; i < n; ++i)
            to[i] = from[i];
    } else {
        std::memcpy(to, from, n);
    }
}
