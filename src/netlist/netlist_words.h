// The words of one netlist line, as the reader's passes take them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "circuit/fixed_text.h"

// Up to six whitespace-delimited words of a line, numbered from 1. Words past
// the number found are empty; count is the number found (at most the number
// asked for). The words are copied, each with its terminator, into the
// object's own buffer: no allocation per line.
struct line_words {
    static constexpr int k_max_words = 6;

    // Word k (1-based); the empty text for a k past the words found.
    std::string_view operator[](int k) const
    {
        if (k < 1 || k > count)
            return {};
        return {text_ + start_[k - 1], length_[k - 1]};
    }
    const char* c_str(int k) const { return k < 1 || k > count ? "" : text_ + start_[k - 1]; }
    // Character i of word k; the terminator past its end.
    char at(int k, std::size_t i) const
    {
        const std::string_view word = (*this)[k];
        return i < word.size() ? word[i] : '\0';
    }

    int count = 0;

private:
    friend line_words split_words(const char* text, int max_words);
    char text_[k_max_words * k_text_size];
    std::uint16_t start_[k_max_words] = {};
    std::uint16_t length_[k_max_words] = {};
};

// Splits text into at most max_words words (1 to 6) at space, tab, line feed,
// vertical tab, form feed and carriage return; a word holds at most 511
// characters.
line_words split_words(const char* text, int max_words);
