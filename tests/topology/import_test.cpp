// The topology checks at the end of whole netlist imports through the host's functions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "elements/element.h"
#include "support/dense_matrices.h"
#include "support/host_import.h"
#include "vrncircuit/vrncircuit.h"

namespace {

using row_t = std::vector<std::int32_t>;

// Each test declares its host windings, writes a short netlist to circuit.spi and imports it, then
// compares either the error text or the matrices reached through g_circuit with values worked out
// by hand. The windings are declared before the import, because their names and non_strand values
// affect its result. One test follows a single winding loop in detail, a table runs the failing
// circuits beside near twins that pass, and the last test imports repeatedly under one
// declaration.
struct host_winding {
    const char* name;
    // When false, a loop of this winding and voltage sources alone fails the import; when true,
    // the same loop is accepted.
    bool non_strand;
};

class TopologyImport : public HostImportTest {
protected:
    TopologyImport() : HostImportTest("topology") {}

    // Declares the windings in order, each tagged with its index.
    void declare(const std::vector<host_winding>& windings)
    {
        std::vector<winding_record> records;
        for (std::size_t i = 0; i < windings.size(); ++i)
            records.push_back(make_winding(windings[i].name, 0, static_cast<std::int32_t>(i),
                                           windings[i].non_strand ? 1 : 0));
        // The qualifier is required: this class's declare hides the base one and does not take
        // winding records.
        HostImportTest::declare(std::move(records));
    }

    // Writes the netlist and imports it into the present circuit.
    bool import(const std::string& text) { return import_path(write("circuit.spi", text)); }
};

TEST_F(TopologyImport, WindingLoopThroughResistorAndSource)
{
    declare({{"A", false}});
    ASSERT_TRUE(
        import("winding fed through a resistor\n"
               "V1 1 0 DC 5\n"
               "R1 1 2 10\n"
               "LA 2 0 1m\n"
               ".END\n"))
        << error_;
    const vrn_circuit& c = *g_circuit;
    // Element order LA, R1, V1; the file's nodes 2 and 1 become 1 and 2.
    EXPECT_EQ(c.node_ids, (row_t{0, 1, 2}));
    // Three nodes need two tree branches, here R1 and V1, which leaves LA as the only link.
    EXPECT_EQ(c.tree_flags, (row_t{0, 1, 1}));
    EXPECT_EQ(c.loop_count, 1);
    // The loop follows LA from file node 2 to the ground, crosses V1 backwards to file node 1 (-1)
    // and returns through R1 in its own direction (+1).
    EXPECT_EQ(test_support::dense_loops(c), (std::vector<row_t>{{1, 1, -1}}));
    EXPECT_FALSE(c.elements[0]->in_tree);
    EXPECT_TRUE(c.elements[2]->in_tree);
}

struct import_case {
    const char* what;
    std::vector<host_winding> windings;
    const char* netlist;
    const char* message;  // null: the import succeeds
};

TEST_F(TopologyImport, EveryCheckReportsThroughTheHost)
{
    // Each failing circuit is built to break one rule. In the cut set row, for example, every node
    // has at least two ends, but node 2 is reached only through I1 and I2.
    const import_case cases[] = {
        {"reserved back-EMF name",
         {{"A", false}},
         "t\nLA 1 0 1m\nVLa 1 0 DC 1\nR1 1 0 1\n.END\n",
         "Element name VLA is reserved for winding back EMF."},
        {"dangling resistor",
         {},
         "t\nV1 1 0 1\nR2 1 0 1\nR1 1 2 1k\n.END\n",
         "The element 'R1' is improperly\nconnected to the circuit."},
        {"ground touched once",
         {},
         "t\nV1 1 0 1\nR1 1 2 1\nR2 2 1 1\n.END\n",
         "The ground is improperly connected to the circuit."},
        {"current sources as a cut set",
         {},
         "t\nI1 1 2 1\nI2 2 0 1\nR1 1 0 1\nR2 1 0 1\n.END\n",
         "The circuit contains independent sub-circuits\nor an invalid current source set."},
        {"voltage sources in parallel",
         {},
         "t\nV1 1 0 1\nV2 1 0 2\nR1 1 0 1\n.END\n",
         "The circuit contains loops with only voltage sources."},
        {"strand winding across a source",
         {{"A", false}},
         "t\nLA 1 0 1m\nV1 1 0 1\n.END\n",
         "The circuit contains loops with only\nvoltage sources and strand windings."},
        {"non-strand winding across a source", {{"A", true}}, "t\nLA 1 0 1m\nV1 1 0 1\n.END\n", nullptr},
        // Only the second host winding is in the circuit: its own byte decides.
        {"second host winding alone, strand",
         {{"A", true}, {"B", false}},
         "t\nLB 1 0 1m\nV1 1 0 1\n.END\n",
         "The circuit contains loops with only\nvoltage sources and strand windings."},
        {"second host winding alone, not strand",
         {{"A", false}, {"B", true}},
         "t\nLB 1 0 1m\nV1 1 0 1\n.END\n",
         nullptr},
    };
    for (const import_case& row : cases) {
        SCOPED_TRACE(row.what);
        // Declared again for every row, even with an empty list, so that no row runs with the
        // windings of the row before.
        declare(row.windings);
        const bool imported = import(row.netlist);
        EXPECT_EQ(imported, row.message == nullptr);
        // A successful import must leave the text empty, also directly after a row that failed.
        EXPECT_STREQ(error_, row.message ? row.message : "");
    }
}

TEST_F(TopologyImport, SecondImportReplacesTheMatrices)
{
    declare({});
    // Five elements on three nodes give 5 - 3 + 1 = 3 loops, more than the next circuit has, so
    // leftover rows would show.
    ASSERT_TRUE(import("t\nV1 1 0 1\nR1 1 2 1\nR2 2 0 1\nR3 2 0 1\nR4 2 0 1\n.END\n")) << error_;
    ASSERT_EQ(g_circuit->loop_matrix.size(), 3u);
    ASSERT_TRUE(import("t\nV1 1 0 1\nR1 1 0 1\n.END\n")) << error_;
    const vrn_circuit& c = *g_circuit;
    // Rows are nodes and columns are elements, R1 before V1; both run from node 1 (+1) to the
    // ground (-1).
    EXPECT_EQ(test_support::dense_incidence(c), (std::vector<row_t>{{-1, -1}, {1, 1}}));
    EXPECT_EQ(c.tree_flags, (row_t{0, 1}));
    EXPECT_EQ(c.loop_count, 1);
    // R1 is the link, so its entry is 1, and the loop returns through V1 against its direction.
    EXPECT_EQ(test_support::dense_loops(c), (std::vector<row_t>{{1, -1}}));
    // The same file twice leaves one set of matrices, of the second import.
    ASSERT_TRUE(import("t\nV1 1 0 1\nR1 1 0 1\n.END\n")) << error_;
    EXPECT_EQ(test_support::dense_loops(*g_circuit), (std::vector<row_t>{{1, -1}}));
}

}  // namespace
