#include "netlist/line_reader.h"

#include <cstdint>
#include <cstring>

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

// The file read ahead of its lines a block at a time, rather than one
// std::fgets a piece: 94 -> 82 ms at 200,000 ladder elements (vrn_bench).
// Emptied by the reset; a rewound file needs the reset too.
read_ahead_block g_ahead;

// The next physical line that holds a word into g_pending_line, as read_line
// (circuit/text.h) reads it with a long-line flag and a position: never split.
// False at the end of the file and after a failed read.
bool read_pending_line(std::FILE* file) noexcept
{
    return read_line(file, g_ahead, g_pending_line, &g_pending_long, &g_position, &g_pending_length) !=
           nullptr;
}

}  // namespace

void reset_line_reader() noexcept
{
    g_pending_line[0] = '\0';
    g_pending_long = false;
    g_pending_length = 0;
    g_position = line_position{};
    g_pending_start = 0;
    g_ahead.forget();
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
        g_pending_start = g_position.line_number();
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
