// Places where a netlist is read as written but probably not as it was meant.
// Finding them never changes what the import did.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diagnostics/netlist_scan.h"

class vrn_circuit;

struct netlist_warning {
    std::int32_t line = 0;  // physical line (1-based) where the logical line starts
    std::string code;       // short kebab-case name of the case
    std::string text;       // what was read, and what to write instead
};

// The warnings of a scanned netlist, ordered by line. substituted holds each
// statement's text after quoted expressions were replaced (one entry per
// statement; values are judged on it); when its size differs from the
// statements, the texts as read are used. circuit, when given, is the record
// the import left: sources judged by their type and waveform (a PWL that
// repeats, a position type from the period alone) are looked up there.
//
// Codes: title-is-element, indented-continuation, indented-comment,
// inline-comment, milli-not-mega, femto-farad, separate-suffix,
// source-value-suffix, non-numeric-value, blanks-around-equals,
// lower-case-option, lower-case-keyword (a source type keyword or IC= written
// in lower case, which the reader does not see), pwl-repeats,
// position-by-period.
std::vector<netlist_warning> find_warnings(const netlist_scan& scan,
                                           const std::vector<std::string>& substituted,
                                           const vrn_circuit* circuit);
