#include "netlist/netlist_words.h"

#include <array>
#include <cstring>

#include "circuit/text.h"

namespace {

// The bytes that end a word: the terminator and the white space between words.
constexpr auto k_word_ends = [] {
    std::array<bool, 256> ends{};
    ends[0] = true;
    for (int c = 0; c < 256; ++c)
        if (is_space_char(static_cast<char>(c)))
            ends[static_cast<std::size_t>(c)] = true;
    return ends;
}();

}  // namespace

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
        // The word is copied while it is scanned; characters past the 511 a
        // word keeps are passed over.
        char* out_word = out.text_ + used;
        std::size_t kept = 0;
        for (; !k_word_ends[static_cast<unsigned char>(*p)]; ++p)
            if (kept < k_text_max)
                out_word[kept++] = *p;
        out_word[kept] = '\0';
        out.start_[out.count] = static_cast<std::uint16_t>(used);
        out.length_[out.count] = static_cast<std::uint16_t>(kept);
        ++out.count;
        used += kept + 1;
    }
    return out;
}
