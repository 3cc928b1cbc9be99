// The layout of the record's element table: nine blocks in a fixed order, each
// sized by a reader's counting pass and filled in file order. The topology
// checks rely on the order: the tree takes the blocks from the last to the
// first, so the voltage sources stand last and the windings first.
#pragma once

#include <cstdint>
#include <memory>

class vrn_circuit;
class vrn_element;

// The blocks of the element table, in their order.
enum element_block : int {
    block_windings,
    block_current_sources,  // netlist control sources of G and SS lines included
    block_vccs,
    block_inductors,  // inductors that stand for no host winding
    block_diodes,
    block_switches,
    block_resistors,  // resistors and commutator bars
    block_capacitors,
    block_voltage_sources,  // netlist control sources of WW lines and the sources of current probes included
    block_count,
};

class element_layout {
public:
    explicit element_layout(vrn_circuit& circuit) : circuit_(circuit) {}

    // Forgets what the previous import derived from its file: the node table
    // and count, the incidence and loop matrices, the loop count and the tree
    // flags. Returns the node count the table had.
    std::int32_t discard_derived();

    // Empties the record's element table and sizes the blocks in block order
    // from counts. Returns the slots of all blocks, which may exceed what the
    // table's int32 count can hold: the reader refuses such a total before it
    // calls make_slots.
    std::int64_t lay_out(const std::int64_t (&counts)[block_count]);
    // Makes the element table's slots, all empty.
    void make_slots();

    std::int64_t start(element_block block) const { return blocks_[block].start; }
    std::int64_t size(element_block block) const { return blocks_[block].size; }
    std::int64_t used(element_block block) const { return blocks_[block].used; }

    // Stores element in the next free slot of block and returns it; null,
    // element dropped, when the block is full.
    vrn_element* place(element_block block, std::unique_ptr<vrn_element> element);
    // Counts one slot of block as filled by the reader itself (a winding placed
    // in the slot of its host winding).
    void count_placed(element_block block) { ++blocks_[block].used; }

private:
    struct block_slots {
        std::int64_t start = 0;
        std::int64_t size = 0;
        std::int64_t used = 0;
    };

    vrn_circuit& circuit_;
    block_slots blocks_[block_count];
    std::int64_t total_ = 0;
};
