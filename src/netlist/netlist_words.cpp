#include "netlist/netlist_words.h"

#include <cstring>

#include "circuit/text.h"

line_words split_words(const char* text, int max_words)
{
    line_words out;
    if (max_words > line_words::k_max_words)
        max_words = line_words::k_max_words;
    const char* p = text ? text : "";
    std::size_t used = 0;
    while (out.count < max_words) {
        while (is_space_char(*p))
            ++p;
        if (*p == '\0')
            break;
        const char* start = p;
        while (*p != '\0' && !is_space_char(*p))
            ++p;
        const auto length = static_cast<std::size_t>(p - start);
        const std::size_t kept = length < k_text_max ? length : k_text_max;
        std::memcpy(out.text_ + used, start, kept);
        out.text_[used + kept] = '\0';
        out.start_[out.count] = static_cast<std::uint16_t>(used);
        out.length_[out.count] = static_cast<std::uint16_t>(kept);
        ++out.count;
        used += kept + 1;
    }
    return out;
}
