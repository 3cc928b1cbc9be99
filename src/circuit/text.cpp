#include "circuit/text.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <system_error>

#include "circuit/file_reading.h"
#include "circuit/fixed_text.h"

namespace {

// number scaled by the scale word at after (the rest of the number's word or
// the next word); infinite when the scale takes it beyond the double range.
double scaled_number(double number, const char* after) noexcept;

// The value of the decimal text [start, end) (the form scan_decimal accepts)
// when it can be had with one exact rounding: its digits make an integer of at
// most 2^53 and its power of ten lies within 10^-22 to 10^22, both exact
// doubles, so the one multiplication or division rounds exactly as strtod
// does. Only where doubles are computed in their own precision (no wider
// intermediate that would round twice). False for every other text, which
// strtod then reads.
bool exact_decimal(const char* start, const char* end, double& value) noexcept
{
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
    static constexpr double k_powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = start;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    std::uint64_t digits = 0;
    int significant = 0;  // digits taken into `digits`, leading zeros left out
    int exponent = 0;
    bool point = false;
    for (; p < end; ++p) {
        const char c = *p;
        if (c == '.') {
            point = true;
            continue;
        }
        if (!is_digit(c))
            break;
        if (digits == 0 && c == '0') {
            if (point)
                --exponent;
            continue;
        }
        if (++significant > 16)
            return false;
        digits = digits * 10 + static_cast<unsigned>(c - '0');
        if (point)
            --exponent;
    }
    if (p < end) {
        // The exponent: "e" or "E", an optional sign and at least one digit.
        ++p;
        const bool down = *p == '-';
        if (*p == '+' || *p == '-')
            ++p;
        int written = 0;
        for (; p < end; ++p) {
            if (written > 1000)
                return false;
            written = written * 10 + (*p - '0');
        }
        exponent += down ? -written : written;
    }
    if (digits > (std::uint64_t{1} << 53))
        return false;
    double number = static_cast<double>(digits);
    if (digits != 0) {
        if (exponent < -22 || exponent > 22)
            return false;
        number = exponent >= 0 ? number * k_powers[exponent] : number / k_powers[-exponent];
    }
    value = negative ? -number : number;
    return true;
#else
    (void)start;
    (void)end;
    (void)value;
    return false;
#endif
}

}  // namespace

bool is_number_start(char c) noexcept
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool copy_first_word(const char* text, char* out) noexcept
{
    while (is_space_char(*text))
        ++text;
    if (*text == '\0')
        return false;
    std::size_t n = 0;
    while (n < k_text_max && text[n] != '\0' && !is_space_char(text[n])) {
        out[n] = text[n];
        ++n;
    }
    out[n] = '\0';
    return true;
}

