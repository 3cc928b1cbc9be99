// The spanning tree, its kind preference, and the source-loop and cut-set checks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "circuit_builder.h"
#include "topology/topology.h"

namespace topology_test {
namespace {

using SpanningTree = CircuitBuilder;

struct tree_case {
    const char* what;
    std::function<void(CircuitBuilder&)> build;
    // One entry per element in the order added: 1 for a tree branch, 0 for a link.
    std::vector<std::int32_t> tree_flags;
    const char* message;  // null: the check passes
};

// The flags are compared for failing rows too, since the tree is finished before the verdict.
// in_tree is compared only after a pass, because a failure can leave it partly written.
TEST_F(SpanningTree, TreeFlagsAndVerdicts)
{
    const tree_case cases[] = {
        {"two voltage sources in parallel: the later one is the tree branch",
         [](CircuitBuilder& x) {
             // One node pair can hold one branch. V2 takes it, V1 is left as a link, and a voltage
             // source left out of the tree means a loop of sources.
             x.add("V1", 1, 0);
             x.add("V2", 1, 0);
         },
         {0, 1},
         "The circuit contains loops with only voltage sources."},
        {"voltage source in parallel with a capacitor",
         [](CircuitBuilder& x) {
             x.add("C1", 1, 0);
             x.add("V1", 1, 0);
         },
         {0, 1},
         nullptr},
        {"node reached only through current sources",
         [](CircuitBuilder& x) {
             // Node 2 has two ends and so passes the connection check, but both belong to current
             // sources, which do not join nodes in the tree.
             x.add("I1", 1, 2);
             x.add("I2", 2, 0);
             x.add("R1", 1, 0);
         },
         {0, 0, 1},
         "The circuit contains independent sub-circuits\nor an invalid current source set."},
        {"resistor loop tied to nothing",
         [](CircuitBuilder& x) {
             // Nodes 3 and 4 have two ends each, yet nothing links them to ground. R2 still
             // becomes a branch of the separate part, so the flags alone do not show the failure.
             x.add("R1", 3, 4);
             x.add("R2", 4, 3);
             x.add("R3", 1, 0);
             x.add("R4", 1, 0);
         },
         {0, 1, 0, 1},
         "The circuit contains independent sub-circuits\nor an invalid current source set."},
        {"winding in parallel with a resistor",
         [](CircuitBuilder& x) {
             x.add("LA", 1, 0);
             x.set_windings(1);
             x.add("R1", 1, 0);
         },
         {0, 1},
         nullptr},
        {"no sources: windings stay links where the circuit allows",
         [](CircuitBuilder& x) {
             // Two branches are needed to reach nodes 1 and 2. R1 joins them to each other and L1
             // would close a loop, so one winding must reach ground: LB is taken and LA stays a
             // link.
             x.add("LA", 1, 0);
             x.add("LB", 2, 0);
             x.set_windings(2);
             x.add("L1", 1, 2);
             x.add("R1", 2, 1);
         },
         {0, 1, 0, 1},
         nullptr},
        {"each kind in block order in parallel: the last block wins",
         [](CircuitBuilder& x) {
             // All nine elements span the same two nodes, so exactly one can be a branch.
             x.add("LA", 1, 0);
             x.set_windings(1);
             x.add("I1", 1, 0);
             x.add("G1", 1, 0);
             x.add("L1", 1, 0);
             x.add("D1", 1, 0);
             x.add("S1", 1, 0);
             x.add("R1", 1, 0);
             x.add("C1", 1, 0);
             x.add("V1", 1, 0);
         },
         {0, 0, 0, 0, 0, 0, 0, 0, 1},
         nullptr},
        {"a diode is taken before an inductor, a capacitor before a resistor",
         [](CircuitBuilder& x) {
             // Each pair hangs its own node on ground, giving two independent choices: D1 over L1
             // and C1 over R1.
             x.add("L1", 1, 0);
             x.add("D1", 1, 0);
             x.add("R1", 2, 0);
             x.add("C1", 2, 0);
         },
         {0, 1, 0, 1},
         nullptr},
    };
    for (const tree_case& row : cases) {
        SCOPED_TRACE(row.what);
        make_circuit();
        row.build(*this);
        clear_error();
        renumber_nodes(c());
        // check_source_loops needs the incidence matrix this call fills, so a failure here ends
        // the test.
        ASSERT_TRUE(check_connections(c())) << message();
        const bool passed = check_source_loops(c());
        EXPECT_EQ(c().tree_flags, row.tree_flags);
        if (row.message) {
            EXPECT_FALSE(passed);
            EXPECT_EQ(message(), row.message);
        } else {
            EXPECT_TRUE(passed) << message();
            EXPECT_EQ(in_tree(), row.tree_flags);
        }
    }
}

TEST_F(SpanningTree, VoltageSourceLoopLeavesLaterInTreeFlagsUnset)
{
    // V4 joins nodes 2 and 1 and V3 joins 2 to ground, leaving R1, V1 and V2 as links. V1 is the
    // first voltage source among them, and the check stops there.
    add("R1", 1, 0);
    add("V1", 1, 0);
    add("V2", 1, 0);
    add("V3", 2, 0);
    add("V4", 2, 1);
    renumber_nodes(c());
    ASSERT_TRUE(check_connections(c()));
    // Starting from true makes skipped elements visible: V2 stays true although its tree flag is
    // 0.
    for (auto& element : c().elements)
        element->in_tree = true;

    EXPECT_FALSE(check_source_loops(c()));
    EXPECT_EQ(message(), "The circuit contains loops with only voltage sources.");
    // The tree flags are complete; in_tree is written up to the failing source only.
    EXPECT_EQ(c().tree_flags, (std::vector<std::int32_t>{0, 0, 0, 1, 1}));
    EXPECT_EQ(in_tree(), (std::vector<std::int32_t>{0, 0, 1, 1, 1}));
    // The opposite start covers the other direction: V3 keeps false although its tree flag is 1,
    // so the second call did not write it either.
    c().elements[2]->in_tree = false;
    c().elements[3]->in_tree = false;
    EXPECT_FALSE(check_source_loops(c()));
    EXPECT_EQ(in_tree(), (std::vector<std::int32_t>{0, 0, 0, 0, 1}));
}

// Without check_connections there is no incidence matrix. Both calls must then return false and
// leave the cleared message empty, so callers cannot count on a text for every failure.
TEST_F(SpanningTree, WithoutIncidenceFailsSilently)
{
    add("R1", 1, 0);
    add("R2", 1, 0);
    renumber_nodes(c());
    clear_error();
    EXPECT_FALSE(check_source_loops(c()));
    EXPECT_EQ(message(), "");
    EXPECT_FALSE(build_loops(c()));
    EXPECT_EQ(message(), "");
}

}  // namespace
}  // namespace topology_test
