#include "netlist/netlist_words.h"

#include "circuit/fixed_text.h"
#include "circuit/text.h"

namespace {

const std::string k_no_word;

}  // namespace

const std::string& line_words::operator[](int k) const
{
    if (k < 1 || k > count)
        return k_no_word;
    return words[k - 1];
}

line_words split_words(const char* text, int max_words)
{
    line_words out;
    if (max_words > line_words::k_max_words)
        max_words = line_words::k_max_words;
    const char* p = text ? text : "";
    while (out.count < max_words) {
        while (is_space_char(*p))
            ++p;
        if (*p == '\0')
            break;
        const char* start = p;
        while (*p != '\0' && !is_space_char(*p))
            ++p;
        // Straight into the word's own storage: no text made and moved per word.
        const auto length = static_cast<std::size_t>(p - start);
        out.words[out.count++].assign(start, length < k_text_max ? length : k_text_max);
    }
    return out;
}