std::int32_t compare_names(const char* a, const char* b) noexcept
{
    // Compared on the fly rather than on upper-cased copies: the result is the
    // same and no name length limit applies. A null text counts as empty.
    if (a == nullptr)
        a = "";
    if (b == nullptr)
        b = "";
    for (;; ++a, ++b) {
        const unsigned char x = upper_byte(*a);
        const unsigned char y = upper_byte(*b);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

char* replace_first(char* text, char c, char r) noexcept
{
    // The terminator is never searched for: overwriting it would leave an
    // unterminated text.
    if (text == nullptr || c == '\0')
        return nullptr;
    char* at = std::strchr(text, c);
    if (at != nullptr)
        *at = r;
    return at;
}

const char* token_at(const char* text, int n) noexcept
{
    if (text == nullptr)
        return nullptr;
    if (n < 0)
        return text;
    const char* p = text;
    for (int k = 0;; ++k) {
        while (is_space_char(*p))
            ++p;
        if (*p == '\0')
            return nullptr;
        if (k == n)
            return p;
        while (*p != '\0' && !is_space_char(*p))
            ++p;
    }
}

char* token_at(char* text, int n) noexcept
{
    return const_cast<char*>(token_at(static_cast<const char*>(text), n));
}

const char* end_of(const char* text) noexcept
{
    return text == nullptr ? nullptr : text + std::strlen(text);
}

bool scan_decimal(const char* text, double& value, const char** after) noexcept
{
    if (text == nullptr)
        return false;
    const char* p = text;
    while (is_space_char(*p))
        ++p;
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    // "0x" starts a hexadecimal form, which a decimal number never is.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        return false;
    bool digits = false;
    while (is_digit(*p)) {
        ++p;
        digits = true;
    }
    if (*p == '.') {
        ++p;
        while (is_digit(*p)) {
            ++p;
            digits = true;
        }
    }
    if (!digits)
        return false;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        if (is_digit(*q)) {
            while (is_digit(*q))
                ++q;
            p = q;
        }
    }
    // The conversion sees exactly the decimal text, with the point the C
    // library expects in the present locale.
    const auto length = static_cast<std::size_t>(p - start);
    if (length > k_text_max)
        return false;
    if (exact_decimal(start, p, value)) {
        if (after != nullptr)
            *after = p;
        return true;
    }
    char copy[k_text_size];
    std::memcpy(copy, start, length);
    copy[length] = '\0';
    const char point = *std::localeconv()->decimal_point;
    if (point != '.' && point != '\0')
        if (char* at = std::strchr(copy, '.'))
            *at = point;
    char* end = nullptr;
    const double number = std::strtod(copy, &end);
    if (end != copy + length || !std::isfinite(number))
        return false;
    value = number;
    if (after != nullptr)
        *after = p;
    return true;
}

double parse_value(const char* text) noexcept
{
    double value = 0.0;
    (void)read_value(text, value);
    return value;
}

bool read_value(const char* text, double& value) noexcept
{
    double number = 0.0;
    const char* after = nullptr;
    if (!scan_decimal(text, number, &after))
        return false;
    const double scaled = scaled_number(number, after);
    if (!std::isfinite(scaled))
        return false;
    value = scaled;
    return true;
}

namespace {

double scaled_number(double number, const char* after) noexcept
{
    const char* word = after;
    while (is_space_char(*word))
        ++word;
    if (*word == '\0')
        return number;
    if (number == 0.0)
        return 0.0;
    std::size_t length = 0;
    while (word[length] != '\0' && !is_space_char(word[length]))
        ++length;
    if (length == 5 && std::strncmp(word, "farad", 5) == 0)
        return number;
    if (length == 3 && std::strncmp(word, "rad", 3) == 0)
        return number * 180.0 / std::numbers::pi;
    const unsigned char first = upper_byte(word[0]);
    const unsigned char second = length > 1 ? upper_byte(word[1]) : 0;
    const unsigned char third = length > 2 ? upper_byte(word[2]) : 0;
    switch (first) {
        case 'F':
            return number * 1e-15;
        case 'P':
            return number * 1e-12;
        case 'N':
            return number * 1e-9;
        case 'U':
            return number * 1e-6;
        case 'M':
            if (second == 'I' && third == 'L')
                return number * 25.4e-6;
            if (second == 'E' && third == 'G')
                return number * 1e6;
            return number * 1e-3;
        case 'K':
            return number * 1e3;
        case 'G':
            return number * 1e9;
        case 'T':
            return number * 1e12;
        default:
            return number;
    }
}

}  // namespace

bool leading_int32(const char* text, std::int32_t& value) noexcept
{
    char* after = nullptr;
    // A number beyond the range of long long comes back clamped, so outside int32 too.
    const long long number = std::strtoll(text, &after, 10);
    if (after == text || number < INT32_MIN || number > INT32_MAX)
        return false;
    value = static_cast<std::int32_t>(number);
    return true;
}

bool split_at(const char* text, char* name, char* rest, char sep) noexcept
{
    if (text == nullptr)
        return false;
    char copy[k_text_size];
    copy_text(copy, text);
    replace_first(copy, ')', '\0');
    char* at = sep == '\0' ? nullptr : std::strchr(copy, sep);
    if (at == nullptr) {
        std::memcpy(rest, copy, std::strlen(copy) + 1);
        return false;
    }
    *at = '\0';
    std::memcpy(rest, at + 1, std::strlen(at + 1) + 1);
    return copy_first_word(copy, name);
}

bool parse_key_value(const char* text, char* key, double& value) noexcept
{
    char rest[k_text_size];
    if (!split_at(text, key, rest, '='))
        return false;
    value = parse_value(rest);
    return true;
}

const char* path_file_part(const char* path) noexcept
{
    if (path == nullptr)
        return nullptr;
    const char* part = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '/' || *p == '\\' || *p == ':')
            part = p + 1;
    return part;
}

const char* path_extension(const char* name) noexcept
{
    const char* dot = nullptr;
    if (name == nullptr)
        return nullptr;
    for (const char* p = name; *p != '\0'; ++p) {
        if (*p == '.')
            dot = p;
        else if (*p == '/' || *p == '\\' || *p == ':')
            dot = nullptr;
    }
    return dot;
}

