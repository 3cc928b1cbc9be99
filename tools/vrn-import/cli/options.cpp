// Command-line parsing of vrn-import: the option table, its handlers and the
// reading of the arguments; the winding file is read in winding_file.cpp, the
// output files are checked in output_files.cpp.
#include "cli/options.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "cli/winding_file.h"

namespace {

constexpr std::size_t k_name_max = 511;  // a winding record's name field holds 511 characters
// The fastest electric machines built turn a few hundred thousand rpm; a
// speed beyond this bound is a slip of the keyboard, and would make the
// deck's simulation run for minutes.
constexpr double k_speed_max = 1000000;

// Reads the whole text as a finite number. value is written only on success, so a caller's default
// survives a refused text.
bool read_number(const std::string& text, double& value)
{
    // strtod would stop at once on an empty text, with end on the terminating zero, and the text
    // would pass as 0.
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const double x = std::strtod(text.c_str(), &end);
    // The end test refuses trailing text, as in "5A"; isfinite refuses "inf" and "nan", which
    // strtod itself reads.
    if (*end != '\0' || errno == ERANGE || !std::isfinite(x))
        return false;
    value = x;
    return true;
}

// The integer counterpart of read_number, with the same rule that value changes only on success.
bool read_int32(const std::string& text, std::int32_t& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long long x = std::strtoll(text.c_str(), &end, 10);
    // ERANGE covers what long long cannot hold, the two comparisons what an int32 cannot:
    // 2147483648 is read without an error and then refused here.
    if (*end != '\0' || errno == ERANGE || x < INT32_MIN || x > INT32_MAX)
        return false;
    value = static_cast<std::int32_t>(x);
    return true;
}

}  // namespace

bool parse_winding_declaration(std::string_view declaration, winding_option& winding, std::string& error)
{
    // Clears what the caller's object held, so parts not given have their defaults. On a failure
    // it may be left partly filled.
    winding = winding_option{};
    const std::size_t colon = declaration.find(':');
    // Without a colon the position is npos and the whole declaration is the name; a colon in
    // front, as in ":tag=1", leaves the name empty.
    winding.name.assign(declaration.substr(0, colon));
    if (winding.name.empty()) {
        error = "winding '" + std::string(declaration) + "' has no name";
        return false;
    }
    if (winding.name.size() > k_name_max) {
        error = "winding name longer than 511 characters";
        return false;
    }
    // start sits on the colon before the part being read. For "A:ic=2:tag=3" it is 1, next is 6
    // and the part is the 4 characters "ic=2"; then start is 6, next is npos and the part is
    // "tag=3". Without a colon the loop does not run.
    std::size_t start = colon;
    while (start != std::string_view::npos) {
        const std::size_t next = declaration.find(':', start + 1);
        const std::string part(
            declaration.substr(start + 1, next == std::string_view::npos ? next : next - start - 1));
        if (part.starts_with("ic=")) {
            if (!read_number(part.substr(3), winding.initial_current)) {
                error = "winding '" + winding.name + "': ic needs a number of amperes, not '" +
                        part.substr(3) + "'";
                return false;
            }
        } else if (part.starts_with("tag=")) {
            if (!read_int32(part.substr(4), winding.tag)) {
                error = "winding '" + winding.name + "': tag needs a 32-bit integer, not '" + part.substr(4) +
                        "'";
                return false;
            }
        } else if (part == "non-strand") {
            winding.non_strand = true;
        } else {
            // An empty part lands here too, so "A:" and "A::tag=1" are refused.
            error = "winding '" + winding.name + "': unknown part '" + part +
                    "' (expected ic=AMPS, tag=N or non-strand)";
            return false;
        }
        start = next;
    }
    return true;
}

