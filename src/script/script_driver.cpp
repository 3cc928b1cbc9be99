// The editor script beside an imported schematic: its file, its fixed header and
// trailer, and the order in which the objects of the circuit are drawn.
#include <cstdio>
#include <string>

#include "circuit/circuit.h"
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

// Closes the script and clears script_file however the writing ends, so that a
// failure part-way (an allocation, say) leaves no script open behind it.
struct open_script {
    ~open_script()
    {
        if (script_file != nullptr)
            std::fclose(script_file);
        script_file = nullptr;
    }
};

void write_all(const char* const* lines, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        std::fputs(lines[i], script_file);
}

}  // namespace

bool write_editor_script(vrn_circuit& circuit)
{
    if (circuit.elements.empty())
        return false;
    script_item script(nullptr, &circuit);
    // A grid step below 1 cannot scale the drawing; such a record draws in
    // drawing units.
    grid_unit = circuit.grid_step > 0 ? circuit.grid_step : 1;

    const std::string path = circuit.circuit_dir + "VeltrCkt.vbs";
    // One item number goes unused between the script's own item and the first
    // component, so a first script numbers its components from 3.
    ++next_item_id;
    script_file = std::fopen(path.c_str(), "w");
    if (script_file == nullptr)
        return true;  // the script is a by-product: an import goes on without it
    const open_script closer;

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
    return true;
}
