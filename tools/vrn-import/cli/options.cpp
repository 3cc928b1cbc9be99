// Command-line parsing of vrn-import.
#include "cli/options.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include "circuit/text.h"

namespace {

constexpr std::size_t k_name_max = 511;  // a winding record's name field holds 511 characters
// The fastest electric machines built turn a few hundred thousand rpm; a
// speed beyond this bound is a slip of the keyboard, and would make the
// deck's simulation run for minutes.
constexpr double k_speed_max = 1000000;

bool read_number(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const double x = std::strtod(text.c_str(), &end);
    if (*end != '\0' || errno == ERANGE || !std::isfinite(x))
        return false;
    value = x;
    return true;
}

bool read_int32(const std::string& text, std::int32_t& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long long x = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || x < INT32_MIN || x > INT32_MAX)
        return false;
    value = static_cast<std::int32_t>(x);
    return true;
}

}  // namespace

bool parse_winding_spec(std::string_view spec, winding_option& winding, std::string& error)
{
    winding = winding_option{};
    const std::size_t colon = spec.find(':');
    winding.name.assign(spec.substr(0, colon));
    if (winding.name.empty()) {
        error = "winding '" + std::string(spec) + "' has no name";
        return false;
    }
    if (winding.name.size() > k_name_max) {
        error = "winding name longer than 511 characters";
        return false;
    }
    std::size_t start = colon;
    while (start != std::string_view::npos) {
        const std::size_t next = spec.find(':', start + 1);
        const std::string part(
            spec.substr(start + 1, next == std::string_view::npos ? next : next - start - 1));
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

namespace {

// Reads one winding SPEC into a new last winding; on a bad SPEC the
// windings are as they were.
bool take_winding(tool_options& options, std::string_view spec, std::string& error)
{
    if (!parse_winding_spec(spec, options.windings.emplace_back(), error)) {
        options.windings.pop_back();
        return false;
    }
    return true;
}

// The bounds of a winding file, so that a file that is no list of windings
// (a device, a file of another kind, a huge one) ends the run at once with a
// reason instead of filling the memory: a line holds at most a few SPECs'
// worth (a name has at most 511 characters, its parts a few dozen), the file
// at most 64 MiB, and a run declares at most a million windings, ten times
// the windings of the largest machine the benchmarks import.
constexpr std::size_t k_winding_line_max = 4096;                 // characters, the line end left out
constexpr std::uintmax_t k_winding_file_max = 64 * 1024 * 1024;  // bytes
constexpr std::size_t k_windings_max = 1000000;

// The error of a winding file that cannot be read, with the reason.
std::string winding_file_error(const std::string& path, const std::string& reason)
{
    return "cannot read the winding file '" + path + "': " + reason;
}

// The error of a line of a winding file: the file, the line and the reason.
std::string winding_line_error(const std::string& path, std::size_t line_number, const std::string& reason)
{
    return path + ":" + std::to_string(line_number) + ": " + reason;
}

std::string winding_line_too_long()
{
    return "the line is longer than " + std::to_string(k_winding_line_max) +
           " characters; a SPEC is a name of at most 511 characters and a few parts";
}

const char k_winding_file_too_large[] = "it is larger than 64 MiB, the most a winding file may hold";

// Why a winding file is refused before it is opened (a folder, a regular file
// beyond the bound), or empty when it may be read.
std::string winding_file_refusal(const std::string& path)
{
    // A folder opens for reading on some systems and fails only when read.
    std::error_code status_error;
    const std::filesystem::file_status status = std::filesystem::status(path, status_error);
    if (std::filesystem::is_directory(status))
        return "it is a folder";
    if (std::filesystem::is_regular_file(status)) {
        std::error_code size_error;
        const std::uintmax_t size = std::filesystem::file_size(path, size_error);
        if (!size_error && size > k_winding_file_max)
            return k_winding_file_too_large;
    }
    return {};
}

// Reads an open winding file a block at a time and hands take_line each line,
// its line feed left out, with its number. A line longer than the bound, a NUL
// byte and a file beyond the bound end the reading with error set; so does
// take_line returning false, which sets error itself.
template <class TakeLine>
bool read_winding_lines(std::FILE* file, const std::string& path, std::string& error, TakeLine take_line)
{
    std::size_t line_number = 1;
    std::string line;
    std::vector<char> block(65536);
    std::uintmax_t total = 0;
    errno = 0;
    for (;;) {
        const std::size_t got = std::fread(block.data(), 1, block.size(), file);
        total += got;
        if (total > k_winding_file_max) {
            error = winding_file_error(path, k_winding_file_too_large);
            return false;
        }
        const char* next = block.data();
        const char* const end = block.data() + got;
        while (next < end) {
            const char* feed =
                static_cast<const char*>(std::memchr(next, '\n', static_cast<std::size_t>(end - next)));
            const char* const stop = feed != nullptr ? feed : end;
            // The line may grow by one character past its bound, the carriage
            // return a line feed would take off; a byte more cannot be a SPEC.
            const std::size_t room = k_winding_line_max + 1 - line.size();
            const std::size_t piece = std::min(room, static_cast<std::size_t>(stop - next));
            if (const void* nul = std::memchr(next, '\0', piece)) {
                const std::size_t column =
                    line.size() + static_cast<std::size_t>(static_cast<const char*>(nul) - next) + 1;
                error = winding_line_error(path, line_number,
                                           "the line holds a NUL byte at column " + std::to_string(column) +
                                               "; a winding file is text");
                return false;
            }
            if (piece < static_cast<std::size_t>(stop - next)) {
                error = winding_line_error(path, line_number, winding_line_too_long());
                return false;
            }
            line.append(next, piece);
            if (feed == nullptr)
                break;
            if (!take_line(line, line_number))
                return false;
            line.clear();
            ++line_number;
            next = feed + 1;
        }
        if (got < block.size())
            break;
    }
    if (std::ferror(file) != 0) {
        error = winding_file_error(path, errno != 0 ? std::strerror(errno) : "a read failed");
        return false;
    }
    // The last line needs no line feed.
    return line.empty() || take_line(line, line_number);
}

// Takes the windings a file lists, one SPEC per line, as if each were given
// with --winding where the option stands. A field model of thousands of
// windings outgrows a command line (Windows takes 32,767 characters in all),
// and a file of them is what a solver's own windings export would give.
// Blank lines and lines whose first non-blank character is '#' are skipped;
// a line feed ends a line, with or without a carriage return before it. The
// file is read a block at a time and each line checked as it ends, so that
// nothing larger than a line is ever held of it.
bool take_winding_file(tool_options& options, std::string_view value, std::string& error)
{
    if (value.empty()) {
        error = "option '--winding-file' needs a file name";
        return false;
    }
    const std::string path(value);
    const auto unreadable = [&](const std::string& reason) {
        error = winding_file_error(path, reason);
        return false;
    };
    if (const std::string refusal = winding_file_refusal(path); !refusal.empty())
        return unreadable(refusal);
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return unreadable(errno != 0 ? std::strerror(errno) : "cannot be opened");
    options.winding_files.push_back(path);
    struct closer {
        void operator()(std::FILE* f) const noexcept { std::fclose(f); }
    };
    const std::unique_ptr<std::FILE, closer> held(file);

    std::string reason;
    return read_winding_lines(file, path, error, [&](std::string& line, std::size_t line_number) {
        const auto at_line = [&](const std::string& why) {
            error = winding_line_error(path, line_number, why);
            return false;
        };
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > k_winding_line_max)
            return at_line(winding_line_too_long());
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            return true;
        if (options.windings.size() >= k_windings_max)
            return at_line("more than " + std::to_string(k_windings_max) + " windings, the most a run declares");
        if (!take_winding(options, line, reason))
            return at_line(reason);
        return true;
    });
}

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
    if (value.empty()) {
        error = std::string("option '") + option + "' needs a file name";
        return false;
    }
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
    if (!read_number(std::string(value), rpm) || rpm < 0 || rpm > k_speed_max) {
        error = "option '--speed' needs a speed in rpm, a number from 0 to 1000000, not '" +
                std::string(value) + "'";
        return false;
    }
    options.speed_rpm = rpm;
    return true;
}

bool take_waveforms(tool_options& options, std::string_view value, std::string& error)
{
    return take_path(options.waveforms_path, "--waveforms", value, error);
}

bool take_points(tool_options& options, std::string_view value, std::string& error)
{
    std::int32_t n = 0;
    if (!read_int32(std::string(value), n) || n < 2 || n > 1000000) {
        error = "option '--points' needs a whole number from 2 to 1000000, not '" + std::string(value) + "'";
        return false;
    }
    options.points = n;
    return true;
}

bool take_plot(tool_options& options, std::string_view value, std::string& error)
{
    return take_path(options.plot_path, "--plot", value, error);
}

bool take_help(tool_options& options, std::string_view, std::string&)
{
    options.action = tool_action::show_help;
    return true;
}

bool take_version(tool_options& options, std::string_view, std::string&)
{
    options.action = tool_action::show_version;
    return true;
}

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
    value_start = std::string::npos;
    for (const option_row& row : k_options) {
        if (arg == row.name || (row.short_name != nullptr && arg == row.short_name))
            return &row;
        // The long form and an "=", compared in place.
        const std::size_t name_size = std::strlen(row.name);
        if (arg.size() > name_size && arg.compare(0, name_size, row.name) == 0 && arg[name_size] == '=') {
            value_start = name_size + 1;
            return &row;
        }
    }
    return nullptr;
}

