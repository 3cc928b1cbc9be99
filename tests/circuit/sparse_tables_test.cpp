// The incidence and loop matrices kept by their nonzero entries answer every
// cell as the full matrices would.
#include <gtest/gtest.h>

#include <new>

#include "circuit/sparse_tables.h"

namespace {

TEST(IncidenceMatrix, ColumnsAnswerEveryCell)
{
    incidence_matrix m;
    EXPECT_TRUE(m.empty());
    m.assign(3, 4);
    EXPECT_FALSE(m.empty());
    m.set_column(0, 1, 2);
    m.set_column(1, 2, 2);  // both ends on one node: the -1 wins
    m.set_column(2, 3, 0);  // an end past the last row has no cell
    // column 3 stays empty
    const int expected[3][4] = {{0, 0, -1, 0}, {1, 0, 0, 0}, {-1, -1, 0, 0}};
    for (int row = 0; row < 3; ++row)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(m.entry(row, j), expected[row][j]) << "row " << row << ", column " << j;
    EXPECT_EQ(m.entry(-1, 0), 0);
    EXPECT_EQ(m.entry(0, 9), 0);
    EXPECT_EQ(m.column(2).plus, -1);

    // A matrix with rows but no columns is still built.
    m.assign(2, 0);
    EXPECT_FALSE(m.empty());
    m.clear();
    EXPECT_TRUE(m.empty());
}

TEST(LoopMatrixRows, RowsHoldTheirEntriesInElementOrder)
{
    loop_matrix_rows m;
    m.reset(3);
    m.set(7, -1);
    m.set(2, 1);
    m.set(5, 1);
    m.finish_row();
    m.set(0, 1);
    m.finish_row();
    // The third row is never filled, as after a failed search.
    EXPECT_EQ(m.size(), 3u);
    EXPECT_EQ(m.filled(), 2u);
    const auto row = m.row(0);
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[0], (loop_term{2, 1}));
    EXPECT_EQ(row[1], (loop_term{5, 1}));
    EXPECT_EQ(row[2], (loop_term{7, -1}));
    const int dense[3][8] = {{0, 0, 1, 0, 0, 1, 0, -1}, {1, 0, 0, 0, 0, 0, 0, 0}, {}};
    for (std::size_t r = 0; r < 3; ++r)
        for (int j = 0; j < 8; ++j)
            EXPECT_EQ(m.entry(r, j), dense[r][j]) << "row " << r << ", element " << j;
    EXPECT_TRUE(m.row(2).empty());
    EXPECT_TRUE(m.row(9).empty());
    EXPECT_EQ(m.nonzeros(), 4u);

    m.reset(1);
    EXPECT_EQ(m.size(), 1u);
    EXPECT_EQ(m.nonzeros(), 0u);
    m.clear();
    EXPECT_TRUE(m.empty());
}

TEST(LoopMatrixRows, TermsHoldEveryElementNumberAndSign)
{
    // Four bytes a term, from the first element number to the last, each with
    // both signs; one past the last is refused as the matrix would be.
    static_assert(sizeof(loop_term) == 4);
    for (const std::int32_t element : {0, 1, loop_term::k_elements / 2, loop_term::k_elements - 1}) {
        for (const std::int32_t sign : {-1, 0, 1}) {
            const loop_term t{element, sign};
            EXPECT_EQ(t.element, element);
            EXPECT_EQ(t.sign, sign);
        }
    }
    EXPECT_EQ(loop_term{}, (loop_term{0, 0}));
    EXPECT_NO_THROW(loop_matrix_rows::require_elements(0));
    EXPECT_NO_THROW(loop_matrix_rows::require_elements(loop_term::k_elements));
    EXPECT_THROW(loop_matrix_rows::require_elements(loop_term::k_elements + 1), std::bad_alloc);
}

}  // namespace
