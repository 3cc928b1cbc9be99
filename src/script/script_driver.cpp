// The editor script beside an imported schematic: its file, its fixed header and
// trailer, and the order in which the objects of the circuit are drawn.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "elements/probes.h"
#include "script/script_commands.h"
#include "script/script_text.h"
#include "script/script_writer.h"

namespace {

// Run with two arguments by the host's scripting component: the project name
// (for the final save) and the design name (for the inserted design). The last
// line has no newline of its own: end_line closes it, so that line measuring
// starts there.
const char* const k_script_header[] = {
    "' ----------------------------------------------\n",
    "' Script Created by Navilux Veltrum Version 12.0\n",
    "' Expect 2 args, first the project name,        \n",
    "'                second the design name,        \n",
    "' ----------------------------------------------\n",
    "Dim oTorvexApp\n",
    "Dim oDesktop\n",
    "Dim oProject\n",
    "Dim oDesign\n",
    "Dim oEditor\n",
    "Dim oModule\n",
    "Set oTorvexApp = CreateObject(\"TorvexVelCir.VelCirScript\")\n",
    "Set oArgs = TorvexScript.arguments\n",
    "Set oDesktop = oTorvexApp.GetAppDesktop()\n",
    "Set oProject = oDesktop.NewProject\n",
    "oProject.InsertDesign \"Veltrum Circuit\", oArgs(1), \"\", \"\"\n",
    "Set oDesign = oProject.GetActiveDesign()\n",
    "Set oEditor = oDesign.SetActiveEditor(\"SchematicEditor\")",
};

const char* const k_script_trailer[] = {
    "oEditor.ZoomToFit\n",
    "oProject.SaveAs oArgs(0), TRUE\n",
};

// The file the script is written to first, beside the script itself; it
// replaces the script only once the whole of it is on the disk.
const char k_script_name[] = "VeltrCkt.vbs";
const char k_partial_name[] = "VeltrCkt.vbs.part";

std::string error_words(int error)
{
    return error != 0 ? std::strerror(error) : "unknown error";
}

// Removes a file, but never a directory that happens to have its name. Runs
// while a failure unwinds, so it throws nothing: a name it cannot examine is
// left alone.
void remove_file(const std::string& path) noexcept
{
    try {
        std::error_code ignored;
        if (!std::filesystem::is_directory(std::filesystem::path(path), ignored))
            (void)std::remove(path.c_str());
    } catch (...) {
    }
}

// Moves the finished script over the previous one, which it replaces.
bool replace_script(const std::string& from, const std::string& to, std::string& reason)
{
#if defined(_WIN32)
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    reason = format_text("cannot replace %s (system error %lu)", to.c_str(),
                         static_cast<unsigned long>(GetLastError()));
    return false;
#else
    errno = 0;
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    reason = format_text("cannot replace %s: %s", to.c_str(), error_words(errno).c_str());
    return false;
#endif
}

// The script being written. However the writing ends short of a finished
// script (a failed write, flush or close, an allocation failure part way),
// the partial file is removed and so is the previous script: a missing script
// is visible to the host, a stale one would draw another circuit.
class script_writing {
public:
    script_writing(vrn_circuit& circuit)
        : circuit_(circuit), partial_(circuit.circuit_dir + k_partial_name), target_(circuit.script.path)
    {
    }

    ~script_writing()
    {
        if (script_file != nullptr)
            std::fclose(script_file);
        script_file = nullptr;
        if (!done_) {
            remove_file(partial_);
            remove_file(target_);
            if (circuit_.script.reason.empty())
                circuit_.script.reason = "writing stopped part way (out of memory)";
        }
    }

    bool open()
    {
        script_writes = script_write_state{};
        errno = 0;
        script_file = std::fopen(partial_.c_str(), "w");
        if (script_file != nullptr)
            return true;
        circuit_.script.reason =
            format_text("cannot create %s: %s", partial_.c_str(), error_words(errno).c_str());
        return false;
    }

    // Flushes and closes the script and puts it in place; false with the reason
    // when anything written did not reach the disk.
    bool finish()
    {
        std::FILE* file = script_file;
        script_file = nullptr;
        errno = 0;
        const bool flushed = std::fflush(file) == 0 && std::ferror(file) == 0;
        const int flush_error = errno;
        const bool closed = std::fclose(file) == 0;
        const int close_error = errno;
        if (script_writes.failed || !flushed || !closed) {
            const int error = script_writes.failed ? script_writes.error
                              : !flushed           ? flush_error
                                                   : close_error;
            circuit_.script.reason =
                format_text("cannot write %s: %s", partial_.c_str(), error_words(error).c_str());
            return false;
        }
        if (!replace_script(partial_, target_, circuit_.script.reason))
            return false;
        done_ = true;
        circuit_.script.written = true;
        circuit_.script.reason.clear();
        return true;
    }

private:
    vrn_circuit& circuit_;
    std::string partial_;
    std::string target_;
    bool done_ = false;
};

void write_all(const char* const* lines, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        write_script_text(lines[i]);
}

}  // namespace

void expect_editor_script(vrn_circuit& circuit)
{
    circuit.script.path = circuit.circuit_dir + k_script_name;
    circuit.script.written = false;
    circuit.script.reason = "the import failed before the script was written";
}

bool write_editor_script(vrn_circuit& circuit)
{
    if (circuit.elements.empty()) {
        circuit.script.path = circuit.circuit_dir + k_script_name;
        circuit.script.written = false;
        circuit.script.reason = "the circuit has no elements";
        return false;
    }
    script_item script(nullptr, &circuit);
    // A grid step below 1 cannot scale the drawing; such a record draws in
    // drawing units.
    grid_unit = circuit.grid_step > 0 ? circuit.grid_step : 1;

    circuit.script.path = circuit.circuit_dir + k_script_name;
    circuit.script.written = false;
    circuit.script.reason.clear();
    // One item number goes unused between the script's own item and the first
    // component, so a first script numbers its components from 3.
    ++next_item_id;
    script_writing writing(circuit);
    // The script is a by-product: an import goes on without it.
    if (!writing.open())
        return true;

    write_all(k_script_header, sizeof k_script_header / sizeof k_script_header[0]);
    end_line();

    for (std::int32_t i = 0; i < static_cast<std::int32_t>(circuit.elements.size()); ++i)
        script.write_element_component(i);
    for (const auto& probe : circuit.vprobes)
        if (probe != nullptr)
            script.write_voltmeter(*probe);
    for (const terminal_pair& ground : circuit.ground_terms)
        script.write_ground(ground);
    for (const terminal_pair& ends : circuit.wire_ends)
        script.write_wire(ends);
    script.write_models_and_couplings();

    write_all(k_script_trailer, sizeof k_script_trailer / sizeof k_script_trailer[0]);
    (void)writing.finish();
    return true;
}
