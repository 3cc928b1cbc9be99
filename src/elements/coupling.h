// The mutual inductance between two inductors (netlist K line, schematic Mutual device).
#pragma once

#include <string>

#include "elements/element_types.h"

// A plain record, owned by the circuit's couplings; not an element.
struct vrn_coupling {
    // Copies the names (cut to 511 characters) and takes g_circuit as the circuit.
    vrn_coupling(const char* name, const char* inductor1, const char* inductor2, double coupling_factor);

    std::string name;
    std::string inductor1;  // as written; not checked against the elements
    std::string inductor2;
    double coupling_factor = 0;      // as read; no range is enforced
    vrn_circuit* circuit = nullptr;  // not owning
};
