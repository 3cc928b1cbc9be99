// The checks of a run's output files against its inputs and each other.
#include "cli/output_files.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "circuit/text.h"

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
