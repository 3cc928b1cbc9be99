// Generated circuits of a chosen size for the benchmarks: netlists that both
// vrn-import and a SPICE simulator read, in three shapes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class circuit_shape {
    // A voltage source feeding a chain of RL sections (series inductor, shunt
    // resistor) that ends in one winding: every loop holds three elements.
    ladder,
    // A strip of resistors eight nodes high with a voltage source from every
    // node of its top and bottom rim to the ground: every loop stays short.
    grid,
    // Many coils (a winding in series with its resistance) from the last nodes
    // of a resistor spine to the ground; the spine grows with the square root
    // of the size, so the loop nonzeros grow faster than the elements.
    machine,
};

struct generated_circuit {
    std::string netlist;                // a .spi netlist ending in ".END"
    std::vector<std::string> windings;  // host winding names (without the leading L), in order
    std::int32_t elements = 0;          // element lines written
};

// The shape's name as the command line spells it, and back (false when unknown).
const char* shape_name(circuit_shape shape);
bool shape_of(const std::string& name, circuit_shape& shape);

// A circuit of about `elements` elements (at least a few dozen) of the shape.
generated_circuit make_circuit(circuit_shape shape, std::int32_t elements);
