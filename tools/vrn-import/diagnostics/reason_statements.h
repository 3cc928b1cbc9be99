// The statements of a netlist as the reader's passes see them, and the word
// tests that the reasons for the reader's messages share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diagnostics/netlist_scan.h"

namespace failure_reasons {

// A statement with the line it starts on.
struct netlist_statement {
    std::int32_t line;
    std::string text;  // after quoted expressions were replaced
    std::vector<std::string> words;
};

// The statements of scan, with the texts of substituted (one per statement)
// in place of the texts as read when there are as many.
std::vector<netlist_statement> statements_of(const netlist_scan& scan,
                                             const std::vector<std::string>& substituted);

std::string upper(std::string text);
// Whether two names are the same when case is ignored, as the reader compares them.
bool same_name(const std::string& a, const std::string& b);
// The word in single quotes.
std::string quoted(const std::string& word);

bool is_element_line(const netlist_statement& statement);
// The sph DC marker line builds no element and takes no slot.
bool is_marker(const netlist_statement& statement, bool sph_form);
// Whether the statement is the .MODEL line of the model name.
bool is_model_of(const netlist_statement& statement, const std::string& name);
// The node words of an element line that the reader looks up, in its order.
std::vector<std::string> node_words(const netlist_statement& statement, bool sph_form);
// A node named like a ground (GND, GROUND in any case) that is not the ground,
// as a note to append to a reason; empty when no element line names one.
std::string ground_alias_note(const std::vector<netlist_statement>& lines, bool sph_form);

}  // namespace failure_reasons
