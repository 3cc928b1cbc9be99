// The JSON form of a report: one object, keys always present, in a fixed order.
#pragma once

#include <string>

#include "import_report.h"

// The report as one JSON object followed by a line feed. Arrays of objects
// have one object a line and each loop row is one line, so reports diff well.
std::string json_report(const import_report& report);
