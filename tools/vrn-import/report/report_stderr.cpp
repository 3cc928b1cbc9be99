/*
 * Builds diagnostic lines as strings, plain or with terminal colours, and leaves printing to the
 * caller. A failed import gives its error and, if there is a reason, a note; warnings follow
 * whether or not the import succeeded. Both public functions go through add_line, which fixes the
 * shape of a line.
 */
#include "report/report_stderr.h"

#include "report/report_text.h"

namespace {

constexpr const char* k_bold = "\033[1m";
constexpr const char* k_red = "\033[1;31m";
constexpr const char* k_magenta = "\033[1;35m";
constexpr const char* k_cyan = "\033[1;36m";
constexpr const char* k_reset = "\033[m";

// One diagnostic: its place, its severity in its colour, and its text.
void add_line(std::string& out, bool colour, const std::string& place, const char* severity,
              const char* severity_colour, const std::string& text)
{
    // Each coloured run ends with a reset, so the blank and the message after it keep the
    // terminal's normal look.
    if (colour)
        out += std::string(k_bold) + place + ":" + k_reset + " " + severity_colour + severity + ":" + k_reset;
    else
        out += place + ": " + severity + ":";
    out += " " + text + '\n';
}

}  // namespace

std::string diagnostic_lines(const import_report& report, bool colour)
{
    std::string out;
    const circuit_diagnostics& diagnostics = report.diagnostics;
    if (!report.ok) {
        const std::string place =
            diagnostics.location
                ? file_position(report.file, diagnostics.location->line, diagnostics.location->column)
                : report.file;
        add_line(out, colour, place, "error", k_red, report.error);
        // The note repeats the error's place, so tools that read line by line can locate it too.
        if (!diagnostics.reason.empty())
            add_line(out, colour, place, "note", k_cyan, diagnostics.reason);
    }
    for (const netlist_warning& w : diagnostics.warnings) {
        std::string text = w.text + " [";
        // Just the code is coloured; the brackets around it stay plain.
        text += colour ? std::string(k_magenta) + w.code + k_reset : w.code;
        text += "]";
        add_line(out, colour, file_position(report.file, w.line, w.column), "warning", k_magenta, text);
    }
    return out;
}

std::string file_warning_line(const std::string& file, const std::string& text, const std::string& code,
                              bool colour)
{
    std::string out;
    add_line(out, colour, file, "warning", k_magenta,
             text + " [" + (colour ? std::string(k_magenta) + code + k_reset : code) + "]");
    return out;
}
