// A second reading of a netlist file through the library's line reader, line
// for line as the netlist reader takes it, keeping the physical line each
// logical line starts on, so that reports can point into the file. It never
// touches the circuit record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One logical line: a physical line with the text of its "+" continuation
// lines appended.
struct scanned_line {
    // The physical line it starts on: 1-based, every line of the file counted,
    // blank lines, comments and definition blocks included.
    std::int32_t line = 0;
    std::string text;  // at most 511 characters, as the reader holds it
    // The line holds more than 511 characters (a physical line of it, or its
    // continuations); the reader refuses such a line.
    bool too_long = false;
};

struct netlist_scan {
    bool readable = false;  // the file could be opened
    bool sph_form = false;
    // The .spi title: the first line that is neither blank nor a comment nor
    // inside a definition block. Every pass skips it.
    std::optional<scanned_line> title;
    // True when comment lines stand before the title.
    bool comments_before_title = false;
    // The statement lines the reader's passes see, in file order: no title, no
    // comments, nothing inside a .SUBCKT ... .ENDS block, and nothing from the
    // first .END line on.
    std::vector<scanned_line> statements;
    // The block structure is broken (a block left open, or an .ENDS with a name
    // and no open block); the statements stop where the reader gives up.
    bool subcircuit_error = false;
};

// Reads the netlist at path in the spi or the sph form. A file that cannot be
// opened gives an empty scan with readable false. Bytes are read as the C
// runtime's text mode delivers them, so line ends count as the reader sees them.
netlist_scan scan_netlist(const std::string& path, bool sph_form);

// Reads a whole file as the C runtime's text mode delivers it; false when it
// cannot be opened.
bool read_text_file(const std::string& path, std::string& bytes);

// What the library's line reading keeps of a piece of at most 511 characters:
// the text up to a NUL byte, trailing characters outside printable ASCII removed.
std::string kept_text_of(std::string piece);

// The words of a line, split at the reader's white space.
std::vector<std::string> line_words_of(const std::string& text);

// The first word of a line (empty when it has none), without splitting the rest.
std::string first_word_of(const std::string& text);

// The statements as the reader's passes judge them, split once and shared by
// every diagnosis that reads their words: each statement's text (after its
// quoted expressions were replaced, when they were) and that text's words,
// one entry per statement of the scan.
struct split_statements {
    std::vector<std::string> texts;
    std::vector<std::vector<std::string>> words;
};

// Splits substituted, one text per statement of scan; when its size differs
// from the statements, the texts as read are split instead.
split_statements split_statement_texts(const netlist_scan& scan, std::vector<std::string> substituted);
