// The elements a failed topology check is about, one small circuit per message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/culprits.h"
#include "diagnostics_fixture.h"

namespace {

// Runs small broken circuits through a full import and checks which elements and nodes the
// diagnosis blames. A table pairs each netlist with its exact message and culprits, and one test
// walks it. The other tests cover a circuit that an exempt winding makes valid, and a failure
// written straight into the global circuit's record because no file produces it.
struct culprit_case {
    const char* what;
    std::string netlist;  // a .sph file, so no line is lost as a title
    std::vector<test_winding> windings;
    std::string message;
    // Compared in order, which need not be netlist order: the strand-winding case expects LA, LB,
    // V1 although V1 comes first in its file.
    std::vector<std::string> culprits;
    // Numbers the circuit assigns, not the names in the file: the probe case uses nodes 0, 1 and 3
    // and expects 2.
    std::vector<std::int32_t> nodes;
};

// Several cases hold a healthy element that must stay out of the list. VX is a voltage source but
// not part of the loop V1, V2, V3, and V1 and R1 stay connected to the ground when the
// sub-circuits are reported.
const std::vector<culprit_case> k_culprit_cases = {
    {"reserved back-EMF name",
     "V1 1 0 10\nLMain 1 2 1m\nVLMAIN 2 0 5\nR1 2 0 5\n",
     {{"Main"}},
     "Element name VLMain is reserved for winding back EMF.",
     {"LMain", "VLMAIN"},
     {}},
    {"ground touched once",
     "V1 1 0 10\nR1 1 2 5\nR2 2 1 5\n",
     {},
     "The ground is improperly connected to the circuit.",
     {"V1"},
     {0}},
    {"dangling element",
     "V1 1 0 10\nR1 1 0 5\nR2 1 2 5\n",
     {},
     "The element 'R2' is improperly\nconnected to the circuit.",
     {"R2"},
     {2}},
    {"node only a probe names",
     "V1 1 0 10\nR1 1 0 5\nR2 1 0 5\nIX 1 3 DC 0\n.PRINT TRAN PROBE VP(t) V(IX)\n",
     {},
     "One or more voltage probes are\nimproperly connected to the circuit.",
     {"VP"},
     {2}},
    {"node reached only by current sources",
     "V1 1 0 10\nR1 1 0 5\nI1 1 2 1\nI2 2 0 1\n",
     {},
     "The circuit contains independent sub-circuits\nor an invalid current source set.",
     {"I1", "I2"},
     {2}},
    {"sub-circuit fed through a current source, and one on its own",
     "V1 1 0 10\nR1 1 0 5\nI1 1 2 1\nR2 2 3 5\nR3 3 2 5\nR4 4 5 5\nR5 5 4 5\n",
     {},
     "The circuit contains independent sub-circuits\nor an invalid current source set.",
     {"I1", "R2", "R3", "R4", "R5"},
     {2, 3, 4, 5}},
    {"loop of voltage sources beside another source",
     "V1 1 0 1\nV2 2 1 1\nV3 2 0 2\nVX 3 0 1\nR1 2 0 5\nR2 3 0 5\n",
     {},
     "The circuit contains loops with only voltage sources.",
     {"V1", "V2", "V3"},
     {}},
    {"two strand windings in series across a source",
     "V1 1 0 10\nLA 1 2 1m\nLB 2 0 1m\nR1 1 0 5\n",
     {{"A"}, {"B"}},
     "The circuit contains loops with only\nvoltage sources and strand windings.",
     {"LA", "LB", "V1"},
     {}},
    {"reader message",
     "V1 1 0 10\nR1 1 1 5\n",
     {},
     "Error in netlist file.\nInvalid data format in line: \nR1 1 1 5",
     {},
     {}},
};

}  // namespace

TEST_F(DiagnosticsTest, CulpritsNameTheElementsOfEachTopologyFailure)
{
    for (const culprit_case& c : k_culprit_cases) {
        SCOPED_TRACE(c.what);
        const circuit_diagnostics d = import("net.sph", c.netlist, c.windings);
        EXPECT_FALSE(ok_);
        EXPECT_EQ(message_, c.message);
        EXPECT_EQ(d.culprits.names, c.culprits);
        EXPECT_EQ(d.culprits.nodes, c.nodes);
    }
}

TEST_F(DiagnosticsTest, NonStrandWindingLeavesNoCulprits)
{
    // The netlist of the strand-winding loop case above. Exempting A alone is enough for the
    // import to succeed.
    const circuit_diagnostics d =
        import("net.sph", "V1 1 0 10\nLA 1 2 1m\nLB 2 0 1m\nR1 1 0 5\n", {{"A", true}, {"B"}});
    EXPECT_TRUE(ok_) << message_;
    EXPECT_TRUE(d.culprits.names.empty());
}

TEST_F(DiagnosticsTest, LinkWithoutLoopIsNamedByItsSlot)
{
    // The earlier checks never let a file reach this message; the record of
    // any import shows how the slot in it is read.
    import("net.sph", "V1 1 0 10\nR1 1 0 5\nR2 1 0 5\n");
    ASSERT_TRUE(ok_) << message_;
    // The slot counts links, not elements. Two nodes need one tree branch, which leaves two links,
    // and slot 1 is the second, R2; read as an element slot it would give R1.
    g_circuit->failure = failure_record{failure_code::cotree_loop_missing, 1};
    const failure_culprits c = find_culprits(*g_circuit);
    EXPECT_EQ(c.names, std::vector<std::string>{"R2"});
    // A slot past the last link must give no names.
    g_circuit->failure.element = 9;
    EXPECT_TRUE(find_culprits(*g_circuit).names.empty());
}
