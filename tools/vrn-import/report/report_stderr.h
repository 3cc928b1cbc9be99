// What standard error carries, in the form compilers, editors and CI
// annotators read: FILE:LINE:COL: error: MESSAGE, a note with the reason, and
// FILE:LINE:COL: warning: TEXT [CODE] for every warning.
#pragma once

#include <string>

#include "report/import_report.h"

// The error of a failed import (the library's message unchanged after
// "error: ", its line breaks kept; "FILE: error: MESSAGE" when no line is
// known), its reason as a note at the same place, then each warning. colour
// adds terminal colours to the place and the severity. Empty for a clean
// successful import.
std::string diagnostic_lines(const import_report& report, bool colour);

// One warning about the whole file rather than a line of it (the SPICE deck's
// standstill): "FILE: warning: TEXT [CODE]".
std::string file_warning_line(const std::string& file, const std::string& text, const std::string& code,
                              bool colour);
