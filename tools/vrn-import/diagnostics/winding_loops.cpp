#include "diagnostics/winding_loops.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "circuit/circuit.h"
#include "elements/element.h"

namespace {

// Copies n bytes, n being a name's length: a short name (the usual) in two
// fixed-size moves that may overlap, a long one by memcpy.
void copy_name(char* to, const char* from, std::size_t n)
{
    if (n >= 8 && n <= 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n < 4) {
        for (std::size_t i = 0; i < n; ++i)
            to[i] = from[i];
    } else {
        std::memcpy(to, from, n);
    }
}

}  // namespace

std::vector<winding_loop> find_winding_loops(const vrn_circuit& circuit)
{
    const std::size_t slots = circuit.elements.size();
    const std::size_t windings =
        std::min(slots, static_cast<std::size_t>(std::max(circuit.winding_element_count, std::int32_t{0})));
    // Every slot's name, read once: the loops name the same elements over and
    // over. No data for an empty slot.
    std::vector<std::string_view> names(slots);
    for (std::size_t j = 0; j < slots; ++j)
        if (const vrn_element* element = circuit.elements[j].get())
            names[j] = element->name;
    const auto name_at = [&](const loop_term& term) {
        const auto j = static_cast<std::size_t>(term.element);
        return j < slots ? names[j] : std::string_view();
    };
    // A row's terms are in element order, so its windings are the terms before
    // the first slot past the windings.
    const auto holds_winding = [&](std::span<const loop_term> row) {
        for (const loop_term& term : row) {
            if (static_cast<std::size_t>(term.element) >= windings)
                return false;
            if (name_at(term).data() != nullptr)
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
        // The others' names go into one buffer of the exact size, NULs in place.
        std::size_t others = 0;
        std::size_t chars = 0;
        for (const loop_term& term : row) {
            const std::string_view name = name_at(term);
            if (name.data() == nullptr)
                continue;
            if (static_cast<std::size_t>(term.element) < windings) {
                loop.windings.push_back({std::string(name), term.sign});
            } else {
                ++others;
                chars += name.size() + 1;
            }
        }
        std::string buffer(chars, '\0');
        char* at = buffer.data();
        for (const loop_term& term : row) {
            const std::string_view name = name_at(term);
            if (name.data() == nullptr || static_cast<std::size_t>(term.element) < windings)
                continue;
            copy_name(at, name.data(), name.size());
            at += name.size() + 1;
        }
        loop.others = name_list(std::move(buffer), others);
    }
    return loops;
}
