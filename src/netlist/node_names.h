// The node-name table of one netlist read: node names to node numbers.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "circuit/name_table.h"

// Gives every node name its node number: "0", the ground, is entry 0, and the
// other names get 1, 2, ... in the order they are first met. Names are compared
// ignoring ASCII case. The table holds at most capacity names, the ground
// included; a table of capacity below 2 refuses every name, "0" as well.
class node_name_table {
public:
    explicit node_name_table(std::int32_t capacity);

    // The number of name, appending it when it is new; -1 when the name is
    // refused (the table is full, or its capacity is below 2).
    std::int32_t node_index(const char* name);
    std::int32_t node_index(std::string_view name);

    std::int32_t size() const { return names_.size(); }
    // The name of entry index, as first written.
    std::string_view name_of(std::int32_t index) const { return names_.name(index); }

private:
    // The value of name when it is a node number written plainly ("0", or a
    // digit 1 to 9 and more digits) below the table's capacity; -1 otherwise.
    std::int32_t plain_number(std::string_view name) const noexcept;

    std::int32_t capacity_;
    // No two entries compare equal ignoring case, so the entry a name finds is
    // the one a search of the entries in order would find. Plain node numbers
    // below the capacity (most netlists name their nodes so) are found by
    // their value in by_number_ instead, and only there.
    name_table names_{true};
    std::vector<std::int32_t> by_number_;  // entry of each plain number, -1 when none; made at the first
};
