// Element lines of a netlist: what the counting pass checks and counts for each,
// what the element pass builds, and the finishing steps of the sph form.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "circuit/element_layout.h"
#include "circuit/name_table.h"
#include "netlist/netlist_words.h"
#include "netlist/node_names.h"

class vrn_circuit;
class vrn_element;

// What the counting pass counts. Wide counters, so no file can overflow them;
// the layout refuses a total that does not fit the table's int32 count.
struct element_counts {
    std::int64_t windings = 0;   // L lines naming a host winding (W)
    std::int64_t inductors = 0;  // every L line, windings included (L)
    std::int64_t current_sources = 0;
    std::int64_t vccs = 0;
    std::int64_t diodes = 0;
    std::int64_t switches = 0;
    std::int64_t resistors_and_bars = 0;
    std::int64_t capacitors = 0;
    std::int64_t voltage_sources = 0;
    std::int64_t couplings = 0;
    std::int64_t vprobes = 0;
    std::int64_t iprobes = 0;

    // N: the slots of the element table (couplings and probes are not elements).
    std::int64_t elements() const;
};

// Everything the element lines of one read share; it lives as long as the call
// of read_netlist.
struct netlist_read_state {
    netlist_read_state(vrn_circuit& circuit, bool sph_form);

    // The host winding whose descriptor's first word equals name (ignoring
    // case), the first in host order; -1 when name stands for no winding.
    std::int32_t winding_of(std::string_view name) const;

    // Sizes the blocks from the counts and empties the element table; returns
    // the slots of all blocks.
    std::int64_t lay_out_blocks();
    // Gives each host winding named in the file its slot and makes the
    // node-name table. Windings take slots 0 to W-1 in host order, so host
    // winding i is in slot i whenever the windings found are the first W of the
    // host's list; when a winding missing from the file comes before one that
    // is present, the ones present close up and keep their host order.
    void lay_out_windings();

    vrn_circuit& circuit;
    bool sph_form;
    element_counts counts;
    // The first words of the winding descriptors, each distinct name (ignoring
    // case) once, and per name the first host winding that carries it.
    name_table winding_names{true};
    std::vector<std::int32_t> first_winding;
    // Per byte, upper-cased: some winding name starts with it.
    std::array<bool, 256> winding_initial{};
    // The number in winding_names of the name winding_of found last.
    mutable std::int32_t last_winding_name_ = -1;
    std::vector<std::uint8_t> winding_named;  // per host winding: an L line names it
    std::vector<std::int32_t> winding_slot;   // per host winding: its slot, or -1
    element_layout layout;
    std::unique_ptr<node_name_table> nodes;  // made by the layout, capacity N
    // Names of the elements built so far, compared exactly as stored: the
    // same answer as find_element during the element pass, without a search
    // per line.
    name_table built_names{false};
    // Elements built with a model name: without one, no model can be missing.
    std::int64_t named_models = 0;
    bool ground_found = false;         // set by the ground rule
    std::int32_t control_counter = 0;  // numbers the sph control sources IC%d and VC%d
};

// Counting pass: validates one element line and counts it, or fails with a
// message quoting line (the line as read).
bool count_element_line(netlist_read_state& state, const line_words& words, const char* line);

// Element pass: builds the element of one line into the next slot of its block
// (a winding into its own slot), numbers its nodes and records them in the
// circuit's node table. working is the line after substitution, line the line as
// read, which messages quote.
bool build_element_line(netlist_read_state& state, const line_words& words, const char* working,
                        const char* line);

// sph form: switches that name their controller carry their whole line as name
// until this step takes the controller's nodes (an element, or else a voltage
// probe) and gives the switch its short name.
bool resolve_switch_controls(vrn_circuit& circuit);

// sph form: every current-controlled switch must find its control source; the
// caller clears reduced_line_form around this so the message quotes the switch's
// full line.
bool check_control_sources(vrn_circuit& circuit);
