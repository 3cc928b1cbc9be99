// Where in a netlist file the line that a reader message quotes stands.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "circuit/error_text.h"
#include "diagnostics/netlist_scan.h"

class vrn_circuit;
class vrn_element;

struct error_location {
    std::int32_t line = 0;  // physical line (1-based) where the quoted logical line starts
    std::string text;       // that logical line as the file has it
    // 1-based byte column in that physical line of the word the failure is
    // about (the word the reason names); 1 when no word is known there.
    std::int32_t column = 1;
};

// The element in the slot the record's failure names; null when it names none.
const vrn_element* failed_element(const vrn_circuit& circuit);

// The line that the message of a failure of this code quotes, read from the
// message's own fixed form (the quoted line ends it, after "in line: " or
// "at line: "), which is where the library keeps it; nothing when a failure
// of this code quotes none.
std::optional<std::string> quoted_line(failure_code code, const std::string& message);

// Finds the statement line that the message of the record's failure quotes. substituted holds each
// statement's text after its quoted expressions were replaced (one entry per
// statement, or empty to match only the texts as read): the statement pass
// quotes that working copy. A message cut at 511 characters matches the line
// it begins. Of several equal lines the first is taken, except that a
// "redefined" message names the first of them that repeats an earlier
// definition of the same element, model or probe. A control-source failure
// is found by the name of the switch it names (its message quotes the switch
// as written back, which is no line of the file).
std::optional<error_location> locate_error(const netlist_scan& scan,
                                           const std::vector<std::string>& substituted,
                                           const vrn_circuit& circuit, const std::string& message);

// The device line that a schematic message of a refused entry
// (schematic_line_invalid) quotes ("... in line\n'LINE'."), found
// in the schematic file at path: the first physical line that reads as LINE
// once its trailing non-printable characters are dropped, as the schematic
// reader reads it. A message cut at 511 characters matches the line it begins.
// Nothing when the message quotes no line or the file holds no such line.
std::optional<error_location> locate_schematic_error(const std::string& path, failure_code code,
                                                     const std::string& message);
