// The netlist's logical lines: a physical line joined with the "+" continuation
// lines after it, with comment lines and .SUBCKT ... .ENDS definition blocks
// dropped. The netlist reader takes every statement line from here.
//
// The reader keeps one physical line read ahead in g_pending_line, so only one
// file can be read at a time; call reset_line_reader after opening or rewinding
// the file, before the first line of each pass.
#pragma once

#include <cstdint>
#include <cstdio>

// The physical line read ahead; empty when nothing is pending.
extern char g_pending_line[512];

// Empties g_pending_line.
void reset_line_reader() noexcept;

// Reads the next logical line into buffer (512 bytes) and returns buffer: the
// pending line with the text after the "+" of each continuation line appended
// directly, no blank inserted. An empty text with nothing pending means the file
// is exhausted; right after a reset the first call returns an empty text and
// leaves the file's first line pending (unless that line is a continuation).
//
// A logical line holds at most 511 characters. Continuation text beyond that is
// still read (so the next logical line starts where it should) but dropped;
// *overflow, when given, is set to whether anything was dropped.
//
// *first_line, when given, is set to the physical line (1-based, every line of
// the file counted since the reset) the logical line starts on; 0 for an empty
// text.
char* read_logical_line(std::FILE* file, char* buffer, bool* overflow = nullptr,
                        std::int32_t* first_line = nullptr) noexcept;

// What next_netlist_line found.
enum class netlist_line {
    // A statement line outside every definition block, in the buffer.
    statement,
    // The file ended with every definition block closed.
    end_of_input,
    // A definition block still open at the end of the file, or an ".ENDS" with a
    // name closing no block, followed by a further line or the end of the file.
    // The buffer holds "Invalid .SUBCKT format".
    subcircuit_error,
    // A statement line longer than 511 characters: a physical line of it is
    // longer (read to its end, never split), or its continuation lines make it
    // longer. The buffer holds its first 511 characters so the caller can
    // quote it; the reader refuses such a line with its invalid-data message
    // rather than cutting values off silently. A caller that discards the line
    // anyway (the title of an spi file) may treat it as a statement.
    too_long,
};

// Takes the next statement line into buffer (512 bytes). Lines with no word and
// comment lines (first character "*"; a continuation of a comment is part of
// it) are skipped. ".SUBCKT" opens a definition block (names compared in any
// case); ".ENDS" with a second word closes the innermost block, a bare ".ENDS"
// closes them all; every line inside a block, ".END" included, is skipped, and
// an over-long line inside a block or in a comment is skipped like any other.
//
// With origin given, a statement line (or a too-long one) is described there.
struct netlist_line_origin {
    std::int32_t line = 0;        // the physical line it starts on, as read_logical_line counts
    bool comment_before = false;  // a comment line was skipped on the way to it
};
netlist_line next_netlist_line(std::FILE* file, char* buffer, netlist_line_origin* origin = nullptr) noexcept;
