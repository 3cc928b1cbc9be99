// The parts of the circuit that a failed topology check is about, worked out
// again from what the check left in the circuit record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class vrn_circuit;

struct failure_culprits {
    // The elements (or, for a node that only voltage probes name, the probes)
    // that make the failure, in element (probe) order; empty when the failure is
    // none of the topology checks'.
    std::vector<std::string> names;
    // The dense node indices the failure is about: the dangling terminal, the
    // ground, a node only probes name, the nodes cut off from the ground.
    std::vector<std::int32_t> nodes;
};

// Reads the record as the connection, tree and loop checks leave it after the
// failure its code names:
// - a reserved back-EMF name: the winding inductor and the element bearing
//   "V" + its name;
// - the ground badly connected: the elements touching the ground;
// - a dangling element: that element, at the highest node with a single end;
// - a node no element touches: the voltage probes on that node;
// - a part tied to the ground only through current sources, or not at all: the
//   elements not joined to the ground by the other kinds, with the current
//   sources that touch them;
// - a loop of voltage sources: the voltage source left out of the tree and the
//   tree path of voltage sources between its ends;
// - a loop of strand windings and voltage sources: every element of that loop;
// - a link without a loop: that link, the slot the failure names.
failure_culprits find_culprits(const vrn_circuit& circuit);
