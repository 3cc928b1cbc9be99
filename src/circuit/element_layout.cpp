/*
 * Divides the record's element table into consecutive blocks and fills them. The steps build on
 * one another: lay_out turns counts into block starts, make_slots creates the empty slots, and
 * place moves elements into them.
 */
#include "circuit/element_layout.h"

#include <cstddef>
#include <utility>

#include "circuit/circuit.h"
#include "elements/element.h"

std::int32_t element_layout::discard_derived()
{
    const std::int32_t nodes = circuit_.node_count;
    circuit_.node_ids.clear();
    circuit_.node_count = 0;
    circuit_.incidence.clear();
    circuit_.loop_matrix.clear();
    circuit_.loop_count = 0;
    circuit_.tree_flags.clear();
    return nodes;
}

std::int64_t element_layout::lay_out(const std::int64_t (&counts)[block_count])
{
    circuit_.elements.clear();
    circuit_.element_count = 0;
    std::int64_t start = 0;
    for (int b = 0; b < block_count; ++b) {
        // Counts of 2, 0 and 3 give starts 0, 2 and 2: an empty block shares its start with the
        // next.
        blocks_[b] = {start, counts[b], 0};
        start += counts[b];
    }
    total_ = start;
    return total_;
}

void element_layout::make_slots()
{
    circuit_.element_count = static_cast<std::int32_t>(total_);
    circuit_.elements.resize(static_cast<std::size_t>(total_));
}

vrn_element* element_layout::place(element_block block, std::unique_ptr<vrn_element> element)
{
    block_slots& slots = blocks_[block];
    const std::int64_t slot = slots.start + slots.used;
    // The second test also refuses elements between lay_out and make_slots, when the table has no
    // slots.
    if (slots.used >= slots.size || slot >= static_cast<std::int64_t>(circuit_.elements.size()))
        return nullptr;
    ++slots.used;
    auto& target = circuit_.elements[static_cast<std::size_t>(slot)];
    target = std::move(element);
    return target.get();
}