namespace {

// What read_line looks at in a piece it read.
struct piece_read {
    bool got = false;          // a piece was read: not the end of the file, no failed read
    std::size_t text_end = 0;  // its bytes before the first NUL, the most the line keeps
    bool goes_on = false;      // 511 bytes without a line feed: the line goes on past it
    bool ends_line = false;    // it ends with its line's line feed; told when line ends are asked for
};

// The byte a piece read from the stream itself fills its buffer with before
// the read when line ends are asked for, so that the bytes the read left alone
// tell where the piece's terminator is, also when the piece holds NUL bytes of
// its own.
constexpr char k_untouched = '\x01';

// True when the piece a read left in buffer (filled with k_untouched before)
// ends with its line's line feed. The terminator is the last NUL before the
// bytes the read left alone.
bool piece_ends_line(const char* buffer) noexcept
{
    // Mostly the piece holds no NUL of its own: the first NUL is the
    // terminator when every byte after it is untouched, which one block
    // comparison tells rather than a step back per byte.
    static const auto untouched = [] {
        std::array<char, k_text_size> bytes{};
        bytes.fill(k_untouched);
        return bytes;
    }();
    std::size_t end = std::strlen(buffer);
    if (end >= k_text_max || std::memcmp(buffer + end + 1, untouched.data(), k_text_max - end) != 0) {
        end = k_text_max;
        while (end > 0 && buffer[end] == k_untouched)
            --end;
    }
    return end > 0 && buffer[end] == '\0' && buffer[end - 1] == '\n';
}

// The pieces of a file's lines from the stream itself: one std::fgets a piece
// and the rest of a long line one std::fgetc a character, nothing past the line.
struct stream_pieces {
    std::FILE* file;

    piece_read read_piece(char* buffer, bool line_end_asked) const noexcept
    {
        // A piece of 511 bytes ends in the terminator at its last byte.
        buffer[k_text_max] = 'x';
        if (line_end_asked)
            std::memset(buffer, k_untouched, k_text_size);
        piece_read piece;
        if (read_text(buffer, static_cast<int>(k_text_size), file) == nullptr) {
            buffer[0] = '\0';
            return piece;
        }
        piece.got = true;
        piece.text_end = std::strlen(buffer);
        piece.goes_on = buffer[k_text_max] == '\0' && buffer[k_text_max - 1] != '\n';
        // A line feed right before the first NUL ends the piece (the read stops
        // at a line feed, so that NUL is the terminator); only other pieces need
        // the search for the terminator.
        piece.ends_line = (piece.text_end > 0 && buffer[piece.text_end - 1] == '\n') ||
                          (line_end_asked && piece_ends_line(buffer));
        return piece;
    }

    read_ahead_block::passed_rest pass_rest_of_line() const noexcept
    {
        read_ahead_block::passed_rest rest;
        int c = read_char(file);
        for (; c != EOF && c != '\n'; c = read_char(file))
            if (is_printable(static_cast<char>(c)))
                rest.printable = true;
        rest.line_ended = c == '\n';
        return rest;
    }
};

// The same pieces from a file read ahead a block at a time.
struct block_pieces {
    std::FILE* file;
    read_ahead_block& ahead;

    piece_read read_piece(char* buffer, bool /*line_end_asked: always told*/) const noexcept
    {
        piece_read piece;
        const std::size_t length = ahead.read_piece(file, buffer);
        if (length == 0)
            return piece;
        piece.got = true;
        const void* nul = std::memchr(buffer, '\0', length);
        piece.text_end =
            nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - buffer) : length;
        piece.ends_line = buffer[length - 1] == '\n';
        piece.goes_on = length == k_text_max && !piece.ends_line;
        return piece;
    }

    read_ahead_block::passed_rest pass_rest_of_line() const noexcept { return ahead.pass_rest_of_line(file); }
};

// True when text[0, length) holds a character other than white space.
bool holds_word(const char* text, std::size_t length) noexcept
{
    for (std::size_t i = 0; i < length; ++i)
        if (!is_space_char(text[i]))
            return true;
    return false;
}

// read_line, its pieces taken from pieces.
template <class Pieces>
char* read_line_from(const Pieces& pieces, char* buffer, bool* long_line, line_position* position,
                     std::size_t* text_length) noexcept
{
    for (;;) {
        const piece_read piece = pieces.read_piece(buffer, position != nullptr);
        if (!piece.got)
            return nullptr;
        const std::int64_t start = position != nullptr ? position->lines_ended + 1 : 0;
        bool line_ended = piece.ends_line;
        bool beyond = false;
        if (long_line != nullptr) {
            // The rest of a physical line longer than a piece makes the line
            // long when it holds anything that stays once trailing controls
            // are removed.
            if (piece.goes_on) {
                const read_ahead_block::passed_rest rest = pieces.pass_rest_of_line();
                beyond = rest.printable;
                line_ended = rest.line_ended;
            }
            *long_line = beyond;
        }
        if (position != nullptr) {
            if (line_ended)
                ++position->lines_ended;
            position->line = start;
        }
        // A NUL byte inside the piece ends the text early.
        std::size_t kept = piece.text_end;
        while (kept > 0 && !is_printable(buffer[kept - 1]))
            --kept;
        buffer[kept] = '\0';
        if (beyond || holds_word(buffer, kept)) {
            if (text_length != nullptr)
                *text_length = kept;
            return buffer;
        }
    }
}

}  // namespace

