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

// A generated schematic (.ckt): a voltage source feeding a ladder of RL
// sections drawn on a grid of 10 units (series inductor along the top rail,
// shunt resistor down to the ground rail, every element 40 units long), with
// `terminals` terminal lines (at least 6) and terminals - 1 wires, wire k from
// terminal k to terminal k + 1. The reader takes the nodes from the terminal
// lines and draws the wires as they are given, so the wires join terminals in
// file order rather than by node: the drawing is there for its size, with one
// lookup of each wire end in the grid step and again in the editor script.
struct generated_schematic {
    std::string text;
    std::int32_t terminals = 0;
    std::int32_t wires = 0;
    std::int32_t elements = 0;
};

// What the sections of a generated schematic are made of: the ladder's series
// inductor and shunt resistor; a current probe in place of every resistor (a
// zero-volt source drawn as an ammeter in every section, every loop still
// short); or a voltage switch in place of every resistor, sensing the voltage
// across its section's inductor (one switch model for all).
enum class schematic_shape { ladder, probes, switches };

// The shape's name as the command line spells it, and back (false when unknown).
const char* schematic_shape_name(schematic_shape shape);
bool schematic_shape_of(const std::string& name, schematic_shape& shape);

generated_schematic make_schematic(std::int32_t terminals, schematic_shape shape = schematic_shape::ladder);
