// The voltage- and current-controlled switches: thresholds, resistance and texts.
#include <memory>

#include "element_fixture.h"
#include "elements/elements.h"

namespace {

using Switches = ElementTest;

// What parse_model derives once a model line is read: the stored resistance, picked by the initial
// state, and the two thresholds. Both tables run through the same fields; off and on mean voltages
// in the first and currents in the second.
TEST_F(Switches, ModelFinalSteps)
{
    struct step_case {
        const char* model;
        double initial;
        double value;
        double off;
        double on;
    };
    // A zero in either resistance sets the start value to 1e8, whichever state is initial: RON=1
    // with ROFF=0 starts at 1e8 even when on. A nonzero VT or VH overrides VON and VOFF, so VT=1
    // VH=0.2 gives 1-0.2=0.8 and 1+0.2=1.2; with both zero, VON and VOFF stand as given, even with
    // VON below VOFF.
    const step_case vcases[] = {
        {"SW(RON=0 ROFF=1e6)", 1, 1e8, 0, 0},  // a zero resistance starts at the limit
        {"SW(RON=0 ROFF=1e6)", 0, 1e8, 0, 0},
        {"SW(RON=1 ROFF=0)", 1, 1e8, 0, 0},
        {"SW(VT=1 VH=0.2 VON=5 VOFF=4)", 0, 1e6, 0.8, 1.2},
        {"SW(VT=1 VH=-0.2)", 1, 0.001, 0.8, 1.2},  // a negative hysteresis acts as its size
        {"SW(VT=0 VH=0 VON=2 VOFF=3)", 0, 1e6, 3, 2},
        {"SW(VT=-1 VH=0.5)", 0, 1e6, -1.5, -0.5},
    };
    for (const step_case& c : vcases) {
        SCOPED_TRACE(c.model);
        vrn_vswitch sw("S1", 1, 2, 3, 0, "M", c.initial);
        ASSERT_TRUE(sw.parse_model(c.model));
        EXPECT_DOUBLE_EQ(sw.value, c.value);
        EXPECT_DOUBLE_EQ(sw.voff, c.off);
        EXPECT_DOUBLE_EQ(sw.von, c.on);
    }
    // Here a zero resistance is stored as it is, so initial 1 with RON=0 gives 0. IT and IH take
    // precedence over ION in the same way as for voltages.
    const step_case icases[] = {
        {"CSW(RON=0 ROFF=1e6)", 0, 1e6, 0, 0},  // only the voltage switch takes the limit
        {"CSW(RON=0 ROFF=1e6)", 1, 0, 0, 0},
        {"CSW(ION=1 IOFF=2)", 0, 1e6, 2, 2},  // ION is raised to IOFF
        {"CSW(IT=1 IH=0.2 ION=5)", 1, 0.001, 0.8, 1.2},
        {"CSW(IT=0 IH=-0.5)", 0, 1e6, -0.5, 0.5},
    };
    for (const step_case& c : icases) {
        SCOPED_TRACE(c.model);
        // No element V1 is added, so parsing must succeed without the control element.
        vrn_iswitch sw("W1", 1, 2, "V1", "M", c.initial);
        ASSERT_TRUE(sw.parse_model(c.model));
        EXPECT_DOUBLE_EQ(sw.value, c.value);
        EXPECT_DOUBLE_EQ(sw.ioff, c.off);
        EXPECT_DOUBLE_EQ(sw.ion, c.on);
    }
}

TEST_F(Switches, VoltageSwitchResistance)
{
    struct resistance_case {
        const char* model;
        double control;
        double expected;
    };
    // With one resistance zero the result follows the control voltage: ROFF=0 gives RON/control,
    // 0.5/2=0.25, and RON=0 gives ROFF*control, 10*3=30. A negative control then ends at a limit,
    // 1e8 in the first form and 1e-8 in the second.
    const resistance_case cases[] = {
        {"SW(VT=1 VH=0.2)", 1.0, 1e6},  // between the thresholds: the present value (off)
        {"SW(VT=1 VH=0.2)", 1.2, 1e6},  // on a threshold: still the present value
        {"SW(VT=1 VH=0.2)", 1.3, 0.001}, {"SW(VT=1 VH=0.2)", 0.7, 1e6}, {"SW(RON=0.5 ROFF=0)", 2, 0.25},
        {"SW(RON=0.5 ROFF=0)", -1, 1e8}, {"SW(RON=0 ROFF=10)", 3, 30},  {"SW(RON=0 ROFF=10)", -3, 1e-8},
        {"SW(RON=1e-10 VT=1)", 2, 1e-8},  // limited from below
        {"SW(ROFF=1e12 VT=1)", 0, 1e8},   // limited from above
    };
    for (const resistance_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " at " << c.control);
        // Node 3 stays at 0, so the voltage at node 2 is the whole control voltage.
        set_voltages({0, 0, c.control, 0});
        vrn_vswitch sw("S1", 1, 0, 2, 3, "M", 0);
        ASSERT_TRUE(sw.parse_model(c.model));
        const double before = sw.value;
        // Starts at a value evaluate must overwrite, so the zero checked below proves that it was
        // written.
        double source_term = -1;
        double coefficient = 0;
        EXPECT_TRUE(sw.evaluate(source_term, coefficient));
        EXPECT_EQ(source_term, 0);
        // The tolerance scales with the expected value because the results span 1e-8 to 1e8.
        EXPECT_NEAR(coefficient, c.expected, c.expected * 1e-12);
        EXPECT_EQ(sw.value, before);  // evaluation never switches the stored state
    }
}

