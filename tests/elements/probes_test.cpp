// The voltage-controlled current source and the two probe kinds.
#include <memory>

#include "element_fixture.h"
#include "elements/elements.h"

namespace {

using Probes = ElementTest;

// Checks a controlled source, which is evaluated like a resistance of 1 / gain, and two probes
// that read values out of the circuit. A voltage probe subtracts two entries of node_voltages; a
// current probe searches the circuit's elements by name and takes the branch current. Both deliver
// the number through the output argument, and the return value tells voltage from current.
TEST_F(Probes, ControlledSource)
{
    struct gain_case {
        double gain;
        double coefficient;
    };
    // 1 / 0.5 = 2 and 1 / -4 = -0.25; a gain of 0 has no reciprocal and takes the resistance
    // limit.
    const gain_case cases[] = {{0.5, 2}, {-4, -0.25}, {0, 1e8}};
    for (const gain_case& c : cases) {
        SCOPED_TRACE(c.gain);
        vrn_vccs vccs("G1", 3, 0, 1, 2, c.gain);
        double source_term = -1;
        double coefficient = 0;
        EXPECT_TRUE(vccs.evaluate(source_term, coefficient));
        EXPECT_EQ(source_term, 0);
        EXPECT_DOUBLE_EQ(coefficient, c.coefficient);
    }
    vrn_vccs vccs("G1", 3, 0, 1, 2, 1e-3);
    EXPECT_EQ(vccs.kind, kind_vccs);
    EXPECT_EQ(line_of(vccs), "G1 3 0 1 2 0.001");
    EXPECT_EQ(model_of(vccs), "stale");  // no model text: nothing is written
}

TEST_F(Probes, VoltageProbe)
{
    vrn_vprobe probe("P1", 2, 5);
    EXPECT_EQ(probe.kind, kind_vprobe);
    // The reduced form names the first node alone, while probe_value still takes the difference.
    EXPECT_EQ(line_of(probe), ".PRINT TRAN PROBE P1(t) V(2)");
    circuit_->reduced_line_form = false;
    EXPECT_EQ(line_of(probe), ".PRINT TRAN PROBE P1(t) V(2) V(5)");

    double probed = -1;
    EXPECT_TRUE(probe.probe_value(probed));  // no node voltages: 0
    EXPECT_EQ(probed, 0);
    set_voltages({0, 1, 7, 3, 4, 2.5});
    EXPECT_TRUE(probe.probe_value(probed));
    // Node 2 holds 7 and node 5 holds 2.5, which leaves 4.5.
    EXPECT_EQ(probed, 4.5);
    probe.node2 = 6;  // past the last node: 0
    EXPECT_TRUE(probe.probe_value(probed));
    EXPECT_EQ(probed, 7);
}

TEST_F(Probes, CurrentProbe)
{
    add(std::make_unique<vrn_resistor>("R1", 1, 0, 1, nullptr, 0)).current = 1;
    // Added directly, because add() dereferences its argument. The next add() sets element_count
    // from the vector size and so counts this slot as well.
    circuit_->elements.emplace_back();  // an empty slot is skipped
    add(std::make_unique<vrn_resistor>("R3", 1, 0, 1, nullptr, 0)).current = 0.25;
    add(std::make_unique<vrn_resistor>("r3", 1, 0, 1, nullptr, 0)).current = 9;

    vrn_iprobe probe("IP", "r3");
    EXPECT_EQ(probe.kind, kind_iprobe);
    EXPECT_EQ(probe.node1, 0);
    EXPECT_EQ(probe.node2, 0);
    EXPECT_EQ(line_of(probe), ".PRINT TRAN PROBE IP(t) I(r3)");
    double probed = -1;
    EXPECT_FALSE(probe.probe_value(probed));
    EXPECT_EQ(probed, 0.25);  // the first element of that name, ignoring case

    vrn_iprobe missing("IQ", "R9");
    // False is returned here just as for a found element, so it does not signal a failure; an
    // unknown name shows up as 0.
    EXPECT_FALSE(missing.probe_value(probed));
    EXPECT_EQ(probed, 0);
}

}  // namespace