namespace {

// Reads one winding declaration into a new last winding; on a bad one the
// windings are as they were.
bool take_winding(tool_options& options, std::string_view declaration, std::string& error)
{
    // The winding is parsed in place in the vector, which is why a refused one has to be taken off
    // again.
    if (!parse_winding_declaration(declaration, options.windings.emplace_back(), error)) {
        options.windings.pop_back();
        return false;
    }
    return true;
}

// The flag handlers ignore their value: parse_arguments refuses "--json=x" before it calls them.
bool take_json(tool_options& options, std::string_view, std::string&)
{
    options.json = true;
    return true;
}

bool take_netlist(tool_options& options, std::string_view, std::string&)
{
    options.netlist = true;
    return true;
}

bool take_strict(tool_options& options, std::string_view, std::string&)
{
    options.strict = true;
    return true;
}

bool take_colour(tool_options& options, std::string_view value, std::string& error)
{
    // The words are compared exactly, so "Always" is refused. They also stand in the table row's
    // choices, and the two lists have to agree.
    if (value == "auto")
        options.colour = colour_mode::automatic;
    else if (value == "always")
        options.colour = colour_mode::always;
    else if (value == "never")
        options.colour = colour_mode::never;
    else {
        error = "option '--color' takes auto, always or never, not '" + std::string(value) + "'";
        return false;
    }
    return true;
}

// A file name for an output file; "--dot=" gives none.
bool take_path(std::string& path, const char* option, std::string_view value, std::string& error)
{
    // An empty path in tool_options means the output was not asked for, so an empty name let
    // through would silently drop the option. An empty next argument ends here as well as
    // "--dot=".
    if (value.empty()) {
        error = std::string("option '") + option + "' needs a file name";
        return false;
    }
    // An option given twice keeps the last name.
    path = value;
    return true;
}

bool take_dot(tool_options& options, std::string_view value, std::string& error)
{
    return take_path(options.dot_path, "--dot", value, error);
}

bool take_spice(tool_options& options, std::string_view value, std::string& error)
{
    return take_path(options.spice_path, "--export-spice", value, error);
}

bool take_speed(tool_options& options, std::string_view value, std::string& error)
{
    double rpm = 0;
    // read_number has already refused NaN, for which both comparisons would be false. The bounds
    // themselves are allowed.
    if (!read_number(std::string(value), rpm) || rpm < 0 || rpm > k_speed_max) {
        error = "option '--speed' needs a speed in rpm, a number from 0 to 1000000, not '" +
                std::string(value) + "'";
        return false;
    }
    // A given 0 is stored as a value and stays distinct from no --speed at all.
    options.speed_rpm = rpm;
    return true;
}

bool take_waveforms(tool_options& options, std::string_view value, std::string& error)
{
    return take_path(options.waveforms_path, "--waveforms", value, error);
}

bool take_points(tool_options& options, std::string_view value, std::string& error)
{
    std::int32_t points = 0;
    // Read into a local first, so a number outside the range leaves options.points as it was.
    if (!read_int32(std::string(value), points) || points < 2 || points > 1000000) {
        error = "option '--points' needs a whole number from 2 to 1000000, not '" + std::string(value) + "'";
        return false;
    }
    options.points = points;
    return true;
}

bool take_plot(tool_options& options, std::string_view value, std::string& error)
{
    return take_path(options.plot_path, "--plot", value, error);
}

bool take_help(tool_options& options, std::string_view, std::string&)
{
    // Parsing goes on after this, so a bad option later on the line is still an error, and of
    // --help and --version the last one given wins.
    options.action = tool_action::show_help;
    return true;
}

bool take_version(tool_options& options, std::string_view, std::string&)
{
    options.action = tool_action::show_version;
    return true;
}

// A null argument makes a row a flag, and parse_arguments decides from that field alone whether to
// take a value. Some handlers repeat their option's name in their messages, so renaming a row
// means changing its handler too. A row that names no choices gets nullptr from the member's
// default.
const option_row k_options[] = {
    {"--winding", "-w", "SPEC",
     "declare one winding of the field model, in host order\n"
     "(repeatable). SPEC is NAME[:ic=AMPS][:tag=N][:non-strand];\n"
     "NAME is given without the leading L of its inductor",
     take_winding},
    {"--winding-file", nullptr, "FILE",
     "declare the windings FILE lists, one SPEC per line, as if\n"
     "each were given with --winding here; blank lines and lines\n"
     "starting with # are skipped",
     take_winding_file},
    {"--json", nullptr, nullptr, "print the report as one JSON object", take_json},
    {"--netlist", nullptr, nullptr, "print every element's netlist line, then the probes' lines",
     take_netlist},
    {"--strict", nullptr, nullptr, "fail (exit status 1) when the file gets any warning", take_strict},
    {"--color", nullptr, "WHEN",
     "colour standard error: auto (on a terminal, unless NO_COLOR\n"
     "is set), always or never",
     take_colour, "auto always never"},
    {"--dot", nullptr, "FILE", "write the circuit graph as Graphviz DOT to FILE", take_dot},
    {"--export-spice", nullptr, "FILE",
     "write the imported circuit as a SPICE deck to FILE that\n"
     "ngspice -b FILE simulates, printing the probes and the\n"
     "winding currents",
     take_spice},
    {"--speed", nullptr, "RPM",
     "turn the rotor at a constant RPM (0 to 1000000) in the deck\n"
     "and the waveforms (position in degrees = 6 x RPM x t);\n"
     "without it the rotor stands still",
     take_speed},
    {"--waveforms", nullptr, "FILE",
     "write the sources and commutator bars, sampled with the\n"
     "library's evaluations, as CSV to FILE",
     take_waveforms},
    {"--points", nullptr, "N",
     "evenly spread samples per waveform for --waveforms and\n"
     "--plot (400); corners and fast periods add their own",
     take_points},
    {"--plot", nullptr, "FILE", "draw the same samples as an SVG picture to FILE", take_plot},
    {"--help", "-h", nullptr, "print this help and exit", take_help},
    {"--version", nullptr, nullptr, "print the version and exit", take_version},
};

// The row whose long or short form arg is, or whose long form arg begins with
// before an "=" (then value_start is where the value begins); nullptr for none.
const option_row* find_option(std::string_view arg, std::size_t& value_start)
{
    // npos tells the caller that no "=" was found, which differs from an "=" with nothing after
    // it.
    value_start = std::string::npos;
    for (const option_row& row : k_options) {
        // Names must match in full: "--wind" is unknown, and so are "-wA" and "-w=A", since only
        // the long form takes an "=".
        if (arg == row.name || (row.short_name != nullptr && arg == row.short_name))
            return &row;
        // The long form and an "=", compared in place.
        const std::size_t name_size = std::strlen(row.name);
        // The size test keeps arg[name_size] in range. The "=" test keeps "--winding-file=x" from
        // matching "--winding": the character at 9 is "-". Its own row then matches with name_size
        // 14, and value_start is 15.
        if (arg.size() > name_size && arg.compare(0, name_size, row.name) == 0 && arg[name_size] == '=') {
            value_start = name_size + 1;
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

std::span<const option_row> option_table()
{
    // The span refers to a static array, so it stays valid for the whole run.
    return k_options;
}

namespace {

// Reads the arguments args[0] to args[count - 1], each a text arg(i) gives.
template <typename Arg>
bool parse_arguments(std::size_t count, Arg arg_at, tool_options& options, std::string& error)
{
    // Starts from the defaults, so nothing carries over from an earlier call. After an error,
    // options holds what was taken up to that point.
    options = tool_options{};
    bool options_ended = false;
    // A flag of its own, because an empty argument counts as the circuit file and leaves
    // circuit_path empty.
    bool have_file = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view arg = arg_at(i);
        // A lone "-" and an empty argument are taken as file names. After "--" everything is, even
        // "--json" or a second "--".
        if (options_ended || arg.empty() || arg[0] != '-' || arg == "-") {
            if (have_file) {
                error = "only one circuit file can be imported at a time ('" + options.circuit_path +
                        "' and '" + std::string(arg) + "')";
                return false;
            }
            options.circuit_path = arg;
            have_file = true;
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        std::size_t value_start = std::string_view::npos;
        const option_row* row = find_option(arg, value_start);
        if (row == nullptr) {
            error = "unknown option '" + std::string(arg) + "'";
            return false;
        }
        std::string_view value;
        if (row->argument == nullptr) {
            // Tested by position and not by content, so "--json=" is refused although its value is
            // empty.
            if (value_start != std::string_view::npos) {
                error = std::string("option '") + row->name + "' takes no value";
                return false;
            }
        } else if (value_start != std::string_view::npos) {
            // May be empty, as in "--dot="; whether that is acceptable is left to the handler.
            value = arg.substr(value_start);
        } else if (i + 1 < count) {
            // The next argument is taken whatever it looks like, so "--speed -5" reaches the
            // handler as "-5" and is refused there by range, and "-w --" makes "--" the SPEC. The
            // increment keeps the loop from reading the value again as an argument.
            value = arg_at(++i);
        } else {
            error = "option '" + std::string(arg) + "' needs a value";
            return false;
        }
        // Handlers run at once, in the order of the command line; this is what keeps the windings
        // in host order.
        if (!row->handle(options, value, error))
            return false;
    }
    // Help and version need no circuit file, so the checks below would refuse a plain "--help".
    if (options.action != tool_action::import_file)
        return true;
    // Checked after the loop, so the order in which the two flags are given does not matter.
    if (options.json && options.netlist) {
        error = "--json and --netlist exclude each other";
        return false;
    }
    if (!have_file) {
        error = "no circuit file given";
        return false;
    }
    return true;
}

}  // namespace

bool parse_options(const std::vector<std::string>& args, tool_options& options, std::string& error)
{
    // The views point into args, which has to live only for this call, as tool_options keeps
    // strings of its own for names and paths.
    return parse_arguments(
        args.size(), [&](std::size_t i) { return std::string_view(args[i]); }, options, error);
}

bool parse_options(int argc, const char* const* argv, tool_options& options, std::string& error)
{
    // argc may be 0, and argc - 1 cast to std::size_t would then be a huge count. The + 1 below
    // skips the program name.
    return parse_arguments(
        argc > 1 ? static_cast<std::size_t>(argc - 1) : 0,
        [&](std::size_t i) { return std::string_view(argv[i + 1]); }, options, error);
}

bool colour_wanted(colour_mode mode, bool terminal, const char* no_color)
{
    // An explicit always or never overrides both the terminal test and NO_COLOR.
    if (mode != colour_mode::automatic)
        return mode == colour_mode::always;
    return terminal && (no_color == nullptr || no_color[0] == '\0');
}

// A const pointer at namespace scope has internal linkage by default; the extern declaration in
// the header is what lets other files link to these three texts.
const char* const k_tool_summary =
    "import a circuit file as a field-solver host does and report what was found";

const char* const k_tool_description =
    "Imports a circuit file (.spi, .sph or .ckt) the way a field-solver host does and\n"
    "reports what the library found: windings, elements, nodes, spanning tree, loops,\n"
    "sources, probes and couplings, with the line a message points at, the elements\n"
    "a failed check is about, and warnings about lines that are probably not meant\n"
    "as they are read.";

const char* const k_tool_exit_status =
    "Exit status: 0 when the import succeeded, 1 when it failed (the message goes to\n"
    "standard error) or, with --strict, when the file got a warning, 2 for a usage\n"
    "error, among them an output file that is the circuit file, a winding file or\n"
    "the file of another output: the tool never writes over its input.";

std::string usage_text()
{
    constexpr std::size_t help_column = 22;
    std::string out = "Usage: vrn-import [OPTIONS] CIRCUIT_FILE\n\n";
    out += k_tool_description;
    out += "\n\nOptions:\n";
    for (const option_row& row : k_options) {
        // "  -w, " is six characters wide, so six blanks line up the long names of rows without a
        // short form.
        std::string names = row.short_name != nullptr ? std::string("  ") + row.short_name + ", " : "      ";
        names += row.name;
        if (row.argument != nullptr)
            names += std::string(" ") + row.argument;
        out += names;
        // The help starts on the same line only if at least two blanks fit before it. "
        // --color WHEN" is 18 wide and gets 4 blanks; "      --winding-file FILE" is 25 wide, so
        // its help starts on the next line after 22 blanks.
        if (names.size() + 2 <= help_column)
            out.append(help_column - names.size(), ' ');
        else
            out += '\n' + std::string(help_column, ' ');
        // Each line break in a help text is followed by the indent, so the table's texts hold no
        // padding of their own.
        for (const char* c = row.help; *c != '\0'; ++c) {
            out += *c;
            if (*c == '\n')
                out.append(help_column, ' ');
        }
        out += '\n';
    }
    out += '\n';
    out += k_tool_exit_status;
    out += '\n';
    return out;
}
