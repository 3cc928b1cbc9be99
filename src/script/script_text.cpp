#include "script/script_text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "circuit/text.h"

std::FILE* script_file = nullptr;
long long line_start = 0;
script_write_state script_writes;
long long g_script_writes_before_failure = -1;

namespace {

char script_buffer[k_script_buffer_size];

void record_failure(int error)
{
    if (!script_writes.failed) {
        script_writes.failed = true;
        script_writes.error = error;
    }
}

// Hands the buffer to the file; false (the buffer dropped) when that fails.
bool hand_over()
{
    const std::size_t length = script_writes.buffered;
    script_writes.buffered = 0;
    if (length == 0)
        return true;
    errno = 0;
    if (std::fwrite(script_buffer, 1, length, script_file) == length)
        return true;
    record_failure(errno);
    return false;
}

// Whether one more write may add its bytes: none after a failure, and none
// once the failures the tests ask for have begun.
bool write_allowed()
{
    if (script_writes.failed)
        return false;
    if (g_script_writes_before_failure == 0) {
        record_failure(ENOSPC);
        return false;
    }
    if (g_script_writes_before_failure > 0)
        --g_script_writes_before_failure;
    return true;
}

// Adds the bytes of text to the buffer, handing it over whenever it fills;
// false when a hand-over failed.
bool append(std::string_view text)
{
    while (!text.empty()) {
        if (script_writes.buffered == k_script_buffer_size && !hand_over())
            return false;
        const std::size_t part = std::min(text.size(), k_script_buffer_size - script_writes.buffered);
        std::memcpy(script_buffer + script_writes.buffered, text.data(), part);
        script_writes.buffered += part;
        text.remove_prefix(part);
    }
    return true;
}

// Adds text with every double quote in it doubled.
bool append_doubling_quotes(std::string_view text)
{
    for (std::size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"')) {
        if (!append(text.substr(0, quote + 1)) || !append("\""))
            return false;
        text.remove_prefix(quote + 1);
    }
    return append(text);
}

// Moves the position by the length bytes just written from the pieces: on
// Windows text mode stores each newline among them as "\r\n".
void move_position(std::initializer_list<std::string_view> pieces, std::size_t length)
{
    script_writes.position += static_cast<long long>(length);
#if defined(_WIN32)
    for (const std::string_view piece : pieces)
        script_writes.position += std::count(piece.begin(), piece.end(), '\n');
#else
    (void)pieces;
#endif
}

// One write of text as it is.
bool write_bytes(std::string_view text)
{
    if (!write_allowed() || !append(text))
        return false;
    move_position({text}, text.size());
    return true;
}

// What a text written as a literal holds: whether it can be one
// (is_script_literal) and how many double quotes it doubles.
struct literal_scan {
    bool literal = true;
    std::size_t quotes = 0;
};

literal_scan scan_literal(std::initializer_list<std::string_view> pieces) noexcept
{
    literal_scan scan;
    for (const std::string_view piece : pieces) {
        for (const char c : piece) {
            if (!is_printable(c))
                scan.literal = false;
            scan.quotes += c == '"' ? 1 : 0;
        }
    }
    return scan;
}

// Copies text to out (an empty text may have no bytes at all); the end of the copy.
char* copy_into(char* out, std::string_view text) noexcept
{
    if (!text.empty())
        std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// Puts the pieces at the end of the buffer, in quotes when quoted, every inner
// quote doubled when there are any, then the separator, if any.
bool append_token(std::initializer_list<std::string_view> pieces, bool quoted, std::size_t quotes,
                  std::size_t length, script_text separator)
{
    const std::size_t total = length + separator.view.size();
    if (quotes == 0 && total <= k_script_buffer_size) {
        // Saves 0.6 s of 2.7 s at 1,000,000 terminals: one room check and no
        // call per quote, piece and separator.
        if (total > k_script_buffer_size - script_writes.buffered && !hand_over())
            return false;
        char* out = script_buffer + script_writes.buffered;
        if (quoted)
            *out++ = '"';
        for (const std::string_view piece : pieces)
            out = copy_into(out, piece);
        if (quoted)
            *out++ = '"';
        copy_into(out, separator.view);
        script_writes.buffered += total;
        return true;
    }
    bool appended = !quoted || append("\"");
    for (const std::string_view piece : pieces)
        appended = appended && (quotes > 0 ? append_doubling_quotes(piece) : append(piece));
    return appended && (!quoted || append("\"")) && append(separator.view);
}

// emit_token for the pieces one after the other, then the separator (if any)
// unmeasured; as one literal when quoted, with the given count of inner quotes
// to double. A literal holds no newline.
bool emit_measured(std::initializer_list<std::string_view> pieces, bool quoted, std::size_t quotes,
                   script_text separator)
{
    std::size_t length = quoted ? 2 + quotes : 0;
    for (const std::string_view piece : pieces)
        length += piece.size();
    if (script_writes.position - line_start + static_cast<long long>(length) > k_script_line_limit) {
        // The continuation belongs to the new line: its underscore, its stored
        // newline and its indent all count towards the next measurement.
        const long long position = script_writes.position;
        write_bytes("_\n  ");
        line_start = position;
    }
    if (!write_allowed() || !append_token(pieces, quoted, quotes, length, separator))
        return false;
    if (!quoted)
        move_position(pieces, 0);
    move_position({separator.view}, length + separator.view.size());
    return true;
}

}  // namespace

bool flush_script_buffer()
{
    if (script_file == nullptr)
        return false;
    return hand_over() && !script_writes.failed;
}

bool write_script_text(script_text text)
{
    if (script_file == nullptr || !text.given)
        return false;
    return write_bytes(text.view);
}

bool emit_token(script_text text)
{
    if (script_file == nullptr || !text.given)
        return false;
    return emit_measured({text.view}, false, 0, nullptr);
}

bool is_script_literal(const char* text) noexcept
{
    return text != nullptr && scan_literal({std::string_view(text)}).literal;
}

bool emit_quoted(script_text text, script_text separator)
{
    if (!text.given)
        return false;
    return emit_quoted_pieces({text.view}, separator);
}

bool emit_quoted_pieces(std::initializer_list<std::string_view> pieces, script_text separator)
{
    if (script_file == nullptr)
        return false;
    const literal_scan scan = scan_literal(pieces);
    if (!scan.literal)
        return false;
    return emit_measured(pieces, true, scan.quotes, separator);
}

namespace {

// "%g" of x when it is one of the numbers most of the script holds, with six
// significant digits, written without an exponent and not near a rounding
// tie: 10^-4 <= |x| < 10^6 whose digits do not round up into a seventh.
// Returns 0 for any other x, which the general formatter takes.
std::size_t format_plain_number(double x, char (&text)[k_number_text_size]) noexcept
{
    // 10^e for e from -4 to 6: the doubles nearest 10^-4 .. 10^-1 lie above
    // them, so no double between the two compares in the wrong decade.
    constexpr double k_decades[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    constexpr double k_scales[] = {1e9, 1e8, 1e7, 1e6, 1e5, 1e4, 1e3, 1e2, 1e1, 1e0};
    const double magnitude = std::fabs(x);
    if (!(magnitude >= k_decades[0] && magnitude < k_decades[10]))
        return 0;
    int decade = 0;  // the exponent + 4
    while (magnitude >= k_decades[decade + 1])
        ++decade;
    // The six significant digits: one rounding in the product, about 1e-10 at
    // most, so a fraction more than 1e-6 from one half rounds as the exact
    // value does.
    const double scaled = magnitude * k_scales[decade];
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) < 1e-6)
        return 0;
    const auto digits_value = static_cast<std::int32_t>(whole) + (fraction > 0.5 ? 1 : 0);
    if (digits_value < 100000 || digits_value > 999999)
        return 0;
    char digits[6];
    std::int32_t rest = digits_value;
    for (int i = 5; i >= 0; --i, rest /= 10)
        digits[i] = static_cast<char>('0' + rest % 10);
    int last = 5;  // the last digit written: trailing zeros after the point go
    const int exponent = decade - 4;
    const int integer_digits = exponent >= 0 ? exponent + 1 : 0;
    while (last >= integer_digits && last > 0 && digits[last] == '0')
        --last;
    std::size_t n = 0;
    if (x < 0)
        text[n++] = '-';
    if (exponent < 0) {
        text[n++] = '0';
        text[n++] = '.';
        for (int i = exponent + 1; i < 0; ++i)
            text[n++] = '0';
    }
    for (int i = 0; i <= last; ++i) {
        if (exponent >= 0 && i == integer_digits)
            text[n++] = '.';
        text[n++] = digits[i];
    }
    return n;
}

}  // namespace

