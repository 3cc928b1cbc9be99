// vrn-import: imports one circuit file as a host would and reports what was found.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "cli/heap_setup.h"
#include "cli/options.h"
#include "cli/output_files.h"
#include "report/import_report.h"
#include "report/report_dot.h"
#include "report/report_json.h"
#include "report/report_stderr.h"
#include "report/report_text.h"

#ifndef VRN_VERSION
#define VRN_VERSION "unknown"
#endif

namespace {

constexpr int k_exit_imported = 0;
constexpr int k_exit_import_failed = 1;
constexpr int k_exit_usage = 2;

// Why standard output could not be written; empty while it could. Nothing is
// written after a failure.
std::string g_output_failure;

void note_output_failure()
{
    if (g_output_failure.empty())
        g_output_failure = errno != 0 ? std::strerror(errno) : "write error";
}

void write_out(std::string_view text)
{
    if (!g_output_failure.empty())
        return;
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (!written || std::fflush(stdout) != 0)
        note_output_failure();
}

// A report that did not reach standard output makes the run fail as a usage
// error does, whatever the import gave: nobody saw its answer.
int output_status(int status)
{
    errno = 0;
    if (g_output_failure.empty() && (std::fflush(stdout) != 0 || std::ferror(stdout) != 0))
        note_output_failure();
    if (g_output_failure.empty())
        return status;
    std::fprintf(stderr, "vrn-import: cannot write the report: %s\n", g_output_failure.c_str());
    return k_exit_usage;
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

// Whether standard error gets colours; a Windows console is left plain.
bool use_colour(colour_mode mode)
{
#ifdef _WIN32
    const bool terminal = false;
#else
    const bool terminal = isatty(fileno(stderr)) != 0;
#endif
    return colour_wanted(mode, terminal, std::getenv("NO_COLOR"));
}

bool write_file(const std::string& path, const std::string& text)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

// One run of the tool, step by step: prepare (options, output files), import,
// report (standard output and standard error), write (the graph and the deck).
class tool_run {
public:
    ~tool_run()
    {
        if (dot_file_ != nullptr)
            std::fclose(dot_file_);
    }

    // Reads the options, answers --help and --version, and makes sure the
    // output files are files of their own and can be written before any
    // import is run. Returns the exit status when the run ends here.
    std::optional<int> prepare(int argc, const char* const* argv)
    {
        std::string error;
        if (!parse_options(argc, argv, options_, error)) {
            std::fprintf(stderr, "vrn-import: %s (see vrn-import --help)\n", error.c_str());
            return k_exit_usage;
        }
        if (options_.action == tool_action::show_help) {
            write_out(usage_text());
            return k_exit_imported;
        }
        if (options_.action == tool_action::show_version) {
            write_out("vrn-import " VRN_VERSION "\n");
            return k_exit_imported;
        }

        // Before any file is opened: an output never replaces an input of the
        // run or another output.
        if (!check_output_files(options_, error)) {
            std::fprintf(stderr, "vrn-import: %s\n", error.c_str());
            return k_exit_usage;
        }

        // Open the graph file before the import, so a bad path costs no import.
        if (!options_.dot_path.empty()) {
            dot_file_ = std::fopen(options_.dot_path.c_str(), "wb");
            if (dot_file_ == nullptr) {
                std::fprintf(stderr, "vrn-import: cannot write the graph file '%s': %s\n",
                             options_.dot_path.c_str(), std::strerror(errno));
                return k_exit_usage;
            }
        }

        if (!probe_output(options_.spice_path, "SPICE deck", spice_existed_) ||
            !probe_output(options_.waveforms_path, "waveform table", waveforms_existed_) ||
            !probe_output(options_.plot_path, "waveform picture", plot_existed_))
            return k_exit_usage;
        return std::nullopt;
    }

    void import()
    {
        colour_ = use_colour(options_.colour);
        unreadable_ = open_failure(options_.circuit_path);
        export_request request;
        request.speed_rpm = options_.speed_rpm;
        if (!options_.waveforms_path.empty() || !options_.plot_path.empty())
            request.points = options_.points;
        // Only what this run shows or writes: the element texts for the JSON
        // report and the netlist listing, the deck for --export-spice.
        request.element_texts = options_.json || options_.netlist;
        request.spice_deck = !options_.spice_path.empty();
        // The run ends after its report: the system takes the record back.
        request.keep_record = true;
        report_ = run_import(options_.circuit_path, std::move(options_.windings), request);
    }

    // The report on standard output; a failed import's message on standard error.
    void report() const
    {
        if (options_.json)
            write_json_report(report_, write_out);  // in blocks, as the text report
        else if (options_.netlist)
            write_out(report_.ok ? netlist_listing(report_) : std::string());
        else
            write_text_report(report_, write_out);  // in blocks: a large circuit's report is large

        // The error with its note and the warnings, as a compiler writes
        // them. A file the reader could not open gets the system's reason on
        // a line of its own after them; a path refused before the file was
        // reached gets none.
        const std::string lines = diagnostic_lines(report_, colour_);
        std::fwrite(lines.data(), 1, lines.size(), stderr);
        if (!report_.ok && !unreadable_.empty() && report_.file_reached)
            std::fprintf(stderr, "vrn-import: cannot open the circuit file '%s': %s\n", report_.file.c_str(),
                         unreadable_.c_str());
    }

    // Writes the graph and the deck; returns the exit status of the run.
    int write()
    {
        if (dot_file_ != nullptr) {
            const std::string graph = dot_graph(report_);
            const bool written = std::fwrite(graph.data(), 1, graph.size(), dot_file_) == graph.size();
            const bool closed = std::fclose(dot_file_) == 0;
            dot_file_ = nullptr;
            if (!closed || !written) {
                std::fprintf(stderr, "vrn-import: cannot write the graph file '%s'\n",
                             options_.dot_path.c_str());
                return k_exit_usage;
            }
        }
        if (!options_.spice_path.empty()) {
            if (!report_.ok) {
                if (!spice_existed_)
                    std::remove(options_.spice_path.c_str());
                std::fprintf(stderr, "vrn-import: no SPICE deck written, the import failed\n");
            } else if (!write_file(options_.spice_path, report_.spice_deck)) {
                std::fprintf(stderr, "vrn-import: cannot write the SPICE deck '%s'\n",
                             options_.spice_path.c_str());
                return k_exit_usage;
            } else {
                for (const std::string& warning : report_.spice_warnings)
                    std::fputs(file_warning_line(report_.file, warning, "standstill", colour_).c_str(),
                               stderr);
            }
        }
        if (!write_samples(options_.waveforms_path, "waveform table", waveforms_existed_, waveform_csv) ||
            !write_samples(options_.plot_path, "waveform picture", plot_existed_,
                           [&](const waveform_samples& samples) {
                               return waveform_svg(samples, "Waveforms of " + report_.file);
                           }))
            return k_exit_usage;
        const bool samples_warned = report_.ok && !report_.waveforms.warnings.empty();
        if (samples_warned)
            for (const std::string& warning : report_.waveforms.warnings)
                std::fputs(file_warning_line(report_.file, warning, "sample-limit", colour_).c_str(), stderr);
        const bool deck_warned = !options_.spice_path.empty() && !report_.spice_warnings.empty();
        if (!report_.ok ||
            (options_.strict && (!report_.diagnostics.warnings.empty() || deck_warned || samples_warned)))
            return k_exit_import_failed;
        return k_exit_imported;
    }

private:
    // The deck and the waveforms are written only after a successful import:
    // an existing file is not touched before then, and one made here only to
    // test the path goes again when the import fails. False after saying why
    // when path cannot be written.
    static bool probe_output(const std::string& path, const char* what, bool& existed)
    {
        if (path.empty())
            return true;
        existed = open_failure(path).empty();
        std::FILE* probe = std::fopen(path.c_str(), "ab");
        if (probe == nullptr) {
            std::fprintf(stderr, "vrn-import: cannot write the %s '%s': %s\n", what, path.c_str(),
                         std::strerror(errno));
            return false;
        }
        std::fclose(probe);
        return true;
    }

    // Writes the sampled waveforms in one form to path when it is asked for;
    // false after saying why when it cannot be written. A failed import
    // writes none.
    template <typename Form>
    bool write_samples(const std::string& path, const char* what, bool existed, Form form) const
    {
        if (path.empty())
            return true;
        if (!report_.ok) {
            if (!existed)
                std::remove(path.c_str());
            std::fprintf(stderr, "vrn-import: no %s written, the import failed\n", what);
            return true;
        }
        if (!write_file(path, form(report_.waveforms))) {
            std::fprintf(stderr, "vrn-import: cannot write the %s '%s'\n", what, path.c_str());
            return false;
        }
        return true;
    }

    tool_options options_;
    std::FILE* dot_file_ = nullptr;   // opened by prepare, written and closed by write
    bool spice_existed_ = false;      // the deck's path named a file before the run
    bool waveforms_existed_ = false;  // the same for the waveform table
    bool plot_existed_ = false;       // and the waveform picture
    std::string unreadable_;          // why the circuit file cannot be opened; empty when it can
    import_report report_;
    bool colour_ = false;  // standard error is coloured
};

int run(int argc, const char* const* argv)
{
    // The run and its report stay until the process ends, which follows at
    // once: the system takes their memory back whole rather than the report
    // being released entry by entry. A stream the run leaves open is closed
    // by the end of the process as by the run's destructor.
    static tool_run* const run = new tool_run;
    if (const std::optional<int> status = run->prepare(argc, argv))
        return *status;
    run->import();
    run->report();
    return run->write();
}

}  // namespace

int main(int argc, char** argv)
{
    set_up_heap();  // before the arguments: a large machine's windings are the run's first large blocks
    try {
        return output_status(run(argc, argv));
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "vrn-import: out of memory\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vrn-import: %s\n", e.what());
    }
    return k_exit_import_failed;
}
