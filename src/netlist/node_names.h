// The node-name table of one netlist read: node names to node numbers.
#pragma once

#include <cstdint>
#include <string_view>

#include "netlist/name_table.h"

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
    std::int32_t capacity_;
    // No two entries compare equal ignoring case, so the entry a name finds is
    // the one a search of the entries in order would find.
    name_table names_{true};
};
