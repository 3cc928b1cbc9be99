// The grid step of the editor script: a quarter of the shortest element of the
// drawing, so that every element spans at least four grid steps.
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "circuit/circuit.h"
#include "elements/elements.h"
#include "schematic/geometry.h"

namespace {

struct position {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

bool find_position(const vrn_circuit& circuit, std::int32_t id, position& at)
{
    return find_terminal(circuit, id, at.x, at.y);
}

}  // namespace

bool compute_grid_step(vrn_circuit& circuit)
{
    if (circuit.elements.empty())
        return false;

    std::int64_t shortest = std::numeric_limits<std::int64_t>::max();
    for (const auto& element : circuit.elements) {
        if (!element)
            return false;
        position a;
        position b;
        if (!find_position(circuit, element->terminal1, a) || !find_position(circuit, element->terminal2, b))
            return false;
        // Differences in 64 bits: two int32 positions may lie more than
        // INT32_MAX apart.
        std::int64_t length = 0;
        if (a.x == b.x && a.y == b.y)
            return false;
        if (a.x == b.x)
            length = std::llabs(std::int64_t{b.y} - a.y);
        else if (a.y == b.y)
            length = std::llabs(std::int64_t{b.x} - a.x);
        else
            return false;
        if (length < shortest)
            shortest = length;
    }

    position at;
    for (const auto& probe : circuit.vprobes) {
        if (probe && !find_position(circuit, probe->terminal1, at))
            return false;
    }
    for (const auto& probe : circuit.iprobes) {
        if (probe &&
            (!find_position(circuit, probe->terminal1, at) || !find_position(circuit, probe->terminal2, at)))
            return false;
    }
    for (const terminal_pair& ends : circuit.wire_ends)
        if (!find_position(circuit, ends.first, at) || !find_position(circuit, ends.second, at))
            return false;

    // A shortest element of one to three units would give a step of 0, which
    // the script layout divides by; the previous step is kept instead.
    const std::int64_t step = shortest / 4;
    if (step < 1)
        return false;
    circuit.grid_step = static_cast<std::int32_t>(step);
    return true;
}