// Whether arg is "-w", told without a comparison call.
bool is_short_winding(std::string_view arg)
{
    return arg.size() == 2 && arg[0] == '-' && arg[1] == 'w';
}

}  // namespace

std::span<const option_row> option_table()
{
    return k_options;
}

namespace {

// Reads the arguments args[0] to args[count - 1], each a text arg(i) gives.
template <typename Arg>
bool parse_arguments(std::size_t count, Arg arg_at, tool_options& options, std::string& error)
{
    options = tool_options{};
    // Room for every winding at once: a large machine declares thousands.
    std::size_t windings = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view arg = arg_at(i);
        if (is_short_winding(arg) || arg.starts_with("--winding"))
            ++windings;
    }
    options.windings.reserve(windings);
    bool options_ended = false;
    bool have_file = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view arg = arg_at(i);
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
        // The commonest option, repeated once per winding: "-w" is the short
        // form of the first row, whose value is the next argument.
        if (is_short_winding(arg) && i + 1 < count) {
            if (!take_winding(options, arg_at(++i), error))
                return false;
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
            if (value_start != std::string_view::npos) {
                error = std::string("option '") + row->name + "' takes no value";
                return false;
            }
        } else if (value_start != std::string_view::npos) {
            value = arg.substr(value_start);
        } else if (i + 1 < count) {
            value = arg_at(++i);
        } else {
            error = "option '" + std::string(arg) + "' needs a value";
            return false;
        }
        if (!row->handle(options, value, error))
            return false;
    }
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

}  // namespace

