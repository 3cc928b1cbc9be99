// JSON texts for the tool's reports: strings escaped to valid JSON in UTF-8,
// numbers that read back to the same double.
#pragma once

#include <string>
#include <string_view>

// Appends text as a quoted JSON string. Quotes, backslashes and control
// characters are escaped; well-formed UTF-8 sequences pass through; any other
// byte (a circuit file may hold Latin-1 or plain garbage) becomes \u00XX, the
// code point of the same value, so the output is always valid UTF-8.
void append_json_string(std::string& out, std::string_view text);

// Whether text needs no escape in a JSON string: printable ASCII without a
// quote or a backslash, which append_json_string writes as it is.
bool json_string_is_plain(std::string_view text);

// Appends a double as the shortest JSON number that reads back to the same
// value, with ".0" after an integral value so that it reads as a real number.
// Infinities and NaN have no JSON form and are written as null.
void append_json_number(std::string& out, double value);

// Length of the well-formed UTF-8 sequence at the start of text (1 to 4), or 0
// when the first byte does not start one (a stray continuation byte, an
// overlong form, a surrogate, a code point above U+10FFFF, a cut sequence).
std::size_t utf8_sequence_length(std::string_view text);

// Appends text to out: well-formed UTF-8 sequences of two or more bytes pass
// through unchanged; every ASCII byte and every byte that starts no such
// sequence goes to escape, which appends it in the form the output needs.
template <typename Escape>
void append_escaped_utf8(std::string& out, std::string_view text, Escape escape)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t sequence = c < 0x80 ? 0 : utf8_sequence_length(text.substr(i));
        if (sequence > 0) {
            out.append(text.data() + i, sequence);
            i += sequence;
        } else {
            escape(c);
            ++i;
        }
    }
}
