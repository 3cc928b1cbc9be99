// The host's windings that the file does not hold as they were meant.
#pragma once

#include <vector>

#include "diagnostics/netlist_scan.h"
#include "diagnostics/netlist_warnings.h"

class vrn_circuit;

// The windings the host declared (the circuit's winding descriptors) that the
// file does not hold as they were meant, each without a line of the file
// unless it names one:
// winding-leading-l (declared with the L of its inductor, LCoil1 for the
// winding Coil1; the line of that inductor), winding-twice (the same name, in
// any case, declared again), winding-not-found (no element line of the file
// bears the winding's inductor name). Without a netlist scan (a schematic
// file, fully read) the record's elements stand for the lines.
// statements, when given, are scan's statements split (split_statement_texts):
// a statement whose text was not replaced gives its first word from there.
std::vector<netlist_warning> find_winding_warnings(const vrn_circuit& circuit, const netlist_scan* scan,
                                                   const split_statements* statements = nullptr);
