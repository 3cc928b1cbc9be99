#include "diagnostics/winding_loops.h"

#include <algorithm>

#include "circuit/circuit.h"
#include "elements/element.h"

std::vector<winding_loop> find_winding_loops(const vrn_circuit& circuit)
{
    const std::size_t slots = circuit.elements.size();
    const std::size_t windings =
        std::min(slots, static_cast<std::size_t>(std::max(circuit.winding_element_count, std::int32_t{0})));
    const auto element_at = [&](const loop_term& term) -> const vrn_element* {
        const auto j = static_cast<std::size_t>(term.element);
        return j < slots ? circuit.elements[j].get() : nullptr;
    };
    // A row's terms are in element order, so its windings are the terms before
    // the first slot past the windings.
    const auto holds_winding = [&](std::span<const loop_term> row) {
        for (const loop_term& term : row) {
            if (static_cast<std::size_t>(term.element) >= windings)
                return false;
            if (element_at(term) != nullptr)
                return true;
        }
        return false;
    };
    std::size_t count = 0;
    for (std::size_t r = 0; r < circuit.loop_matrix.size(); ++r)
        count += holds_winding(circuit.loop_matrix.row(r)) ? 1 : 0;

    std::vector<winding_loop> loops;
    loops.reserve(count);
    for (std::size_t r = 0; r < circuit.loop_matrix.size(); ++r) {
        // Only the row's nonzero entries, in element order.
        const auto row = circuit.loop_matrix.row(r);
        if (!holds_winding(row))
            continue;
        winding_loop& loop = loops.emplace_back();
        loop.loop = static_cast<std::int32_t>(r);
        // The windings stand first in the row, the other elements after them.
        std::size_t others = 0;
        std::size_t chars = 0;
        for (const loop_term& term : row) {
            const vrn_element* element = element_at(term);
            if (element != nullptr && static_cast<std::size_t>(term.element) >= windings) {
                ++others;
                chars += element->name.size();
            }
        }
        loop.others.reserve(others, chars);
        for (const loop_term& term : row) {
            const vrn_element* element = element_at(term);
            if (element == nullptr)
                continue;
            if (static_cast<std::size_t>(term.element) < windings)
                loop.windings.push_back({element->name, term.sign});
            else
                loop.others.push_back(element->name);
        }
    }
    return loops;
}
