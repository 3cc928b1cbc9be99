// The command line of vrn-import: windings, report form, graph file, circuit file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One winding of the field model as --winding declares it.
struct winding_option {
    std::string name;            // without the leading L; at most 511 characters
    double initial_current = 0;  // ic=AMPS
    std::int32_t tag = 0;        // tag=N
    bool non_strand = false;     // non-strand: exempt from the strand-winding loop check
};

enum class tool_action {
    import_file,   // import the circuit file and report
    show_help,     // -h, --help
    show_version,  // --version
};

struct tool_options {
    tool_action action = tool_action::import_file;
    std::vector<winding_option> windings;  // in host order
    bool json = false;                     // --json
    bool netlist = false;                  // --netlist
    std::string dot_path;                  // --dot FILE; empty when not asked for
    std::string spice_path;                // --export-spice FILE; empty when not asked for
    std::string circuit_path;
};

// Reads one winding SPEC: NAME[:ic=AMPS][:tag=N][:non-strand]. AMPS is a finite
// decimal number, N a 32-bit integer; a part given twice keeps its last value.
// On a bad SPEC returns false with a one-line reason in error.
bool parse_winding_spec(const std::string& spec, winding_option& winding, std::string& error);

// Reads the arguments after the program name. Options and the circuit file may
// come in any order; "--" ends the options. Values are taken from the next
// argument or after "=" (--winding=SPEC, --dot=FILE, --export-spice=FILE). --json and --netlist
// exclude each other, since each replaces the text report. On a usage error
// returns false with a one-line reason in error.
bool parse_options(const std::vector<std::string>& args, tool_options& options, std::string& error);

// The text of --help.
std::string usage_text();
