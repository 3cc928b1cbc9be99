#include "netlist/line_reader.h"

#include <cstdint>
#include <cstring>

#include "circuit/file_reading.h"
#include "circuit/fixed_text.h"
#include "circuit/text.h"

char g_pending_line[512] = {};

namespace {

// Whether the physical line in g_pending_line was longer than 511 characters.
bool g_pending_long = false;
// The length of the text in g_pending_line.
std::size_t g_pending_length = 0;
// The physical lines read since the reset, and the line g_pending_line starts on.
line_position g_position;
std::int32_t g_pending_start = 0;

// The file's bytes read ahead of the pieces taken, a block at a time, so that
// a line costs no call of the C library: g_block[g_block_at, g_block_end) are
// still to be taken. Emptied by the reset; a rewound file needs the reset too.
constexpr std::size_t k_block_size = 32768;
static_assert(k_block_size > k_text_max, "a whole piece fits in the block");
char g_block[k_block_size];
std::size_t g_block_at = 0;
std::size_t g_block_end = 0;

std::int32_t line_number(std::int64_t line) noexcept
{
    return line > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(line);
}

bool is_printable(char c) noexcept
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x20 && b <= 0x7E;
}

// Moves the bytes not taken to the start of the block and reads more after
// them. False when the read gave nothing: the end of the file, or a failed read,
// after which every byte held is dropped, as std::fgets drops the piece it was
// reading when a read fails.
bool refill_block(std::FILE* file) noexcept
{
    const std::size_t held = g_block_end - g_block_at;
    if (held > 0 && g_block_at > 0)
        std::memmove(g_block, g_block + g_block_at, held);
    g_block_at = 0;
    g_block_end = held;
    const std::size_t got = read_block(g_block + held, k_block_size - held, file);
    g_block_end += got;
    if (got < k_block_size - held && read_failed(file)) {
        g_block_at = 0;
        g_block_end = 0;
        return false;
    }
    return got > 0;
}

// Takes the next piece of the file into buffer (512 bytes), terminated: the
// bytes one std::fgets of 512 bytes reads, that is up to and including a line
// feed, at most 511 of them, fewer at the end of the file; NUL bytes are taken
// like any other. Returns the number of bytes, 0 when nothing is left or a read
// failed.
std::size_t take_piece(std::FILE* file, char* buffer) noexcept
{
    for (;;) {
        const std::size_t held = g_block_end - g_block_at;
        const std::size_t span = held < k_text_max ? held : k_text_max;
        const char* start = g_block + g_block_at;
        const void* feed = std::memchr(start, '\n', span);
        std::size_t length = 0;
        if (feed != nullptr)
            length = static_cast<std::size_t>(static_cast<const char*>(feed) - start) + 1;
        else if (held >= k_text_max)
            length = k_text_max;
        else if (refill_block(file))
            continue;
        else {
            // The end of the file (nothing after a failed read): the rest, which
            // the refill moved to the start of the block.
            start = g_block + g_block_at;
            length = g_block_end - g_block_at;
        }
        std::memcpy(buffer, start, length);
        buffer[length] = '\0';
        g_block_at += length;
        return length;
    }
}

// Takes the rest of a physical line after its first 511 characters, up to and
// including its line feed; true when it holds any printable character, which
// trailing controls are not.
bool skip_rest_of_line(std::FILE* file) noexcept
{
    bool printable = false;
    for (;;) {
        const char* start = g_block + g_block_at;
        const std::size_t held = g_block_end - g_block_at;
        const void* feed = std::memchr(start, '\n', held);
        const char* stop = feed != nullptr ? static_cast<const char*>(feed) : start + held;
        for (const char* p = start; p != stop && !printable; ++p)
            printable = is_printable(*p);
        if (feed != nullptr) {
            g_block_at += static_cast<std::size_t>(stop - start) + 1;
            ++g_position.lines_ended;
            return printable;
        }
        g_block_at = g_block_end;
        if (!refill_block(file))
            return printable;
    }
}

