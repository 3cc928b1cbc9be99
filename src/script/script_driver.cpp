// The editor script beside an imported schematic: its file, its fixed header and
// trailer, and the order in which the objects of the circuit are drawn.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "elements/probes.h"
#include "script/script_commands.h"
#include "script/script_files.h"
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

// The script's name beside the schematic. It is written to a partial file of
// its own first (script_files.h), which replaces the script only once the
// whole of it is on the disk.
const char k_script_name[] = "VeltrCkt.vbs";

// What the reason of a script that was not written adds about the earlier one.
std::string earlier_words(const earlier_script& earlier)
{
    switch (earlier.what) {
        case earlier_script::removed:
            return "; the earlier script was removed";
        case earlier_script::emptied:
            return "; the earlier script could not be removed (" + system_error_words(earlier.remove_error) +
                   ") and was emptied";
        case earlier_script::stays:
            return "; the earlier script could be neither removed (" +
                   system_error_words(earlier.remove_error) + ") nor emptied (" +
                   system_error_words(earlier.empty_error) + ")";
        case earlier_script::kept:
            return "; a script put in place meanwhile was kept";
        case earlier_script::none:
            break;
    }
    return "";
}

// The script being written. However the writing ends short of a finished
// script (the partial file cannot be made, a failed write, flush, close or
// move, an allocation failure part way), its partial file is removed, and so is
// the script that stood there when the writing began: a missing script is
// visible to the host, a stale one would draw another circuit. Where that
// script cannot be removed it is emptied. A script that another writing has
// put in place meanwhile is left alone.
class script_writing {
public:
    explicit script_writing(vrn_circuit& circuit) : circuit_(circuit), target_(circuit.script.path) {}

    ~script_writing()
    {
        if (script_file != nullptr)
            std::fclose(script_file);
        script_file = nullptr;
        if (done_)
            return;
        const earlier_script earlier =
            retire_earlier_script(target_.c_str(), earlier_, made_ ? partial_.c_str() : nullptr);
        try {
            if (circuit_.script.reason.empty())
                circuit_.script.reason = "writing stopped part way (out of memory)";
            circuit_.script.reason += earlier_words(earlier);
        } catch (...) {
        }
    }

    bool open()
    {
        script_writes = script_write_state{};
        earlier_ = identify_file(target_.c_str());
        std::string error;
        script_file = create_partial_file(circuit_.circuit_dir, partial_, error);
        if (script_file != nullptr) {
            made_ = true;
            return true;
        }
        circuit_.script.reason = format_text("cannot create %s: %s", partial_.c_str(), error.c_str());
        return false;
    }

    // Flushes and closes the script and puts it in place; false with the reason
    // when anything written did not reach the disk.
    bool finish()
    {
        flush_script_buffer();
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
        if (!replace_file(partial_, target_, circuit_.script.reason))
            return false;
        done_ = true;
        circuit_.script.written = true;
        circuit_.script.reason.clear();
        return true;
    }

private:
    vrn_circuit& circuit_;
    std::string target_;
    std::string partial_;    // this writing's own partial file, once made
    bool made_ = false;      // whether partial_ was made (and is this writing's)
    file_identity earlier_;  // the script that stood there as the writing began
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

    const script_lookups lookups(circuit);
    script.lookups = &lookups;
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