char* read_line(std::FILE* file, char* buffer, bool* long_line, line_position* position,
                std::size_t* text_length) noexcept
{
    return read_line_from(stream_pieces{file}, buffer, long_line, position, text_length);
}

char* read_line(std::FILE* file, read_ahead_block& ahead, char* buffer, bool* long_line,
                line_position* position, std::size_t* text_length) noexcept
{
    return read_line_from(block_pieces{file, ahead}, buffer, long_line, position, text_length);
}

void read_ahead_block::forget() noexcept
{
    at_ = 0;
    end_ = 0;
}

bool read_ahead_block::refill(std::FILE* file) noexcept
{
    const std::size_t held = end_ - at_;
    if (held > 0 && at_ > 0)
        std::memmove(bytes_, bytes_ + at_, held);
    at_ = 0;
    end_ = held;
    const std::size_t got = read_block(bytes_ + held, k_size - held, file);
    end_ += got;
    if (got < k_size - held && read_failed(file)) {
        at_ = 0;
        end_ = 0;
        return false;
    }
    return got > 0;
}

std::size_t read_ahead_block::read_piece(std::FILE* file, char* buffer) noexcept
{
    static_assert(k_size > k_text_max, "a whole piece fits in the block");
    for (;;) {
        const std::size_t held = end_ - at_;
        const std::size_t span = held < k_text_max ? held : k_text_max;
        const char* start = bytes_ + at_;
        const void* feed = std::memchr(start, '\n', span);
        std::size_t length = 0;
        if (feed != nullptr)
            length = static_cast<std::size_t>(static_cast<const char*>(feed) - start) + 1;
        else if (held >= k_text_max)
            length = k_text_max;
        else if (refill(file))
            continue;
        else {
            // The end of the file (nothing after a failed read): the rest, which
            // the refill moved to the start of the block.
            start = bytes_ + at_;
            length = end_ - at_;
        }
        std::memcpy(buffer, start, length);
        buffer[length] = '\0';
        at_ += length;
        return length;
    }
}

read_ahead_block::passed_rest read_ahead_block::pass_rest_of_line(std::FILE* file) noexcept
{
    passed_rest rest;
    for (;;) {
        const char* start = bytes_ + at_;
        const std::size_t held = end_ - at_;
        const void* feed = std::memchr(start, '\n', held);
        const char* stop = feed != nullptr ? static_cast<const char*>(feed) : start + held;
        for (const char* p = start; p != stop && !rest.printable; ++p)
            rest.printable = is_printable(*p);
        if (feed != nullptr) {
            at_ += static_cast<std::size_t>(stop - start) + 1;
            rest.line_ended = true;
            return rest;
        }
        at_ = end_;
        if (!refill(file))
            return rest;
    }
}

void append_g16(std::string& out, double value)
{
    char text[64];
    // A finite value under a "." decimal point: to_chars writes what printf's
    // "%.16g" writes (its definition), and "%G" differs only in the case of the
    // exponent's "e". Anything else goes through the C library itself.
    const char* point = std::isfinite(value) ? std::localeconv()->decimal_point : nullptr;
    if (point != nullptr && point[0] == '.' && point[1] == '\0') {
        const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 16);
        if (written.ec == std::errc()) {
            for (char* p = text; p != written.ptr; ++p)
                if (*p == 'e')
                    *p = 'E';
            out.append(text, written.ptr);
            return;
        }
    }
    const int n = std::snprintf(text, sizeof text, "%.16G", value);
    if (n > 0)
        out.append(text, static_cast<std::size_t>(n < static_cast<int>(sizeof text) ? n : sizeof text - 1));
}

void append_int(std::string& out, std::int32_t value)
{
    char text[16];
    const auto written = std::to_chars(text, text + sizeof text, value);
    out.append(text, written.ptr);
}

void upper_case(char* text) noexcept
{
    if (text == nullptr)
        return;
    for (; *text != '\0'; ++text)
        *text = static_cast<char>(upper_byte(*text));
}

std::string name_key(const char* name)
{
    std::string key(name != nullptr ? name : "");
    upper_case(key.data());
    return key;
}
