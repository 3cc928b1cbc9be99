// The readable forms of a report: the text summary and the netlist listing.
#pragma once

#include <string>

#include "report/import_report.h"
#include "report/report_blocks.h"

// The text summary: result and message first (the message after FILE:LINE:
// when it points at a line of the file) with the elements a failed check is
// about, then windings, node and loop counts, the element table, inductors,
// sources, probes, couplings and settings, and last the warnings, why each
// source follows what it follows, and the loops that hold windings.
std::string text_report(const import_report& report);

// Takes a report's text a block at a time.
using text_writer = report_writer;

// The same summary handed to write in blocks as it is made, one after the
// other: together they are text_report's text, which a large circuit's report
// need not hold whole.
void write_text_report(const import_report& report, const text_writer& write);

// The file a message is shown with: FILE:LINE when the message points at a line
// of the file, FILE otherwise.
std::string located_file(const import_report& report);

// A place in the file as compilers write it: FILE:LINE:COLUMN, FILE:LINE when
// the column is not known (0), FILE when the line is not known (0).
std::string file_position(const std::string& file, std::int32_t line, std::int32_t column);

// Every element's netlist line in slot order, then the probes' lines, one a line.
std::string netlist_listing(const import_report& report);
