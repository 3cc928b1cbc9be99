// Text operations shared by every reader and by the element classes: lines,
// words, names, NAME(arguments) and KEY=value splits, numbers with scale words.
// Output buffers are k_text_size (512) bytes; texts hold at most 511 characters.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// True when c is a decimal digit, "+", "-" or ".": c may start a value.
bool is_number_start(char c) noexcept;

// True for the white space between words: space, tab, line feed, vertical tab,
// form feed and carriage return, whatever the C locale of the host says.
constexpr bool is_space_char(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// True for printable ASCII, blank to "~": what stays at the end of a line
// read, once the trailing characters outside it are removed.
constexpr bool is_printable(char c) noexcept
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x20 && b <= 0x7E;
}

// True for the decimal digits 0 to 9, whatever the C locale of the host says.
constexpr bool is_digit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

// c upper-cased as an unsigned byte, ASCII only: 'a' to 'z' become 'A' to 'Z',
// every other byte (those above 127 too) stays.
constexpr unsigned char upper_byte(char c) noexcept
{
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'a' && b <= 'z') ? static_cast<unsigned char>(b - 'a' + 'A') : b;
}

// True when a and b are equal as upper-cased (ASCII) bytes, as compare_names
// finds two names without NUL bytes equal.
constexpr bool same_names(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper_byte(a[i]) != upper_byte(b[i]))
            return false;
    return true;
}

// Copies the first word of text (at most 511 characters) into out (512 bytes);
// false when text holds no word, out untouched.
bool copy_first_word(const char* text, char* out) noexcept;

// Compares a and b as upper-cased (ASCII) bytes, unsigned: 0 when equal, -1 when
// a sorts first (a prefix sorts first), 1 otherwise. A null text counts as empty.
std::int32_t compare_names(const char* a, const char* b) noexcept;

// Overwrites the first c in text with r (r may be the terminator, which cuts the
// text there). Returns the position, or null when c does not occur, when text is
// null or when c is the terminator itself.
char* replace_first(char* text, char c, char r) noexcept;

// Returns the position of word n of text, or null when text has n words or fewer
// (or text is null). A negative n gives text itself.
const char* token_at(const char* text, int n) noexcept;
char* token_at(char* text, int n) noexcept;

// The position of the terminator of text; null for a null text.
const char* end_of(const char* text) noexcept;

// Reads a finite decimal number at the start of text, after white space, in the
// form a "%lf" scan reads a decimal one: an optional sign, digits with an
// optional point (at least one digit), an optional exponent. Infinities, NaN,
// hexadecimal forms and values beyond the double range are no numbers: false,
// value untouched. On success *after, when given, points past the number. The
// point is "." whatever the C locale of the host says.
bool scan_decimal(const char* text, double& value, const char** after = nullptr) noexcept;

// Reads a number (scan_decimal) and an optional scale word (the same word or
// the next one): F 1e-15, P 1e-12, N 1e-9, U 1e-6, M 1e-3 (MIL 25.4e-6, MEG
// 1e6), K 1e3, G 1e9, T 1e12. Only the lower-case word "farad" is read
// unscaled; "rad" converts radians to degrees. A text that is not a number, and
// a number that scaling takes beyond the double range, give 0.
double parse_value(const char* text) noexcept;

// Reads a value as parse_value does and tells whether it is one: false, value
// untouched, for a text that is not a number and for a number that scaling
// takes beyond the double range. A number too small for a double is one: it
// reads as the nearest double, 0 at the end.
bool read_value(const char* text, double& value) noexcept;

// The integer a C "%d" scan reads at the start of text (white space first).
// False, value untouched, when there is none or it lies outside the int32 range.
bool leading_int32(const char* text, std::int32_t& value) noexcept;

// Splits text, cut at its first ")", at its first sep: rest receives what follows
// sep, name the first word before it. True when a word stands before sep. Without
// sep the whole cut text goes to rest and the result is false.
bool split_at(const char* text, char* name, char* rest, char sep) noexcept;

