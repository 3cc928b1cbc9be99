// Where in a netlist file the line that a reader message quotes stands.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/netlist_scan.h"

struct error_location {
    std::int32_t line = 0;  // physical line (1-based) where the quoted logical line starts
    std::string text;       // that logical line as the file has it
    // 1-based byte column in that physical line of the word the failure is
    // about (the word the reason names); 1 when no word is known there.
    std::int32_t column = 1;
};

// The line a reader message quotes after "in line: " or "at line: ", or
// nothing when the message quotes none.
std::optional<std::string> quoted_line(const std::string& message);

// Finds the statement line the message quotes. substituted holds each
// statement's text after its quoted expressions were replaced (one entry per
// statement, or empty to match only the texts as read): the statement pass
// quotes that working copy. A message cut at 511 characters matches the line
// it begins. Of several equal lines the first is taken, except that a
// "redefined" message names the first of them that repeats an earlier
// definition of the same element, model or probe. A control-source message
// quotes the switch as written back, so it is found by the switch's name.
std::optional<error_location> locate_error(const netlist_scan& scan,
                                           const std::vector<std::string>& substituted,
                                           const std::string& message);

// The device line a schematic message quotes ("... in line\n'LINE'."), found
// in the schematic file at path: the first physical line that reads as LINE
// once its trailing non-printable characters are dropped, as the schematic
// reader reads it. A message cut at 511 characters matches the line it begins.
// Nothing when the message quotes no line or the file holds no such line.
std::optional<error_location> locate_schematic_error(const std::string& path, const std::string& message);
