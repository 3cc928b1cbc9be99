// What one import found, collected through the exported functions and from the
// circuit record before the record is released; the report writers read only this.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "circuit/sparse_tables.h"
#include "diagnostics/diagnostics.h"
#include "options.h"
#include "waveforms.h"

struct winding_result {
    std::string name;    // as declared, without the leading L
    bool found = false;  // CheckWinding's answer
};

struct element_entry {
    std::int32_t index = 0;  // slot in the record's element array
    std::string name;
    std::int32_t kind = 0;
    std::int32_t node1 = 0;
    std::int32_t node2 = 0;
    std::string node1_name;  // the author's names of node1 and node2
    std::string node2_name;
    double value = 0;
    double initial_value = 0;
    std::string model;  // model name; empty when the element names none
    bool in_tree = false;
    bool winding = false;  // one of the winding inductors in the first slots
    std::int32_t source_type = 0;
    std::string line;        // write_line
    std::string model_text;  // write_model; empty when the class writes none
};

struct source_entry {
    std::string name;
    std::int32_t type = 0;
};

struct coupling_entry {
    std::string name;
    std::string inductor1;
    std::string inductor2;
    double factor = 0;
};

struct transient_settings {
    double step = 0;
    double stop = 0;
    double start = 0;
    double max_step = 0;
};

// The editor script of a schematic import: where it goes, whether it was
// written whole, and why not.
struct script_result {
    std::string path;
    bool written = false;
    std::string reason;  // empty when written
};

struct import_report {
    std::string file;  // the circuit path as given on the command line
    bool ok = false;
    std::string error;  // the import's message; empty when ok
    // The import got as far as the file: it was read or the reader tried to
    // open it. False when the path was refused before (no extension, one of
    // no circuit file kind, too long).
    bool file_reached = false;
    std::vector<winding_result> windings;
    std::vector<element_entry> elements;  // filled slots only, in slot order
    std::int32_t node_count = 0;
    std::vector<std::int32_t> node_ids;
    std::vector<std::int32_t> tree;           // one flag per element slot; empty when not built
    loop_matrix_rows loops;                   // the record's rows, taken over; empty when not built
    std::vector<std::string> inductors;       // GetInductorName
    std::vector<source_entry> sources;        // GetSourceType
    std::vector<std::string> current_probes;  // GetCurrentProbe
    std::vector<std::string> voltage_probes;  // GetVoltageProbe
    std::vector<std::string> probe_lines;     // write_line of each voltage probe, then each current probe
    std::vector<coupling_entry> couplings;
    transient_settings transient;
    double temperature = 27.0;
    double nominal_temperature = 27.0;
    // What the message does not say: where in the file, which parts of the
    // circuit, what the file probably did not mean, why each source follows
    // what it follows, which windings share a loop; and the author's name of
    // every node (diagnostics.node_names, by node number), which the readable
    // reports, the graph and the deck show.
    circuit_diagnostics diagnostics;
    std::string spice_deck;  // the imported circuit as a SPICE deck; empty when the import failed
    // Present for a schematic (.ckt) whose reader ran; absent for a netlist.
    std::optional<script_result> script;
    std::vector<std::string> spice_warnings;  // what the deck could not do as the circuit says
    waveform_samples waveforms;               // taken only when asked for and the import succeeded
};

// What a run makes of the circuit besides the report.
struct export_request {
    std::optional<double> speed_rpm;  // --speed
    std::int32_t points = 0;          // samples per waveform; 0: no waveforms taken
    // The parts that cost a text per element and that only some reports show;
    // a run leaves out what it does not show.
    bool element_texts = true;  // each element's line and model text, and the probes' lines
    bool spice_deck = true;     // the SPICE deck of a successful import and its warnings
    // Leave the circuit record to the end of the process instead of releasing
    // it element by element: for a process that ends after its report, whose
    // memory the system takes back at once. The next import releases it too.
    bool keep_record = false;
};

// Declares the windings, imports the circuit file and collects the report, then
// releases every list and, unless request keeps it, the circuit. Drives the same exported functions a
// host calls, in the host's order.
// After a successful import the report carries the SPICE deck made with
// request's speed, and the sampled waveforms when request asks for points.
import_report run_import(const std::string& path, const std::vector<winding_option>& windings,
                         const export_request& request = {});

// Readable names of the kind and source type codes.
const char* kind_name(std::int32_t kind);
const char* source_type_name(std::int32_t type);
