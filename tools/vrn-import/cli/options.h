// The command line of vrn-import: windings, report form, output files, circuit file.
//
// Every option is one row of the option table: its names, its value, its help
// text and the handler that takes it into tool_options. The help text, the
// manual page and the shell completion are all made from that table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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

// When standard error is coloured.
enum class colour_mode {
    automatic,  // on a terminal, unless NO_COLOR is set
    always,
    never,
};

struct tool_options {
    tool_action action = tool_action::import_file;
    std::vector<winding_option> windings;         // in host order
    std::vector<std::string> winding_files;       // every --winding-file FILE, in order
    bool json = false;                            // --json
    bool netlist = false;                         // --netlist
    bool strict = false;                          // --strict: a warning fails the run
    colour_mode colour = colour_mode::automatic;  // --color=WHEN
    std::string dot_path;                         // --dot FILE; empty when not asked for
    std::string spice_path;                       // --export-spice FILE; empty when not asked for
    std::optional<double> speed_rpm;              // --speed RPM; none: the rotor stands still
    std::string waveforms_path;                   // --waveforms FILE; empty when not asked for
    std::int32_t points = 400;                    // --points N: samples per waveform
    std::string plot_path;                        // --plot FILE; empty when not asked for
    std::string circuit_path;
};

// One row of the option table.
struct option_row {
    const char* name;        // the long form, "--winding"
    const char* short_name;  // the short form, "-w", or nullptr
    const char* argument;    // the value's placeholder ("SPEC", "FILE"), or nullptr for a flag
    const char* help;        // what the option does; '\n' separates the lines of the help text
    // Takes the option into options; value is empty for a flag. False with a
    // one-line reason in error when the value is refused.
    bool (*handle)(tool_options& options, std::string_view value, std::string& error);
    // The words the value may be, blank-separated, for the shell completion;
    // nullptr when any value goes (a FILE placeholder completes file names).
    const char* choices = nullptr;
};

// The options in the order the help text lists them.
std::span<const option_row> option_table();

// Reads one winding declaration: NAME[:ic=AMPS][:tag=N][:non-strand]. AMPS is a finite
// decimal number, N a 32-bit integer; a part given twice keeps its last value.
// On a bad declaration returns false with a one-line reason in error.
bool parse_winding_declaration(std::string_view declaration, winding_option& winding, std::string& error);

// Reads the arguments after the program name. Options and the circuit file may
// come in any order; "--" ends the options. A value is taken from the next
// argument or after "=" (--winding=SPEC); a flag takes none. --json and
// --netlist exclude each other, since each replaces the text report. On a usage
// error returns false with a one-line reason in error.
bool parse_options(const std::vector<std::string>& args, tool_options& options, std::string& error);
// The same for the arguments main is given, argv[1] to argv[argc - 1], read
// in place.
bool parse_options(int argc, const char* const* argv, tool_options& options, std::string& error);

// Whether --color=WHEN colours standard error: always, never, or (auto) when
// it is a terminal and the NO_COLOR variable (no_color, null when unset) is
// unset or empty.
bool colour_wanted(colour_mode mode, bool terminal, const char* no_color);

// What the tool does and what its exit status means, as the help text and the
// manual page say it.
extern const char* const k_tool_summary;      // one line
extern const char* const k_tool_description;  // a paragraph, '\n' between its lines
extern const char* const k_tool_exit_status;  // a paragraph, '\n' between its lines

// The text of --help.
std::string usage_text();
