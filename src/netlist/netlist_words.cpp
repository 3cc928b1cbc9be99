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

// The white space between words alone.
constexpr auto k_blanks = [] {
    std::array<bool, 256> blanks{};
    for (int c = 0; c < 256; ++c)
        blanks[static_cast<std::size_t>(c)] = is_space_char(static_cast<char>(c));
    return blanks;
}();

}  // namespace

line_words split_words(const char* text, int max_words)
{
    line_words out;
    if (max_words > line_words::k_max_words)
        max_words = line_words::k_max_words;
    const char* const line = text ? text : "";
    // Where the words lie in the text; then the text up to the last of them is
    // copied at once and each word terminated in the copy.
    std::size_t starts[line_words::k_max_words];
    std::size_t lengths[line_words::k_max_words];
    int count = 0;
    const char* p = line;
    while (count < max_words) {
        while (k_blanks[static_cast<unsigned char>(*p)])
            ++p;
        if (*p == '\0')
            break;
        const char* start = p;
        do
            ++p;
        while (!k_word_ends[static_cast<unsigned char>(*p)]);
        starts[count] = static_cast<std::size_t>(start - line);
        lengths[count] = static_cast<std::size_t>(p - start);
        ++count;
    }
    const std::size_t end = count > 0 ? starts[count - 1] + lengths[count - 1] : 0;
    if (end < sizeof out.text_) {
        std::memcpy(out.text_, line, end);
        for (int k = 0; k < count; ++k) {
            // A word keeps at most 511 characters.
            const std::size_t kept = lengths[k] < k_text_max ? lengths[k] : k_text_max;
            out.text_[starts[k] + kept] = '\0';
            out.start_[k] = static_cast<std::uint16_t>(starts[k]);
            out.length_[k] = static_cast<std::uint16_t>(kept);
        }
        out.text_[end] = '\0';
        out.count = count;
        return out;
    }
    // Blanks and long words spread over more than the buffer holds: each word
    // is copied on its own, cut to what it keeps.
    std::size_t used = 0;
    for (int k = 0; k < count; ++k) {
        const std::size_t kept = lengths[k] < k_text_max ? lengths[k] : k_text_max;
        std::memcpy(out.text_ + used, line + starts[k], kept);
        out.text_[used + kept] = '\0';
        out.start_[k] = static_cast<std::uint16_t>(used);
        out.length_[k] = static_cast<std::uint16_t>(kept);
        used += kept + 1;
    }
    out.count = count;
    return out;
}