bool parse_options(const std::vector<std::string>& args, tool_options& options, std::string& error)
{
    return parse_arguments(
        args.size(), [&](std::size_t i) { return std::string_view(args[i]); }, options, error);
}

bool parse_options(int argc, const char* const* argv, tool_options& options, std::string& error)
{
    return parse_arguments(
        argc > 1 ? static_cast<std::size_t>(argc - 1) : 0,
        [&](std::size_t i) { return std::string_view(argv[i + 1]); }, options, error);
}

namespace {

namespace fs = std::filesystem;

// Where path leads when it names no file yet: its symbolic links followed as
// far as they go (a link may point at a file still to be made), then the
// folders that exist resolved and the rest taken as written. Empty when the
// path cannot be resolved at all.
fs::path resolved_path(const std::string& text)
{
    std::error_code failed;
    fs::path path(text);
    // Bounded, since links can form a ring.
    for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(path, failed)); ++hop) {
        const fs::path target = fs::read_symlink(path, failed);
        if (failed)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    // Made absolute first: a path none of whose folders exists would stay
    // relative.
    const fs::path absolute = fs::absolute(path, failed);
    if (failed)
        return fs::path();
    const fs::path resolved = fs::weakly_canonical(absolute, failed);
    return failed ? absolute.lexically_normal() : resolved;
}

// Whether two resolved paths are one; a Windows file system tells no case
// apart in names.
bool same_resolved(const fs::path& a, const fs::path& b)
{
    if (a.empty() || b.empty())
        return false;
#if defined(_WIN32)
    const std::wstring x = a.native();
    const std::wstring y = b.native();
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](wchar_t l, wchar_t r) {
               const auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; };
               return lower(l) == lower(r);
           });
#else
    return a == b;
#endif
}

// Whether the paths a and b name one file: two existing files by their
// identity (the device and the file's number), so that another spelling, a
// symbolic link or a hard link is the same file; paths of which one names no
// file yet by where they resolve.
bool same_file(const std::string& a, const std::string& b)
{
    std::error_code failed;
    const bool a_exists = fs::exists(a, failed);
    const bool b_exists = fs::exists(b, failed);
    if (a_exists && b_exists) {
        const bool same = fs::equivalent(a, b, failed);
        if (!failed)
            return same;
    } else if (a_exists != b_exists) {
        return false;
    }
    return same_resolved(resolved_path(a), resolved_path(b));
}

