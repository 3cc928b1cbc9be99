#include "diagnostics/winding_loops.h"

#include <algorithm>

#include "circuit/circuit.h"
#include "elements/element.h"

std::vector<winding_loop> find_winding_loops(const vrn_circuit& circuit)
{
    std::vector<winding_loop> loops;
    const std::size_t slots = circuit.elements.size();
    const std::size_t windings =
        std::min(slots, static_cast<std::size_t>(std::max(circuit.winding_element_count, std::int32_t{0})));
    for (std::size_t r = 0; r < circuit.loop_matrix.size(); ++r) {
        winding_loop loop;
        loop.loop = static_cast<std::int32_t>(r);
        // Only the row's nonzero entries, in element order.
        const auto row = circuit.loop_matrix.row(r);
        if (row.empty() || static_cast<std::size_t>(row.front().element) >= windings)
            continue;  // no winding: a row's first term is its lowest slot
        loop.others.reserve(row.size());
        for (const loop_term& term : row) {
            const auto j = static_cast<std::size_t>(term.element);
            const vrn_element* element = j < slots ? circuit.elements[j].get() : nullptr;
            if (element == nullptr)
                continue;
            if (j < windings)
                loop.windings.push_back({element->name, term.sign});
            else
                loop.others.push_back(element->name);
        }
        if (!loop.windings.empty())
            loops.push_back(std::move(loop));
    }
    return loops;
}
