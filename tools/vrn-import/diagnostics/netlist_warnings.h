// Places where a netlist is read as written but probably not as it was meant.
// Finding them never changes what the import did.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/netlist_scan.h"

class vrn_circuit;

struct netlist_warning {
    // Physical line (1-based) where the logical line starts; 0 when the
    // warning is about the command line rather than a line of the file.
    std::int32_t line = 0;
    std::string code;  // short kebab-case name of the case
    std::string text;  // what was read, and what to write instead
    // 1-based byte column of the word the warning is about in the physical
    // line; 0 when it is not known (the word stands on a continuation line, or
    // came from a quoted expression).
    std::int32_t column = 0;
    // The word the warning is about, as the line has it; empty when none.
    // place_columns finds it in the line.
    std::string word;
};

// The warnings of a scanned netlist, ordered by line. statements holds each
// statement's text after quoted expressions were replaced, and its words
// (values are judged on them). circuit, when given, is the record
// the import left: sources judged by their type and waveform (a PWL that
// repeats, a position type from the period alone) are looked up there.
//
// Codes: title-is-element, indented-continuation, indented-comment,
// inline-comment, milli-not-mega, femto-farad, separate-suffix,
// source-value-suffix, non-numeric-value, blanks-around-equals,
// lower-case-option, lower-case-keyword (a source type keyword or IC= written
// in lower case, which the reader does not see), pwl-repeats,
// position-by-period, unknown-suffix (a value whose letters after the number
// are neither a scale with a unit word nor a unit word alone: 1x, 1kk),
// missing-inductor (a coupling that names no L line of the file),
// unknown-option (an .OPTIONS word other than TEMP= and TNOM=).
std::vector<netlist_warning> find_warnings(const netlist_scan& scan, const split_statements& statements,
                                           const vrn_circuit* circuit);

// Physical lines longer than the 511 characters a line holds (long-line),
// from the file's physical_lines; the column is where the line is cut.
std::vector<netlist_warning> find_long_lines(const std::vector<std::string_view>& lines);

// Sets each warning's column from its word: the first place in its physical
// line (lines[line - 1]) where the word stands as a whole word.
void place_columns(std::vector<netlist_warning>& warnings, const std::vector<std::string_view>& lines);

// The 1-based column where word first stands as a whole word in text; 0 when
// it does not.
std::int32_t word_column(std::string_view text, std::string_view word);

// The physical lines of a file's bytes, split at line feeds, each with its
// trailing characters outside printable ASCII removed: views of bytes.
std::vector<std::string_view> physical_lines(const std::string& bytes);
