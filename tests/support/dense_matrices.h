// The record's incidence and loop matrices written out cell by cell through its
// accessors, so that small circuits compare with matrices written by hand.
#pragma once

#include <cstdint>
#include <vector>

#include "circuit/circuit.h"

namespace test_support {

using dense_rows = std::vector<std::vector<std::int32_t>>;

inline dense_rows dense_incidence(const vrn_circuit& c)
{
    dense_rows rows(static_cast<std::size_t>(c.incidence.rows()));
    for (std::int32_t n = 0; n < c.incidence.rows(); ++n)
        for (std::int32_t j = 0; j < c.incidence.columns(); ++j)
            rows[static_cast<std::size_t>(n)].push_back(c.incidence_entry(n, j));
    return rows;
}

inline std::vector<std::int32_t> dense_loop_row(const vrn_circuit& c, std::size_t r)
{
    std::vector<std::int32_t> row;
    for (std::int32_t j = 0; j < c.element_count; ++j)
        row.push_back(c.loop_entry(static_cast<std::int32_t>(r), j));
    return row;
}

inline dense_rows dense_loops(const vrn_circuit& c)
{
    dense_rows rows;
    for (std::size_t r = 0; r < c.loop_matrix.size(); ++r)
        rows.push_back(dense_loop_row(c, r));
    return rows;
}

}  // namespace test_support