// The folder part of a circuit path as the import splits it: up to and
// including the last "/", backslash or ":".
std::string circuit_folder(const std::string& path)
{
    return path.substr(0, static_cast<std::size_t>(path_file_part(path.c_str()) - path.c_str()));
}

// Whether the import takes path for a schematic: its extension, as the import
// finds it, is exactly ".ckt".
bool is_schematic(const std::string& path)
{
    const char* dot = path_extension(path_file_part(path.c_str()));
    return dot != nullptr && std::string_view(dot) == ".ckt";
}

// Whether path names a partial editor script in folder: a file of the form
// "VeltrCkt.vbs.<...>.part", the name the import writes its script under
// before it is in place (the process id and a number in the middle), in the
// drawing's folder however that is spelled.
bool is_partial_script(const std::string& path, const std::string& folder)
{
    const std::string name = path.substr(circuit_folder(path).size());
    std::string file = name;
#if defined(_WIN32)
    // A Windows file system tells no case apart in names.
    for (char& c : file)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    const std::string head = "VELTRCKT.VBS.";
    const std::string tail = ".PART";
#else
    const std::string head = "VeltrCkt.vbs.";
    const std::string tail = ".part";
#endif
    if (file.size() <= head.size() + tail.size() || file.compare(0, head.size(), head) != 0 ||
        file.compare(file.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    return same_file(path, folder + name);
}

std::string quoted(const std::string& text)
{
    return "'" + text + "'";
}

}  // namespace

bool check_output_files(const tool_options& options, std::string& error)
{
    struct output {
        const char* option;
        const std::string& path;
    };
    const output outputs[] = {
        {"--dot", options.dot_path},
        {"--export-spice", options.spice_path},
        {"--waveforms", options.waveforms_path},
        {"--plot", options.plot_path},
    };
    const std::string never = "; the tool never writes over its input";
    // The input as the user named it, when the output names it otherwise.
    const auto also_named = [](const std::string& output, const std::string& input) {
        return output == input ? std::string() : " " + quoted(input);
    };
    const std::string& circuit = options.circuit_path;
    const bool schematic = is_schematic(circuit);
    const std::string folder = circuit_folder(circuit);
    for (std::size_t i = 0; i < std::size(outputs); ++i) {
        const output& out = outputs[i];
        if (out.path.empty())
            continue;
        const std::string named = std::string(out.option) + " " + quoted(out.path);
        if (same_file(out.path, circuit)) {
            error = named + " is the circuit file" + also_named(out.path, circuit) + never;
            return false;
        }
        for (const std::string& windings : options.winding_files) {
            if (same_file(out.path, windings)) {
                error = named + " is the winding file" + also_named(out.path, windings) + never;
                return false;
            }
        }
        if (schematic) {
            const std::string file = circuit.substr(folder.size());
            const std::string source_types = folder + file.substr(0, file.rfind('.')) + ".src";
            if (same_file(out.path, source_types)) {
                error =
                    named + " is the source-type file the import of " + quoted(circuit) + " reads" + never;
                return false;
            }
            if (same_file(out.path, folder + "VeltrCkt.vbs") || is_partial_script(out.path, folder)) {
                error = named + " is where the import of " + quoted(circuit) +
                        " writes its editor script; give the output another file";
                return false;
            }
        }
        for (std::size_t j = 0; j < i; ++j) {
            const output& other = outputs[j];
            if (!other.path.empty() && same_file(out.path, other.path)) {
                error = std::string(other.option) + " " + quoted(other.path) + " and " + named +
                        " name the same file; give each output a file of its own";
                return false;
            }
        }
    }
    return true;
}

bool colour_wanted(colour_mode mode, bool terminal, const char* no_color)
{
    if (mode != colour_mode::automatic)
        return mode == colour_mode::always;
    return terminal && (no_color == nullptr || no_color[0] == '\0');
}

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
        std::string names = row.short_name != nullptr ? std::string("  ") + row.short_name + ", " : "      ";
        names += row.name;
        if (row.argument != nullptr)
            names += std::string(" ") + row.argument;
        out += names;
        if (names.size() + 2 <= help_column)
            out.append(help_column - names.size(), ' ');
        else
            out += '\n' + std::string(help_column, ' ');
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