TEST_F(Switches, VoltageSwitchReadsZeroOutsideTheNodeVoltages)
{
    vrn_vswitch sw("S1", 1, 0, 2, 3, "M", 0);
    // Zero lies in the on range while the stored state is off, so an on resistance can only come
    // from a control read as 0.
    ASSERT_TRUE(sw.parse_model("SW(VT=-1 VH=0.5)"));  // off below -1.5, on above -0.5
    double source_term = 0;
    double coefficient = 0;
    EXPECT_TRUE(sw.evaluate(source_term, coefficient));  // no node voltages
    EXPECT_EQ(coefficient, 0.001);
    set_voltages({0, 0, -9});  // node 3 lies past the last node
    sw.set_control_node_neg(3);
    EXPECT_TRUE(sw.evaluate(source_term, coefficient));
    // Node 2 gives -9 and the missing node 3 counts as 0, so the control is -9, below -1.5.
    EXPECT_EQ(coefficient, 1e6);
}

TEST_F(Switches, CurrentSwitchFollowsItsControlElement)
{
    auto& sense = add(std::make_unique<vrn_source>("VSENSE", 1, 0, 0));
    // The control name differs from the source's in letter case and must still find it.
    auto& sw = add(std::make_unique<vrn_iswitch>("W1", 2, 0, "vsense", "M", 0));
    ASSERT_TRUE(sw.parse_model("CSW(IT=1 IH=0.2)"));
    double source_term = -1;
    double coefficient = 0;
    // At 1.0, between 0.8 and 1.2, the stored off resistance answers. The first pair is spelled
    // out so that the list's element type can be deduced.
    for (const auto& [current, expected] : {std::pair{1.3, 0.001}, {0.7, 1e6}, {1.0, 1e6}}) {
        SCOPED_TRACE(current);
        sense.current = current;
        EXPECT_TRUE(sw.evaluate(source_term, coefficient));
        EXPECT_EQ(source_term, 0);
        EXPECT_EQ(coefficient, expected);
    }
}

TEST_F(Switches, CurrentSwitchWithoutControlElement)
{
    auto& sw = add(std::make_unique<vrn_iswitch>("W1", 2, 0, "VNONE", "M", 1));
    circuit_->elements.emplace_back();  // an empty slot of a failed read is skipped
    // The initial state is on, so the stored value is 1e-12, below the lower limit that the text
    // applies.
    ASSERT_TRUE(sw.parse_model("CSW(RON=1e-12)"));
    double source_term = 0;
    double coefficient = 0;
    EXPECT_FALSE(sw.evaluate(source_term, coefficient));
    EXPECT_EQ(line_of(sw), "RW1 2 0 1E-08");  // the present resistance, kept within the limits
    circuit_->reduced_line_form = false;
    EXPECT_EQ(line_of(sw), "W1 2 0 VNONE M ON");
}

TEST_F(Switches, Texts)
{
    set_voltages({0, 0, 0, 0, 0});
    vrn_vswitch vsw("S1", 3, 4, 1, 2, "SMOD", 0);
    ASSERT_TRUE(vsw.parse_model("SW(VT=1 VH=0.25 RON=0.5)"));
    EXPECT_EQ(model_of(vsw), ".MODEL SMOD SW(VT=1 VH=0.25 RON=0.5 ROFF=1000000 )");
    // The control nodes are both at 0, below the off threshold 1-0.25=0.75, so the reduced line
    // carries ROFF.
    EXPECT_EQ(line_of(vsw), "RS1 3 4 1000000");
    circuit_->reduced_line_form = false;
    EXPECT_EQ(line_of(vsw), "S1 3 4 1 2 SMOD OFF");
    vsw.initial_value = 1;
    EXPECT_EQ(line_of(vsw), "S1 3 4 1 2 SMOD ON");

    auto& isw = add(std::make_unique<vrn_iswitch>("W1", 3, 4, "VC0", "WMOD", 1));
    add(std::make_unique<vrn_source>("VC0", 1, 2, 0));
    ASSERT_TRUE(isw.parse_model("CSW(ION=3 IOFF=1)"));
    // The model is written back as midpoint and half width: IT=(3+1)/2=2 and IH=(3-1)/2=1.
    EXPECT_EQ(model_of(isw), ".MODEL WMOD CSW(IT=2 IH=1 RON=0.001 ROFF=1000000 )");
    EXPECT_EQ(line_of(isw), "W1 3 4 VC0 WMOD ON");
    circuit_->reduced_line_form = true;
    // The reduced line evaluates the switch, so it shows ROFF although the initial state, which
    // the full line prints, is on.
    EXPECT_EQ(line_of(isw), "RW1 3 4 1000000");  // control current 0 is below IOFF
}

}  // namespace
