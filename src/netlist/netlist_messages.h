// The message forms of the netlist reader, shared by its passes and its element lines.
#pragma once

#include "circuit/error_text.h"

// "Invalid data format" quoting a line; false.
inline bool fail_invalid_data(const char* line)
{
    return fail(failure_code::data_format_invalid,
                "Error in netlist file.\nInvalid data format in line: \n%s", line);
}

// A device name judged by verdict (one of the four device_name_ codes) in a
// line, which the message words "invalid", "undefined", "redefined" or
// "unsupported"; false.
inline bool fail_device_name(const char* name, failure_code verdict, const char* line)
{
    const char* word = verdict == failure_code::device_name_invalid     ? "invalid"
                       : verdict == failure_code::device_name_undefined ? "undefined"
                       : verdict == failure_code::device_name_redefined ? "redefined"
                                                                        : "unsupported";
    return fail(verdict, "Error in netlist file.\nDeviceName '%s' is %s in line: \n%s", name, word, line);
}

// A value that had to be positive (or, for a gain, nonzero); false.
inline bool fail_zero_value(const char* line)
{
    return fail(failure_code::value_not_positive,
                "Error in netlist file.\nZero or negative value found in line: \n%s", line);
}

// A later pass met a line that does not fit the tables the counting pass sized:
// the file changed between two passes. Nothing is written past a table; false.
inline bool fail_changed_file(const char* line)
{
    return fail(failure_code::file_changed_while_read,
                "Error in netlist file.\nThe file changed while it was read, at line: \n%s", line);
}