// Splits KEY=value: key receives KEY, value the number of the rest read with
// parse_value. False (value untouched) when the split fails.
bool parse_key_value(const char* text, char* key, double& value) noexcept;

// The position right after the last "/", backslash or ":" of path; the start of
// the path when there is none.
const char* path_file_part(const char* path) noexcept;

// The position of the last "." of a file name, or null when a separator comes
// first or there is none.
const char* path_extension(const char* name) noexcept;

// The one reader of physical lines, for every circuit file the library reads
// and the tool's second reading of them. Reads the next line that holds a word into buffer (512 bytes): at most
// 511 characters a piece (a longer physical line continues as the next line),
// the text ending at a NUL byte, with trailing characters outside printable
// ASCII (a carriage return, a line feed) removed. Null, buffer an empty text,
// at the end of file and on a read error, which read_failed
// (circuit/file_reading.h) tells apart. A last line without a line feed is a
// line like any other.
//
// With long_line given, a physical line is never split: one longer than 511
// characters is read to its end, buffer keeps its first 511 characters and
// *long_line is set (such a line is returned even when its first 511 hold no
// word); *long_line is cleared for every other line.
//
// With position given, the physical lines read are counted there, and
// position->line becomes the line the returned text starts on. With
// text_length given, the length of the returned text is set there.
//
// The file's bytes are taken from the stream itself, nothing past the line, so
// that other reads of the file may follow at once; or, given ahead, from the
// file read ahead a block at a time (read_ahead_block), for a file read
// through its lines alone.
struct line_position {
    std::int64_t lines_ended = 0;  // line ends read so far
    std::int64_t line = 0;         // 1-based line of the text last returned

    // line as a 32-bit line number; INT32_MAX for every line beyond it.
    std::int32_t line_number() const noexcept
    {
        return line > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(line);
    }
};
char* read_line(std::FILE* file, char* buffer, bool* long_line = nullptr, line_position* position = nullptr,
                std::size_t* text_length = nullptr) noexcept;

// A file's bytes read ahead of its lines a block at a time, for read_line: a
// line then costs no call of the C library. The block holds bytes past the
// file's position: forget them after opening or rewinding the file, read the
// file through the block alone, and one file at a time. A failed read drops
// the bytes held, as std::fgets drops the piece it was reading.
class read_ahead_block {
public:
    void forget() noexcept;

    // Takes the next piece into buffer (512 bytes), terminated, and returns its
    // number of bytes; 0 when nothing is left or a read failed. A piece is what
    // one std::fgets of 512 bytes reads: up to and including a line feed, at
    // most 511 bytes, fewer at the end of the file, NUL bytes taken like any.
    std::size_t read_piece(std::FILE* file, char* buffer) noexcept;

    // Passes over the rest of a line after a piece of 511 bytes without a line
    // feed, up to and including its line feed.
    struct passed_rest {
        bool printable = false;   // it held a printable character
        bool line_ended = false;  // a line feed ended it, not the end of the file or a failed read
    };
    passed_rest pass_rest_of_line(std::FILE* file) noexcept;

private:
    // Moves the bytes not taken to the start and reads more after them; false
    // when the read gave nothing (the end of the file, or a failed read).
    bool refill(std::FILE* file) noexcept;

    static constexpr std::size_t k_size = 32768;
    char bytes_[k_size];
    std::size_t at_ = 0;  // bytes_[at_, end_) are still to be taken
    std::size_t end_ = 0;
};
char* read_line(std::FILE* file, read_ahead_block& ahead, char* buffer, bool* long_line = nullptr,
                line_position* position = nullptr, std::size_t* text_length = nullptr) noexcept;

// Appends value as a "%.16G" conversion writes it in the present C locale.
void append_g16(std::string& out, double value);
// Appends value as a "%d" conversion writes it.
void append_int(std::string& out, std::int32_t value);

// ASCII upper-casing in place; bytes above 127 are left alone.
void upper_case(char* text) noexcept;

// The key under which a name is looked up in a hash table: its text up to the
// first NUL, upper-cased like upper_case. Two names have one key exactly when
// compare_names finds them equal.
std::string name_key(const char* name);
