// The loops of the loop matrix that hold windings, as a person checks the
// series and parallel wiring of windings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class vrn_circuit;

struct winding_in_loop {
    std::string name;
    std::int32_t sign = 0;  // +1 when the loop passes the winding from its first node to its second
};

struct winding_loop {
    std::int32_t loop = 0;  // row of the loop matrix
    std::vector<winding_in_loop> windings;
    std::vector<std::string> others;  // the loop's other elements
};

// Every row of the loop matrix with a nonzero entry for a winding inductor (the
// first winding_element_count slots), in row order; windings and others in
// element order.
std::vector<winding_loop> find_winding_loops(const vrn_circuit& circuit);
