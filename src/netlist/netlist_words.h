// The words of one netlist line, as the reader's passes take them.
#pragma once

#include <string>

// Up to six whitespace-delimited words of a line, numbered from 1. Words past
// the number found are empty; count is the number found (at most the number
// asked for).
struct line_words {
    static constexpr int k_max_words = 6;

    // Word k (1-based); the empty text for a k past the words found.
    const std::string& operator[](int k) const;
    const char* c_str(int k) const { return (*this)[k].c_str(); }

    std::string words[k_max_words];
    int count = 0;
};

// Splits text into at most max_words words (1 to 6) at space, tab, line feed,
// vertical tab, form feed and carriage return; a word holds at most 511
// characters.
line_words split_words(const char* text, int max_words);
