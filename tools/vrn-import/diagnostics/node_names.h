// The author's name of every node, as the netlist spells it.
#pragma once

#include <string>
#include <vector>

#include "diagnostics/netlist_scan.h"

class vrn_circuit;

// The name of each node number the circuit's elements carry (the dense index
// after renumbering, the reader's number when the import stopped before), by
// index: the spelling of the element line that first names it, the ground "0".
// statements holds each statement's words after quoted expressions were
// replaced. The nodes of the sph control sources are
// the control nodes of the line that made them. A node no line names (a
// schematic's nodes, a probe's node) is given its number as its name. The list
// covers node_count entries and every node an element carries.
std::vector<std::string> find_node_names(const vrn_circuit& circuit, const netlist_scan* scan,
                                         const split_statements* statements);
