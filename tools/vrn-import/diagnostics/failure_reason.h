// What exactly is wrong when the record's failure is one of the reader's
// generic ones: the word of the quoted line and why the reader refuses it, the
// ground no element connects, the model words an element takes, the name no
// line defines. The message itself never changes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "diagnostics/error_location.h"
#include "diagnostics/netlist_scan.h"

class vrn_circuit;

struct failure_reason {
    std::string text;  // one sentence; empty when the message needs no reason
    // The line the failure is about when the message quotes none (the model
    // line of a model the check refused, or the element that names it).
    std::optional<error_location> location;
    // The word of the line the reason is about: the first word it quotes
    // ('...'); empty when it quotes none.
    std::string word;
};

// The reason for the failure of a netlist import that circuit's failure code
// names. location is where the message's quoted line stands (locate_error),
// substituted the statements' texts after quoted expressions were replaced
// (one entry per statement), message the import's message (read only for the
// device name a device-name message judges, which it alone holds), file_lines
// the file's physical lines (for the block structure, which the statements no
// longer show).
failure_reason find_failure_reason(const vrn_circuit& circuit, const netlist_scan& scan,
                                   const std::vector<std::string>& substituted, const std::string& message,
                                   const std::optional<error_location>& location,
                                   const std::vector<std::string>& file_lines);
