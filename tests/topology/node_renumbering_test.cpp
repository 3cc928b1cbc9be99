// Node renumbering and the connection check on hand-built circuits.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "circuit_builder.h"
#include "topology/topology.h"

namespace topology_test {
namespace {

using NodeRenumbering = CircuitBuilder;

// Node numbers written in the circuit are replaced by their positions in the sorted node table, so
// 7 in [0, 3, 7, 9] becomes 2. Elements, switch controls and probes must all follow the same
// mapping.
TEST_F(NodeRenumbering, MapsFileNumbersToTableIndices)
{
    // The node table becomes [0, 3, 7, 9].
    add("R1", 3, 7);
    add("R2", 7, 3);
    add("R3", 0, 9);
    // Both switch references are read after later additions and after renumbering, so the builder
    // has to keep these records in place.
    const vrn_element& s1 = add_switch("S1", 9, 0, 9, 0);
    // Control node 11 belongs to no element end and so stays out of the table, while 7 is there
    // through R1 and R2.
    const vrn_element& s2 = add_switch("S2", 3, 0, 11, 7);
    add_vprobe("P1", 9, 0);
    add_vprobe("P2", 11, 3);
    ASSERT_EQ(c().node_ids, (std::vector<std::int32_t>{0, 3, 7, 9}));

    renumber_nodes(c());

    // The table is rewritten too. Had it kept [0, 3, 7, 9], a second pass would not find index 2
    // in it and would turn it into 4.
    EXPECT_EQ(c().node_ids, (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(c().elements[1]->node1, 2);
    EXPECT_EQ(c().elements[1]->node2, 1);
    EXPECT_EQ(c().elements[2]->node2, 3);
    EXPECT_EQ(s1.control_node_pos(), 3);
    EXPECT_EQ(s1.control_node_neg(), 0);
    // A control or probe node outside the node table takes the index past the last node.
    EXPECT_EQ(s2.control_node_pos(), 4);
    EXPECT_EQ(s2.control_node_neg(), 2);
    EXPECT_EQ(c().vprobes[0]->node1, 3);
    EXPECT_EQ(c().vprobes[1]->node1, 4);
    EXPECT_EQ(c().vprobes[1]->node2, 1);

    // The rewritten table maps every index onto itself.
    renumber_nodes(c());
    EXPECT_EQ(c().elements[1]->node1, 2);
    EXPECT_EQ(s2.control_node_neg(), 2);
    EXPECT_EQ(c().vprobes[0]->node1, 3);
}

TEST_F(NodeRenumbering, IncidenceHoldsPlusAtFirstNodeAndMinusAtSecond)
{
    add("R1", 5, 0);
    add("R2", 5, 8);
    add("C1", 0, 8);
    renumber_nodes(c());
    ASSERT_TRUE(check_connections(c())) << message();
    // Rows follow the node table and columns the order of addition. R1 from 5 to 0 gives column
    // one: +1 in row 1, -1 in row 0.
    const std::vector<std::vector<std::int32_t>> expected = {
        {-1, 0, 1},   // ground
        {1, 1, 0},    // node 5
        {0, -1, -1},  // node 8
    };
    EXPECT_EQ(test_support::dense_incidence(c()), expected);
}

struct connection_case {
    const char* what;
    // Receives the fixture as an argument, so the builders capture nothing and work on the circuit
    // made for their row.
    std::function<void(CircuitBuilder&)> build;
    const char* message;  // null: the check passes
};

TEST_F(NodeRenumbering, ConnectionCheckFailsAtTheNodeAddedLast)
{
    const connection_case cases[] = {
        {"resistor and source in parallel",
         [](CircuitBuilder& x) {
             x.add("R1", 1, 0);
             x.add("V1", 1, 0);
         },
         nullptr},
        {"dangling resistor end",
         [](CircuitBuilder& x) {
             // Node 2 has a single end, R1's, so R1 is named although nodes 0 and 1 are well
             // connected.
             x.add("V1", 1, 0);
             x.add("R2", 1, 0);
             x.add("R1", 1, 2);
         },
         "The element 'R1' is improperly\nconnected to the circuit."},
        {"two dangling ends: the later node is named",
         [](CircuitBuilder& x) {
             // Nodes 2 and 3 have one end each; node 3 comes later in the table, so its element R2
             // is reported.
             x.add("R1", 1, 2);
             x.add("R2", 1, 3);
             x.add("R3", 1, 0);
             x.add("R4", 1, 0);
         },
         "The element 'R2' is improperly\nconnected to the circuit."},
        {"ground touched once",
         [](CircuitBuilder& x) {
             x.add("R1", 1, 2);
             x.add("R2", 2, 1);
             x.add("R3", 1, 0);
         },
         "The ground is improperly connected to the circuit."},
        {"ground and another node both bad: the other node is reported",
         [](CircuitBuilder& x) {
             // Ground has only R1's end and node 3 only R4's. Ground is reported only when no
             // other node fails.
             x.add("R1", 1, 0);
             x.add("R2", 1, 2);
             x.add("R3", 2, 1);
             x.add("R4", 2, 3);
         },
         "The element 'R4' is improperly\nconnected to the circuit."},
        {"node only a probe or a drawing refers to",
         [](CircuitBuilder& x) {
             x.add("R1", 1, 0);
             x.add("R2", 1, 0);
             // Puts node 5 into the table without an element end. With no element to name, the
             // message speaks of probes instead.
             EXPECT_TRUE(x.c().add_nodes(5, 5));
         },
         "One or more voltage probes are\nimproperly connected to the circuit."},
        {"element named V plus a winding inductor, in another case",
         [](CircuitBuilder& x) {
             x.declare_windings({{"A", false}});
             x.add("LA", 1, 0);
             // In these cases the count equals the elements added so far, so windings go in first
             // and ordinary elements after this call.
             x.set_windings(1);
             x.add("vla", 1, 0);
         },
         "Element name VLA is reserved for winding back EMF."},
        {"reserved name allowed by the circuit",
         [](CircuitBuilder& x) {
             x.add("LA", 1, 0);
             x.set_windings(1);
             x.add("VLA", 1, 0);
             x.c().allow_back_emf_names = true;
         },
         nullptr},
        {"many names with a V, the second winding's taken: it is the one reported",
         [](CircuitBuilder& x) {
             for (const char* winding : {"LA", "LB", "LC"})
                 x.add(winding, 1, 0);
             x.set_windings(3);
             // Both vlc and vLb clash, and vlc is added first. VLB is still reported, because the
             // order of the windings decides. VLAB is free, as no winding is called LAB.
             for (const char* other : {"V1", "V2", "V3", "V4", "VL", "VLAB", "vlc", "V8", "vLb", "V10"})
                 x.add(other, 1, 0);
         },
         "Element name VLB is reserved for winding back EMF."},
        {"names that only begin or end like a reserved one, few and many",
         [](CircuitBuilder& x) {
             x.add("LA", 1, 0);
             x.add("LAB", 1, 0);
             // Reserves VLA and VLAB; a name clashes only when it matches one of them whole.
             x.set_windings(2);
             for (const char* other : {"VL", "VLABC", "CVLA", "VLA2", "RVLAB"})
                 x.add(other, 1, 0);
         },
         nullptr},
        {"many names with a V, none reserved",
         [](CircuitBuilder& x) {
             x.add("LA", 1, 0);
             x.set_windings(1);
             for (const char* other :
                  {"V1", "V2", "V3", "V4", "V5", "V6", "V7", "V8", "V9", "VL", "VLAA", "LA"})
                 x.add(other, 1, 0);
         },
         nullptr},
        {"reserved name among the windings themselves",
         [](CircuitBuilder& x) {
             // VLA is itself one of the two windings here, and the reservation applies only to
             // elements outside them.
             x.add("LA", 1, 0);
             x.add("VLA", 1, 0);
             x.set_windings(2);
         },
         nullptr},
    };
    for (const connection_case& row : cases) {
        SCOPED_TRACE(row.what);
        // Each row needs a fresh circuit, since ends left from an earlier row would change the
        // count at its nodes.
        make_circuit();
        row.build(*this);
        clear_error();
        renumber_nodes(c());
        const bool passed = check_connections(c());
        if (row.message) {
            EXPECT_FALSE(passed);
            EXPECT_EQ(message(), row.message);
        } else {
            EXPECT_TRUE(passed) << message();
        }
    }
}

TEST_F(NodeRenumbering, ElementOffTheNodeTableIsReportedNotIndexed)
{
    // A record whose element end never reached the node table: the end maps past
    // the last node, stays out of the matrices, and the circuit is refused.
    add("R1", 1, 0);
    add("R2", 1, 0);
    // Unlike add, push leaves the node table at [0, 1], so node 5 maps to 2, one past the last
    // index.
    push(make_element("R3", kind_resistor, 5, 0));
    EXPECT_FALSE(check());
    EXPECT_EQ(c().elements[2]->node1, 2);
    EXPECT_EQ(message(), "The circuit contains independent sub-circuits\nor an invalid current source set.");
}

}  // namespace
}  // namespace topology_test
