// The readable forms of a report: the text summary and the netlist listing.
#pragma once

#include <string>

#include "import_report.h"

// The text summary: result and message first, then windings, node and loop
// counts, the element table, inductors, sources, probes, couplings and settings.
std::string text_report(const import_report& report);

// Every element's netlist line in slot order, then the probes' lines, one a line.
std::string netlist_listing(const import_report& report);
