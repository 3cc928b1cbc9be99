// Command-line parsing of vrn-import.
#include "options.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Turns the program's arguments into a filled tool_options, or into false and a one-line error for
// the caller to print. parse_options walks the arguments once and hands each winding SPEC to
// parse_winding_spec, which cuts it at its colons and reads the numbers through read_number and
// read_int32. The first bad argument ends the walk, so the outputs may then be partly filled and
// are meant to be used only on true. Rules that span several arguments are checked after the walk.
// Nothing here opens a file.
constexpr std::size_t k_name_max = 511;  // a winding record's name field holds 511 characters

// Accepts text only when strtod consumes it to its end and the result is finite; value is left
// untouched on failure.
bool read_number(const std::string& text, double& value)
{
    // Without this check strtod would stop at once on the terminator, and an empty text would pass
    // as 0.
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a leftover ERANGE
    // would refuse a good number.
    errno = 0;
    const double x = std::strtod(text.c_str(), &end);
    // "2.5A" stops at the A and is refused, 1e999 gives ERANGE, and "inf" or "nan", which strtod
    // reads without an error, fail the isfinite test.
    if (*end != '\0' || errno == ERANGE || !std::isfinite(x))
        return false;
    value = x;
    return true;
}

// Same scheme as read_number, in base 10 only: "0x10" stops at the x and is refused.
bool read_int32(const std::string& text, std::int32_t& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long long x = std::strtoll(text.c_str(), &end, 10);
    // The value is read as long long, so 2147483648 converts without ERANGE and is caught by the
    // comparison with INT32_MAX; the cast below therefore cannot change the number.
    if (*end != '\0' || errno == ERANGE || x < INT32_MIN || x > INT32_MAX)
        return false;
    value = static_cast<std::int32_t>(x);
    return true;
}

}  // namespace

// The text before the first colon is the name, and each later piece is one part, in any order. On
// failure winding keeps the name and the parts read so far.
bool parse_winding_spec(const std::string& spec, winding_option& winding, std::string& error)
{
    winding = winding_option{};
    const std::size_t colon = spec.find(':');
    // Without a colon, find gives npos: substr then takes the whole SPEC as the name and the loop
    // below does not run.
    winding.name = spec.substr(0, colon);
    if (winding.name.empty()) {
        error = "winding '" + spec + "' has no name";
        return false;
    }
    // The limit is also spelled out in the message, so the two must change together.
    if (winding.name.size() > k_name_max) {
        error = "winding name longer than 511 characters";
        return false;
    }
    std::size_t start = colon;
    while (start != std::string::npos) {
        const std::size_t next = spec.find(':', start + 1);
        // start is the colon before the part and next the one after it. For "Coil1:ic=2.5:tag=3"
        // they are 5 and 12, giving 6 characters, "ic=2.5"; then next is npos and the rest,
        // "tag=3", is taken. A trailing colon yields an empty part, refused as unknown.
        const std::string part = spec.substr(start + 1, next == std::string::npos ? next : next - start - 1);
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
            error = "winding '" + winding.name + "': unknown part '" + part +
                    "' (expected ic=AMPS, tag=N or non-strand)";
            return false;
        }
        start = next;
    }
    return true;
}

bool parse_options(const std::vector<std::string>& args, tool_options& options, std::string& error)
{
    options = tool_options{};
    bool options_ended = false;
    bool have_file = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument count as the circuit file, as does everything after
        // "--".
        if (options_ended || arg.empty() || arg[0] != '-' || arg == "-") {
            // A flag rather than a test of circuit_path, since an empty argument also takes the
            // file's place.
            if (have_file) {
                error = "only one circuit file can be imported at a time ('" + options.circuit_path +
                        "' and '" + arg + "')";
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
        // An option that takes a value, from "--name=value" or the next argument.
        enum class match { none, value, missing };
        std::string value;
        // Tests arg against one option and leaves its value in value. Only the long name has an
        // "=" form, and "--dot=" counts as given with an empty value, which the branches below
        // deal with.
        const auto value_of = [&](const char* long_name, const char* short_name) {
            const std::string with_equals = std::string(long_name) + "=";
            if (arg.starts_with(with_equals)) {
                value = arg.substr(with_equals.size());
                return match::value;
            }
            if (arg != long_name && (short_name == nullptr || arg != short_name))
                return match::none;
            if (i + 1 >= args.size())
                return match::missing;
            // Moves the outer loop's index past the value, so it is not read again as an argument;
            // arg still refers to the option. The value is taken whatever it looks like: "-w
            // --json" declares a winding named "--json".
            value = args[++i];
            return match::value;
        };
        const match winding_value = value_of("--winding", "-w");
        // Each option is tried only when those before it did not match, so at most one result
        // differs from none and value belongs to that one.
        const match dot_value = winding_value == match::none ? value_of("--dot", nullptr) : match::none;
        const match spice_value = winding_value == match::none && dot_value == match::none
                                      ? value_of("--export-spice", nullptr)
                                      : match::none;
        if (winding_value == match::missing || dot_value == match::missing || spice_value == match::missing) {
            error = "option '" + arg + "' needs a value";
            return false;
        }
        if (winding_value == match::value) {
            winding_option winding;
            if (!parse_winding_spec(value, winding, error))
                return false;
            // Windings add up in argument order, while a repeated --dot or --export-spice replaces
            // the earlier path.
            options.windings.push_back(winding);
        } else if (dot_value == match::value) {
            if (value.empty()) {
                error = "option '--dot' needs a file name";
                return false;
            }
            options.dot_path = value;
        } else if (spice_value == match::value) {
            if (value.empty()) {
                error = "option '--export-spice' needs a file name";
                return false;
            }
            options.spice_path = value;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--netlist") {
            options.netlist = true;
        } else if (arg == "-h" || arg == "--help") {
            options.action = tool_action::show_help;
        } else if (arg == "--version") {
            options.action = tool_action::show_version;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    // Help and version need no file and skip the checks below, but a bad argument anywhere on the
    // line has already failed in the loop. When both are given, the later one wins.
    if (options.action != tool_action::import_file)
        return true;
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

// Option names, the SPEC form and the exit codes are repeated here by hand, so a change to the
// parsers above or to the k_exit constants in main.cpp has to be made here too.
std::string usage_text()
{
    return "Usage: vrn-import [OPTIONS] CIRCUIT_FILE\n"
           "\n"
           "Imports a circuit file (.spi, .sph or .ckt) the way a field-solver host does and\n"
           "reports what the library found: windings, elements, nodes, spanning tree, loops,\n"
           "sources, probes and couplings, with the line a message points at, the elements\n"
           "a failed check is about, and warnings about lines that are probably not meant\n"
           "as they are read.\n"
           "\n"
           "Options:\n"
           "  -w, --winding SPEC  declare one winding of the field model, in host order\n"
           "                      (repeatable). SPEC is NAME[:ic=AMPS][:tag=N][:non-strand];\n"
           "                      NAME is given without the leading L of its inductor\n"
           "      --json          print the report as one JSON object\n"
           "      --netlist       print every element's netlist line, then the probes' lines\n"
           "      --dot FILE      write the circuit graph as Graphviz DOT to FILE\n"
           "      --export-spice FILE\n"
           "                      write the imported circuit as a SPICE deck to FILE\n"
           "  -h, --help          print this help and exit\n"
           "      --version       print the version and exit\n"
           "\n"
           "Exit status: 0 when the import succeeded, 1 when it failed (the message goes to\n"
           "standard error), 2 for a usage error.\n";
}
