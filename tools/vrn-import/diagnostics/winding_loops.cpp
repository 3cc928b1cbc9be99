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
        const std::vector<std::int32_t>& row = circuit.loop_matrix[r];
        winding_loop loop;
        loop.loop = static_cast<std::int32_t>(r);
        for (std::size_t j = 0; j < row.size() && j < slots; ++j) {
            const vrn_element* element = circuit.elements[j].get();
            if (row[j] == 0 || element == nullptr)
                continue;
            if (j < windings)
                loop.windings.push_back({element->name, row[j]});
            else
                loop.others.push_back(element->name);
        }
        if (!loop.windings.empty())
            loops.push_back(std::move(loop));
    }
    return loops;
}
