// The process-wide message of the last failed import step, the failure code
// the present record carries beside it, and the helpers that write them.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

#if defined(__MINGW32__)
// The MinGW runtime's C99 formatting (__USE_MINGW_ANSI_STDIO) understands %zu and %lld.
#define VRN_PRINTF(format_index, first_arg) __attribute__((format(gnu_printf, format_index, first_arg)))
#elif defined(__GNUC__)
#define VRN_PRINTF(format_index, first_arg) __attribute__((format(printf, format_index, first_arg)))
#else
#define VRN_PRINTF(format_index, first_arg)
#endif

// What failed, one value per message the library writes; none while no
// import step failed. The code is never exported: it lives on the record
// (vrn_circuit::failure) for the readers of the record, so that what failed is
// known without reading the message's words.
enum class failure_code : std::uint8_t {
    none,
    // The path checks (their messages reach only the caller's buffer).
    path_too_long,
    extension_missing,
    extension_unsupported,
    // The host interface and the import driver.
    out_of_memory,
    internal_error,
    unreported_failure,  // a reader or check failed without a message
    // Opening and reading the files.
    netlist_file_unopened,
    schematic_file_unopened,
    circuit_file_unreadable,
    source_type_file_unreadable,
    // The netlist reader.
    subcircuit_block_broken,
    data_format_invalid,
    expression_invalid,
    parameter_line_invalid,  // a .PARAM or .EXPRESSION line
    netlist_without_elements,
    ground_missing,
    device_name_invalid,
    device_name_undefined,
    device_name_redefined,
    device_name_unsupported,
    value_not_positive,
    file_changed_while_read,
    control_source_missing,
    // The elements and their models.
    source_text_invalid,
    model_unresolved,
    // The schematic reader.
    schematic_device_unsupported,
    schematic_without_elements,
    schematic_line_invalid,
    single_element_loop,
    schematic_blocks_incomplete,
    external_windings_missing,
    nodes_unnumbered,
    // The topology checks.
    back_emf_name_reserved,
    ground_improperly_connected,
    element_improperly_connected,
    voltage_probe_improperly_connected,
    independent_subcircuits,
    source_loop,
    cotree_loop_missing,
    strand_winding_loop,
};

// What the last failed import step failed on: its code and, where the message
// is about one element, that element's slot.
struct failure_record {
    failure_code code = failure_code::none;
    std::int32_t element = -1;  // the element slot the failure is about; -1 when none
};

// The message of the last failure of the import pipeline; empty (first byte 0)
// when there is none. A message holds at most 511 characters; a longer one is cut.
extern char g_error_text[512];

// Empties g_error_text and resets the present record's failure (when there
// is a record).
void clear_error() noexcept;

// Replaces the message with a formatted one, cut to 511 characters, sets the
// present record's failure to code (when there is a record), and returns
// false. Never pass g_error_text itself as an argument.
bool fail(failure_code code, const char* format, ...) noexcept VRN_PRINTF(2, 3);

// The same for a failure about the element in slot element.
bool fail_element(failure_code code, std::int32_t element, const char* format, ...) noexcept VRN_PRINTF(3, 4);

// The same as fail, but keeps a message (and its code) that is already there,
// so the caller reports the first problem it meets rather than the last.
bool fail_first(failure_code code, const char* format, ...) noexcept VRN_PRINTF(2, 3);

// Formats into a string of whatever length the text needs (element lines and
// model texts, whose size grows with their values).
std::string format_text(const char* format, ...) VRN_PRINTF(1, 2);
std::string format_text_v(const char* format, std::va_list args);

// Appends a formatted text to out.
void append_text(std::string& out, const char* format, ...) VRN_PRINTF(2, 3);
