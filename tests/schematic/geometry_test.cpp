// The terminal table, the wire list and the grid step on hand-made records.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "elements/elements.h"
#include "schematic/geometry.h"
#include "support/present_circuit.h"
#include "support/record_tables.h"
#include "support/scratch.h"

namespace {

// One terminal as a table row, with its columns in the order id, node, x, y. The defaulted
// comparison covers all four columns, so a single EXPECT_EQ also catches a column that should have
// been left alone.
struct row {
    std::int32_t id, node, x, y;
    bool operator==(const row&) const = default;
};

// Builds the terminal, element and wire tables directly on circuit_, so each test controls exactly
// which ids exist and where they lie.
class GeometryTest : public PresentCircuitTest {
protected:
    // Replaces the whole table: it is cleared, sized to the given rows, then filled column by
    // column. Ids go in through set_id and come back through ids(), while the other three columns
    // are indexed directly.
    void set_rows(const std::vector<row>& rows)
    {
        circuit_->terms.clear_terms();
        circuit_->terms.resize_terms(static_cast<std::int32_t>(rows.size()));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            circuit_->terms.set_id(i, rows[i].id);
            circuit_->terms.nodes[i] = rows[i].node;
            circuit_->terms.xs[i] = rows[i].x;
            circuit_->terms.ys[i] = rows[i].y;
        }
    }

    row row_at(std::size_t i) const
    {
        const terminal_table& t = circuit_->terms;
        return {t.ids()[i], t.nodes[i], t.xs[i], t.ys[i]};
    }

    // A resistor between two terminal ids.
    void add_element(std::int32_t t1, std::int32_t t2)
    {
        // Callers vary only the terminal ids; name, nodes and value are the same for each
        // resistor. element_count is set from the vector's size after each push, so the two agree
        // on return.
        auto r = std::make_unique<vrn_resistor>("R", 1, 0, 1.0, nullptr, 0.0);
        r->terminal1 = t1;
        r->terminal2 = t2;
        circuit_->elements.push_back(std::move(r));
        circuit_->element_count = static_cast<std::int32_t>(circuit_->elements.size());
    }

    // Reads the wire list of a file holding text.
    bool read_wires(const std::string& text)
    {
        // The scratch file is a local, so it stays open for the whole read and is released on
        // return.
        const scratch_file file("wires", text, "r");
        return read_wire_list(*circuit_, file.get());
    }

    std::vector<std::pair<std::int32_t, std::int32_t>> wires() const
    {
        // Copied into std::pair so the list can be compared with the brace-written expectations in
        // one step, order included.
        std::vector<std::pair<std::int32_t, std::int32_t>> out;
        for (const terminal_pair& p : circuit_->wire_ends)
            out.emplace_back(p.first, p.second);
        return out;
    }
};

TEST_F(GeometryTest, TerminalLineFillsItsColumnsUpToTheFirstMissingWord)
{
    // No case line contains -5, so a -5 in an expected row means that the column was not written.
    const row unset{-5, -5, -5, -5};
    const struct {
        const char* line;
        // The expected return value, which tells whether the keyword matched and not whether the
        // row is complete: "B_TERM 7" returns true with three columns still at -5.
        bool stored;
        row expected;
    } cases[] = {
        {"B_TERM 7 x Node 3 y 120 40", true, {7, 3, 120, 40}},
        {"  B_TERM\t-7 x Node 0 y -120 -40 extra", true, {-7, 0, -120, -40}},
        {"B_TERM 7 x Node 3", true, {7, 3, -5, -5}},
        {"B_TERM 7 x Node 3 y 120", true, {7, 3, 120, -5}},
        {"B_TERM 7", true, {7, -5, -5, -5}},
        // A word that is no integer leaves its column alone; the later ones are read.
        {"B_TERM 7 x Node n y 120 40", true, {7, -5, 120, 40}},
        {"B_TERM 99999999999 x Node 3 y 1 2", true, {-5, 3, 1, 2}},
        {"B_TERMS 7 x Node 3 y 120 40", false, unset},
        {"b_term 7 x Node 3 y 120 40", false, unset},
        {"B_WIRE 7 x Node 3 y 120 40", false, unset},
        {"", false, unset},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh row for each case keeps values stored by one line from passing as the result of
        // the next.
        set_rows({unset});
        EXPECT_EQ(store_terminal_line(*circuit_, c.line, 0), c.stored);
        EXPECT_EQ(row_at(0), c.expected);
    }
    set_rows({unset});
    // A null line, an index one past the only row and a negative index are all refused, and the
    // row stays as it was.
    EXPECT_FALSE(store_terminal_line(*circuit_, nullptr, 0));
    EXPECT_FALSE(store_terminal_line(*circuit_, "B_TERM 7 x Node 3 y 120 40", 1));
    EXPECT_FALSE(store_terminal_line(*circuit_, "B_TERM 7 x Node 3 y 120 40", -1));
    EXPECT_EQ(row_at(0), unset);
}