std::size_t format_number(double x, char (&text)[k_number_text_size])
{
    // Saves 0.4 s of the 2.3 s a 1,000,000-terminal script takes with to_chars alone.
    if (const std::size_t length = format_plain_number(x, text))
        return length;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    // Saves 1.0 s of the 3.3 s a 1,000,000-terminal script took with snprintf.
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, x, std::chars_format::general, 6);
    return result.ec == std::errc() ? static_cast<std::size_t>(result.ptr - text) : 0;
#else
    // A library without floating-point to_chars (as some web toolchains have).
    const int length = std::snprintf(text, sizeof text, "%g", x);
    return length > 0 ? std::min(static_cast<std::size_t>(length), sizeof text - 1) : 0;
#endif
}

bool emit_number(double x, script_text separator)
{
    if (script_file == nullptr)
        return false;
    char number[k_number_text_size];
    const std::size_t length = format_number(x, number);
    return emit_measured({std::string_view(number, length)}, false, 0, separator);
}

bool emit_pair(script_text key, script_text value, script_text separator)
{
    if (!emit_quoted(key, ", "))
        return false;
    return emit_quoted(value, separator.given ? separator : ", ");
}

bool emit_flag(script_text key, bool flag, script_text separator)
{
    if (!emit_quoted(key, ", "))
        return false;
    return emit_measured({flag ? "true" : "false", separator.given ? separator.view : ", "}, false, 0, nullptr);
}

bool end_line()
{
    if (script_file == nullptr)
        return false;
    line_start = script_writes.position;
    return write_script_text("\n");
}
