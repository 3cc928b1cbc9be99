// The JSON form of a report: one object, keys always present, in a fixed order.
#pragma once

#include <string>

#include "report/import_report.h"
#include "report/report_blocks.h"

// The report as one JSON object followed by a line feed. Arrays of objects
// have one object a line and each loop row is one line, so reports diff well.
std::string json_report(const import_report& report);

// Takes a report's JSON text a block at a time.
using json_writer = report_writer;

// The same text handed to write in blocks as it is made, one after the
// other: together they are json_report's text, which a large circuit's
// report need not hold whole.
void write_json_report(const import_report& report, const json_writer& write);
