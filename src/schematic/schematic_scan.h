// Word and number scanning for schematic circuit files: keywords compared
// exactly as whole words, and the integer, number and word reads the file's
// entries are made of, both inside a line and straight from the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "circuit/fixed_text.h"

// True when word n of line exists and is exactly keyword (case-sensitive,
// whole word).
bool word_is(const char* line, int n, const char* keyword) noexcept;

// Reads an integer the way a "%d" scan does (base 10; base 0 reads it as "%i",
// with an octal or hexadecimal prefix): blanks skipped, an optional sign, the
// digits. On success p moves past the digits. False, p and value untouched,
// when no digit follows or the number lies outside the int32 range (no terminal
// id, node number or count of a file takes such a value).
bool scan_int(const char*& p, std::int32_t& value, int base = 10) noexcept;
// Reads a finite decimal number the way a "%lf" scan reads one (scan_decimal);
// false, p and value untouched, when none starts there. Infinities, NaN,
// hexadecimal forms and values beyond the double range are no numbers.
bool scan_number(const char*& p, double& value) noexcept;
// Reads one blank-delimited word, cut to 511 characters (the rest of a longer
// word is passed over); false, p untouched, at the end of the text.
bool scan_word(const char*& p, std::string& word);

// Words read one at a time straight from an open file, for the body of a device
// entry written over several lines. A number read takes only the leading part
// of a word that forms the number; the rest of that word is the next word, as
// with a formatted scan. Nothing past the delimiter after the last word taken
// is read from the file, so line-wise reading can resume right after it.
class file_words {
public:
    explicit file_words(std::FILE* file) noexcept : file_(file) {}

    // The next word, cut to 511 characters; false at the end of the file.
    bool next_word(std::string& word);
    // The next word as an integer (scan_int) or a number (scan_number). When the
    // word does not start with one, false and the word stays to be read next.
    bool next_int(std::int32_t& value, int base = 10);
    bool next_number(double& value);

private:
    // Makes the word being read available in pending_; false at the end of file.
    bool fill();

    std::FILE* file_;
    std::string pending_;  // the unread rest of the present word
};