// The next physical line that holds a word into g_pending_line, as read_line
// (circuit/text.h) reads it with a long-line flag and a position: never split,
// trailing characters outside printable ASCII removed, the text ending at the
// first NUL byte. False at the end of the file and after a failed read.
bool read_pending_line(std::FILE* file) noexcept
{
    for (;;) {
        const std::size_t length = take_piece(file, g_pending_line);
        if (length == 0)
            return false;
        const std::int64_t start = g_position.lines_ended + 1;
        const bool ends_line = g_pending_line[length - 1] == '\n';
        if (ends_line)
            ++g_position.lines_ended;
        const bool beyond = length == k_text_max && !ends_line && skip_rest_of_line(file);
        g_position.line = start;
        // A NUL byte inside the piece ends the text early.
        const void* nul = std::memchr(g_pending_line, '\0', length);
        std::size_t n = nul != nullptr
                            ? static_cast<std::size_t>(static_cast<const char*>(nul) - g_pending_line)
                            : length;
        while (n > 0 && !is_printable(g_pending_line[n - 1]))
            --n;
        g_pending_line[n] = '\0';
        g_pending_long = beyond;
        g_pending_length = n;
        if (beyond)
            return true;
        for (std::size_t i = 0; i < n; ++i)
            if (!is_space_char(g_pending_line[i]))
                return true;
    }
}

}  // namespace

void reset_line_reader() noexcept
{
    g_pending_line[0] = '\0';
    g_pending_long = false;
    g_pending_length = 0;
    g_position = line_position{};
    g_pending_start = 0;
    g_block_at = 0;
    g_block_end = 0;
}

char* read_logical_line(std::FILE* file, char* buffer, bool* overflow, std::int32_t* first_line) noexcept
{
    std::int32_t start = g_pending_line[0] != '\0' ? g_pending_start : 0;
    // A physical line longer than 511 characters is never split into lines of
    // its own: it makes the logical line it belongs to too long.
    bool dropped = g_pending_long;
    // Only the text and its terminator: the bytes after it mean nothing.
    std::size_t length = g_pending_line[0] != '\0' ? g_pending_length : 0;
    std::memcpy(buffer, g_pending_line, length);
    buffer[length] = '\0';
    g_pending_line[0] = '\0';
    g_pending_long = false;
    for (;;) {
        if (!read_pending_line(file)) {
            g_pending_line[0] = '\0';
            g_pending_long = false;
            break;
        }
        g_pending_start = line_number(g_position.line);
        if (g_pending_line[0] != '+')
            break;
        if (start == 0)
            start = g_pending_start;
        if (g_pending_long)
            dropped = true;
        g_pending_long = false;
        const char* more = g_pending_line + 1;
        const std::size_t more_length = g_pending_length - 1;
        const std::size_t room = k_text_max - length;
        const std::size_t n = more_length < room ? more_length : room;
        if (n < more_length)
            dropped = true;
        std::memcpy(buffer + length, more, n);
        length += n;
        buffer[length] = '\0';
        g_pending_line[0] = '\0';
    }
    if (overflow != nullptr)
        *overflow = dropped;
    if (first_line != nullptr)
        *first_line = buffer[0] != '\0' ? start : 0;
    return buffer;
}

netlist_line next_netlist_line(std::FILE* file, char* buffer, netlist_line_origin* origin) noexcept
{
    // Wide enough that no file could make it wrap.
    std::int64_t depth = 0;
    char word[k_text_size];
    netlist_line_origin found;
    for (;;) {
        bool overflow = false;
        read_logical_line(file, buffer, &overflow, &found.line);
        const char* first = token_at(buffer, 0);
        if (first == nullptr) {
            // A long line whose first 511 characters are blank still holds words.
            if (overflow && depth == 0) {
                if (origin != nullptr)
                    *origin = found;
                return netlist_line::too_long;
            }
            if (g_pending_line[0] != '\0')
                continue;
            break;
        }
        if (buffer[0] == '*') {
            found.comment_before = true;
            continue;
        }
        // Only a word starting with "." can open or close a block.
        if (first[0] == '.') {
            copy_first_word(first, word);
            if (compare_names(word, ".SUBCKT") == 0) {
                ++depth;
                continue;
            }
            if (compare_names(word, ".ENDS") == 0) {
                if (token_at(buffer, 1) != nullptr)
                    --depth;
                else
                    depth = 0;
                continue;
            }
        }
        if (depth == 0) {
            if (origin != nullptr)
                *origin = found;
            return overflow ? netlist_line::too_long : netlist_line::statement;
        }
        if (depth < 0)
            break;
    }
    if (depth == 0)
        return netlist_line::end_of_input;
    std::snprintf(buffer, k_text_size, "%s", "Invalid .SUBCKT format");
    return netlist_line::subcircuit_error;
}