TEST_F(GeometryTest, LookupsTakeTheFirstRowAndExtremesEachColumnAlone)
{
    // The table is still empty here, so all three lookups fail, and the -1 values show that a
    // failed call leaves its outputs untouched.
    std::int32_t x = -1;
    std::int32_t y = -1;
    EXPECT_FALSE(find_terminal(*circuit_, 1, x, y));
    EXPECT_FALSE(terms_max(*circuit_, x, y));
    EXPECT_FALSE(terms_min(*circuit_, x, y));
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);

    // Id 4 appears twice, and the lookup must give 30, -10 and not 90, 90. INT32_MIN is an
    // ordinary id. The maximum takes x from the last row and y = 90 from the third, a point that
    // no row holds; the minimum likewise joins x = -20 from the second row with y from the last.
    set_rows({{4, 1, 30, -10}, {2, 0, -20, 50}, {4, 2, 90, 90}, {INT32_MIN, 0, INT32_MAX, INT32_MIN}});
    EXPECT_TRUE(find_terminal(*circuit_, 4, x, y));
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, -10);
    EXPECT_TRUE(find_terminal(*circuit_, INT32_MIN, x, y));
    EXPECT_EQ(x, INT32_MAX);
    x = y = 77;
    EXPECT_FALSE(find_terminal(*circuit_, 3, x, y));
    EXPECT_EQ(x, 77);
    EXPECT_EQ(y, 77);

    EXPECT_TRUE(terms_max(*circuit_, x, y));
    EXPECT_EQ(x, INT32_MAX);
    EXPECT_EQ(y, 90);
    EXPECT_TRUE(terms_min(*circuit_, x, y));
    EXPECT_EQ(x, -20);
    EXPECT_EQ(y, INT32_MIN);
}

