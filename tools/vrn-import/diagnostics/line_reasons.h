// Why the reader refuses one line of a netlist: an element line or a
// statement line with the invalid-data message, a device name it judges.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "circuit/error_text.h"
#include "diagnostics/reason_statements.h"

namespace failure_reasons {

// Why the reader refused the element line at index at with its invalid-data
// message; capacity is the number of element slots, the size of the reader's
// node table.
std::string element_data_reason(const std::vector<netlist_statement>& lines, std::size_t at,
                                std::size_t capacity, bool sph_form);

// Why the reader refused a statement line with its invalid-data message.
std::string statement_data_reason(const netlist_statement& statement, bool sph_form);

// Why the reader calls the device name of the line at index at invalid,
// undefined, redefined or unsupported (verdict, one of the device_name_ codes).
std::string device_reason(const std::vector<netlist_statement>& lines, std::size_t at,
                          const std::string& name, failure_code verdict, bool sph_form);

}  // namespace failure_reasons
