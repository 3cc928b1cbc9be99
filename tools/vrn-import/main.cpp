// vrn-import: imports one circuit file as a host would and reports what was found.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "import/import_driver.h"
#include "import_report.h"
#include "options.h"
#include "report_dot.h"
#include "report_json.h"
#include "report_text.h"

#ifndef VRN_VERSION
#define VRN_VERSION "unknown"
#endif

namespace {

constexpr int k_exit_imported = 0;
constexpr int k_exit_import_failed = 1;
constexpr int k_exit_usage = 2;

void write_out(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// The reason a file cannot be opened for reading, or empty when it can.
std::string open_failure(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file != nullptr) {
        std::fclose(file);
        return std::string();
    }
    return errno != 0 ? std::strerror(errno) : "cannot be opened";
}

// The messages the import gives before it looks at the file: the path has no
// extension, one that names no circuit file kind, or is too long.
bool is_path_check_message(const std::string& message)
{
    return message == k_no_extension_message || message == k_unsupported_extension_message ||
           message == k_path_too_long_message;
}

bool write_file(const std::string& path, const std::string& text)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

int run(const std::vector<std::string>& args)
{
    tool_options options;
    std::string error;
    if (!parse_options(args, options, error)) {
        std::fprintf(stderr, "vrn-import: %s (see vrn-import --help)\n", error.c_str());
        return k_exit_usage;
    }
    if (options.action == tool_action::show_help) {
        write_out(usage_text());
        return k_exit_imported;
    }
    if (options.action == tool_action::show_version) {
        write_out("vrn-import " VRN_VERSION "\n");
        return k_exit_imported;
    }

    // Open the graph file before the import, so a bad path costs no import.
    std::FILE* dot_file = nullptr;
    if (!options.dot_path.empty()) {
        dot_file = std::fopen(options.dot_path.c_str(), "wb");
        if (dot_file == nullptr) {
            std::fprintf(stderr, "vrn-import: cannot write the graph file '%s': %s\n",
                         options.dot_path.c_str(), std::strerror(errno));
            return k_exit_usage;
        }
    }

    // The deck is written only after a successful import; an existing file is
    // not touched before then, and one made here only to test the path goes
    // again when the import fails.
    bool spice_existed = false;
    if (!options.spice_path.empty()) {
        spice_existed = open_failure(options.spice_path).empty();
        std::FILE* probe = std::fopen(options.spice_path.c_str(), "ab");
        if (probe == nullptr) {
            std::fprintf(stderr, "vrn-import: cannot write the SPICE deck '%s': %s\n",
                         options.spice_path.c_str(), std::strerror(errno));
            if (dot_file != nullptr)
                std::fclose(dot_file);
            return k_exit_usage;
        }
        std::fclose(probe);
    }

    const std::string unreadable = open_failure(options.circuit_path);
    const import_report report = run_import(options.circuit_path, options.windings);

    if (options.json)
        write_out(json_report(report));
    else if (options.netlist)
        write_out(report.ok ? netlist_listing(report) : std::string());
    else
        write_out(text_report(report));

    if (!report.ok) {
        // The library's message goes out as it is, prefixed with FILE:LINE:
        // only when it quotes a line of the file. A file the reader could not
        // open gets the system's reason on a line of its own after it; a file
        // of the wrong kind is never opened, so it gets none.
        if (report.diagnostics.location)
            std::fprintf(stderr, "%s: %s\n", located_file(report).c_str(), report.error.c_str());
        else
            std::fprintf(stderr, "%s\n", report.error.c_str());
        if (!unreadable.empty() && !is_path_check_message(report.error))
            std::fprintf(stderr, "vrn-import: cannot open the circuit file '%s': %s\n", report.file.c_str(),
                         unreadable.c_str());
    }

    if (dot_file != nullptr) {
        const std::string graph = dot_graph(report);
        const bool written = std::fwrite(graph.data(), 1, graph.size(), dot_file) == graph.size();
        if (std::fclose(dot_file) != 0 || !written) {
            std::fprintf(stderr, "vrn-import: cannot write the graph file '%s'\n", options.dot_path.c_str());
            return k_exit_usage;
        }
    }
    if (!options.spice_path.empty()) {
        if (!report.ok) {
            if (!spice_existed)
                std::remove(options.spice_path.c_str());
            std::fprintf(stderr, "vrn-import: no SPICE deck written, the import failed\n");
        } else if (!write_file(options.spice_path, report.spice_deck)) {
            std::fprintf(stderr, "vrn-import: cannot write the SPICE deck '%s'\n",
                         options.spice_path.c_str());
            return k_exit_usage;
        }
    }
    return report.ok ? k_exit_imported : k_exit_import_failed;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "vrn-import: out of memory\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vrn-import: %s\n", e.what());
    }
    return k_exit_import_failed;
}
