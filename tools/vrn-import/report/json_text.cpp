// JSON string escaping and number formatting.
#include "report/json_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

std::size_t utf8_sequence_length(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;  // range of the second byte, narrower after some leads
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // shorter forms are overlong
        if (lead == 0xED)
            high = 0x9F;  // U+D800..U+DFFF are surrogates, not characters
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    if (byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

namespace {

// The bytes a JSON string holds as they are: printable ASCII but the quote
// and the backslash.
constexpr std::array<bool, 256> k_plain_bytes = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c <= 0x7E; ++c)
        plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

}  // namespace

bool json_string_is_plain(std::string_view text)
{
    bool plain = true;
    // Every byte is looked at, without a branch a byte: most texts are plain.
    for (const char c : text)
        plain &= k_plain_bytes[static_cast<unsigned char>(c)];
    return plain;
}

void append_json_string(std::string& out, std::string_view text)
{
    out += '"';
    // Most texts are printable ASCII that needs no escape: appended whole.
    if (json_string_is_plain(text)) {
        out += text;
        out += '"';
        return;
    }
    append_escaped_utf8(out, text, [&](unsigned char c) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c >= 0x80) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04X", c);
                    out += escape;
                } else {
                    out += static_cast<char>(c);
                }
                break;
        }
    });
    out += '"';
}

void append_json_number(std::string& out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // A whole number of at most 15 digits prints as its digits at 15
    // significant digits, and reads back exactly: written without a format.
    // Minus zero takes the general way, which keeps its sign.
    if (std::fabs(value) < 1e15 && value == std::trunc(value) && !(value == 0 && std::signbit(value))) {
        char digits[24];
        const std::to_chars_result end =
            std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value));
        out.append(digits, end.ptr);
        out += ".0";
        return;
    }
    // The shortest of 15, 16 or 17 significant digits that reads back exactly;
    // 17 always does.
    char number[40];
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(number, sizeof number, "%.*g", digits, value);
        if (std::strtod(number, nullptr) == value)
            break;
    }
    out += number;
    if (std::strpbrk(number, ".eE") == nullptr)
        out += ".0";
}