TEST_F(GeometryTest, WireListReadsTheFirstClosedBlock)
{
    using pairs = std::vector<std::pair<std::int32_t, std::int32_t>>;
    // The two ids are the sixth and seventh words of a B_WIRE line; further words are ignored, as
    // the 9 after "4 5" shows. With "B_WIRE a b c d 5" the second id stays 2 from the line before,
    // giving 5, 2, while a first line without ids gives -1, -1. An empty first block ends the
    // search, even if a later block has wires.
    const struct {
        const char* title;
        std::string text;
        bool read;
        pairs expected;
    } cases[] = {
        {"two blocks",
         "B_DEVICE x\nB_WIRES\nB_WIRE a b c d 1 3\nnoise 5 6\nB_WIRE a b c d 4 5 9\nE_WIRES\n"
         "B_WIRES\nB_WIRE a b c d 7 8\nE_WIRES\n",
         true,
         {{1, 3}, {4, 5}}},
        {"wire lines outside the block",
         "B_WIRE a b c d 7 8\nB_WIRES\nB_WIRE a b c d 1 2\nE_WIRES\nB_WIRE a b c d 9 9\n",
         true,
         {{1, 2}}},
        {"missing words keep the line before",
         "B_WIRES\nB_WIRE a b c d\nB_WIRE a b c d 1 2\nB_WIRE a b c d 5\nE_WIRES\n",
         true,
         {{-1, -1}, {1, 2}, {5, 2}}},
        {"keywords are whole words",
         "B_WIRESX\nB_WIRES\nB_WIRE2 a b c d 1 2\nB_WIRE a b c d 3 4\nE_WIRESX\nE_WIRES\n",
         true,
         {{3, 4}}},
        {"block not closed", "B_WIRES\nB_WIRE a b c d 1 3\n", false, {}},
        {"block without wires", "B_WIRES\nE_WIRES\nB_WIRES\nB_WIRE a b c d 1 3\nE_WIRES\n", false, {}},
        {"no block", "B_WIRE a b c d 1 3\nE_WIRES\n", false, {}},
        {"empty file", "", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Three stale entries are put in first, so the cases expecting an empty list also prove
        // that a failed read drops the old wires.
        circuit_->wire_ends.assign(3, terminal_pair{});
        EXPECT_EQ(read_wires(c.text), c.read);
        EXPECT_EQ(wires(), c.expected);
    }
    EXPECT_FALSE(read_wire_list(*circuit_, nullptr));
}

TEST_F(GeometryTest, GridStepIsAQuarterOfTheShortestElement)
{
    // Terminals: a vertical pair 40 apart, a horizontal pair 60 apart, a
    // diagonal pair, and a pair 3 apart.
    set_rows({{1, 1, 0, 0},
              {2, 0, 0, 40},
              {3, 1, 100, 0},
              {4, 0, 160, 0},
              {5, 1, 10, 10},
              {6, 0, 20, 20},
              {7, 1, 500, 0},
              {8, 0, 503, 0},
              {9, 1, INT32_MIN, 0},
              {10, 0, INT32_MAX, 0}});
    // The shortest length is divided by four in whole numbers: 40 and 60 give 10, 60 alone gives
    // 15. The widest pair is 4294967295 apart, which does not fit in 32 signed bits, though its
    // quarter 1073741823 does. Length 3 would give step 0 and is refused. One unusable element is
    // enough to refuse the step, even beside the good 40-long one.
    const struct {
        const char* title;
        std::vector<std::pair<std::int32_t, std::int32_t>> elements;
        bool derived;
        std::int32_t step;
    } cases[] = {
        {"lengths 40 and 60", {{1, 2}, {3, 4}}, true, 10},
        {"terminals in either order", {{4, 3}, {2, 1}}, true, 10},
        {"length 60 alone", {{3, 4}}, true, 15},
        {"ends at the far sides of the range", {{9, 10}}, true, static_cast<std::int32_t>(0xFFFFFFFFu / 4)},
        {"one diagonal element", {{1, 2}, {5, 6}}, false, 7},
        {"both terminals at one position", {{1, 2}, {1, 1}}, false, 7},
        {"a terminal missing", {{1, 2}, {3, 42}}, false, 7},
        {"shortest length 3", {{1, 2}, {7, 8}}, false, 7},
        {"no elements", {}, false, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        circuit_->elements.clear();
        for (const auto& [t1, t2] : c.elements)
            add_element(t1, t2);
        // No case derives 7, so finding it afterwards shows that a refused call did not write the
        // step.
        circuit_->grid_step = 7;
        EXPECT_EQ(compute_grid_step(*circuit_), c.derived);
        EXPECT_EQ(circuit_->grid_step, c.step);
    }
}

TEST_F(GeometryTest, GridStepNeedsEveryProbeWireAndSlotPlaced)
{
    // The one element is 40 long, so the step is 10 once everything is placed. Each stage below
    // adds one item that refers to the absent id 9, expects a refusal, then repairs it, so only
    // the newest item can be the cause.
    set_rows({{1, 1, 0, 0}, {2, 0, 0, 40}});
    add_element(1, 2);

    auto vprobe = std::make_unique<vrn_vprobe>("Vout", 1, 0);
    vprobe->terminal1 = 9;
    vprobe->terminal2 = 90;  // a rotation, never looked up
    append_growing(circuit_->vprobes, std::move(vprobe));
    EXPECT_FALSE(compute_grid_step(*circuit_));
    circuit_->vprobes[0]->terminal1 = 1;
    EXPECT_TRUE(compute_grid_step(*circuit_));
    EXPECT_EQ(circuit_->grid_step, 10);

    // Both terminals of a current probe are looked up, unlike those of the voltage probe: a valid
    // first one does not make up for the missing second.
    auto iprobe = std::make_unique<vrn_iprobe>("P1", "VP1");
    iprobe->terminal1 = 1;
    iprobe->terminal2 = 9;
    append_growing(circuit_->iprobes, std::move(iprobe));
    EXPECT_FALSE(compute_grid_step(*circuit_));
    circuit_->iprobes[0]->terminal2 = 2;
    EXPECT_TRUE(compute_grid_step(*circuit_));

    // The first wire is sound and the second has only its far end missing, so the check must reach
    // both ends of every wire.
    circuit_->wire_ends = {{1, 2}, {2, 9}};
    EXPECT_FALSE(compute_grid_step(*circuit_));
    circuit_->wire_ends[1].second = 1;
    EXPECT_TRUE(compute_grid_step(*circuit_));

    // An empty slot is never looked into.
    circuit_->elements.emplace_back();
    // The last successful call left 10 here; setting 3 makes a write during the refused call
    // visible.
    circuit_->grid_step = 3;
    EXPECT_FALSE(compute_grid_step(*circuit_));
    EXPECT_EQ(circuit_->grid_step, 3);
}

}  // namespace
