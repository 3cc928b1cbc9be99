// What the reports add to an import's one message so that a person can act on
// it: where the message points in the file, which parts of the circuit make a
// topology failure, what the file probably did not mean, why each source
// follows what it follows, and which windings share a loop. All of it is read
// from the circuit record after the import and from a separate reading of the
// file; none of it changes the import or its message.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "diagnostics/culprits.h"
#include "diagnostics/error_location.h"
#include "diagnostics/failure_reason.h"
#include "diagnostics/netlist_warnings.h"
#include "diagnostics/node_names.h"
#include "diagnostics/source_reasons.h"
#include "diagnostics/winding_loops.h"

class vrn_circuit;

struct circuit_diagnostics {
    // Where the failure is in the file: the line the message quotes, or for a
    // model the check refused, the model's line (the element's when no line
    // defines the model).
    std::optional<error_location> location;
    // For a generic message, what exactly is wrong; empty when there is nothing to add.
    std::string reason;
    failure_culprits culprits;
    std::vector<netlist_warning> warnings;
    std::vector<source_reason> source_reasons;
    std::vector<winding_loop> winding_loops;
    // The author's name of each node by its number (see find_node_names);
    // empty when there is no record.
    std::vector<std::string> node_names;
};

// Diagnoses the import of path that left circuit (null when there is no
// record) with message (empty after a successful import): what failed is the
// record's failure code, and the message is read only for what it alone
// holds, the line it quotes and the device name it judges. Netlists (".spi",
// ".sph") are read again for the location and the warnings; quoted
// expressions are replaced with the circuit's parameters, which creates the
// circuit's parameter store when a line quotes one and the import made none. A
// schematic file (".ckt") gets its source-type file replayed for the source
// reasons.
circuit_diagnostics diagnose(vrn_circuit* circuit, const std::string& path, const std::string& message);
