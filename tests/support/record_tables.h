// Building the record's fixed tables by hand, one item at a time, as the tests
// that make a record without a reader do.
#pragma once

#include <utility>
#include <vector>

#include "circuit/fixed_table.h"

// Appends item to table, first making one more slot when every slot is filled.
template <typename T>
void append_growing(fixed_table<T>& table, T item)
{
    if (table.full()) {
        std::vector<T> kept;
        for (T& held : table)
            kept.push_back(std::move(held));
        table.reset(kept.size() + 1);
        for (T& held : kept)
            (void)table.append(std::move(held));
    }
    (void)table.append(std::move(item));
}
