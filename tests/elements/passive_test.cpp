// Resistor, inductor and capacitor: temperature factors, companion models and texts.
#include "element_fixture.h"
#include "elements/elements.h"

namespace {

using Passive = ElementTest;

// Evaluates resistors, inductors and capacitors and compares the linear form they hand to the
// network, then checks lines, model statements and stored values. Model parameters multiply the
// element value by a factor built from temperature, current or voltage, and the fixture's time
// step of 0.001 turns inductance and capacitance into resistances. Two circuit flags change the
// result: initial_condition_network swaps elements for fixed sources, and reduced_line_form
// decides how they are written.
TEST_F(Passive, ResistorTemperatureFactors)
{
    struct temperature_case {
        const char* model;
        double temperature;
        double expected;
    };
    // The factor is 1 + TC1 * d + TC2 * d * d, with d the distance from the nominal 27 degrees. At
    // 127, d is 100: 0.01 gives 1 + 1 = 2, and 0.001 adds 10. At -73, d is -100 and the factor
    // falls to exactly 0. A positive TCE uses 1.01 to the power TCE * d instead.
    const temperature_case cases[] = {
        {"R(TC1=0.01)", 127, 200},
        {"R(TC1=0.01 TC2=0.001)", 127, 100 * (1 + 1 + 10)},
        {"R(R=2 TC1=0.01)", 27, 200},
        {"R(TCE=2 TC1=5 TC2=5)", 127, 731.6017851829954},  // 1.01^200, polynomial unused
        {"R(TCE=-2 TC1=0.01)", 127, 200},                  // a negative TCE keeps the polynomial
        {"R(TC1=0.01)", -73, 0},
    };
    for (const temperature_case& c : cases) {
        SCOPED_TRACE(c.model);
        g_temperature = c.temperature;
        vrn_resistor resistor("R1", 1, 2, 100, "M", 0);
        ASSERT_TRUE(resistor.parse_model(c.model));
        double source_term = -1;
        double coefficient = -1;
        EXPECT_TRUE(resistor.evaluate(source_term, coefficient));
        EXPECT_EQ(source_term, 0);
        EXPECT_NEAR(coefficient, c.expected, 1e-4);
    }
}

TEST_F(Passive, InductorCompanionModel)
{
    struct inductor_case {
        const char* model;
        double value;
        double i0;
        double temperature;
        double coefficient;
        double source_term;
    };
    // The coefficient is L / step, 1e-3 / 0.001 = 1, and the source term is minus that times the
    // current. In the third row 2 A gives 1 + 0.5 * 2 + 0.25 * 4 = 3, times L=2 makes 6, and -6 *
    // 2 = -12.
    const inductor_case cases[] = {
        {"L()", 1e-3, 0, 27, 1, 0},
        {"L()", 1e-3, 2, 27, 1, -2},
        {"L(L=2 IL1=0.5 IL2=0.25)", 1e-3, 2, 27, 2 * (1 + 1 + 1), -12},
        {"L(TC1=0.01 TC2=0.0001)", 1e-3, 1, 127, 1 + 1 + 1, -3},
    };
    for (const inductor_case& c : cases) {
        SCOPED_TRACE(c.model);
        g_temperature = c.temperature;
        vrn_inductor inductor("L1", 1, 2, c.value, "M", c.i0);
        ASSERT_TRUE(inductor.parse_model(c.model));
        double source_term = 0;
        double coefficient = 0;
        EXPECT_TRUE(inductor.evaluate(source_term, coefficient));
        EXPECT_NEAR(coefficient, c.coefficient, 1e-12);
        EXPECT_NEAR(source_term, c.source_term, 1e-12);
    }
}

TEST_F(Passive, CapacitorCompanionModel)
{
    struct capacitor_case {
        const char* model;
        double value;
        double u0;
        double coefficient;
        double source_term;
    };
    // The coefficient is step / C, 0.001 / 1e-6 = 1000, and the source term is the stored voltage.
    // At 5 V the second row has the factor 1 + 0.1 * 5 + 0.02 * 25 = 2. With VC1=-0.25 and 4 V the
    // factor is 1 - 1 = 0, so the effective capacitance is 0 and the division must not take place.
    const capacitor_case cases[] = {
        {"C()", 1e-6, 5, 1000, 5},
        {"C(C=2 VC1=0.1 VC2=0.02)", 1e-6, 5, 1000 / (2 * 2.0), 5},
        {"C()", 0, 5, 0, 0},  // no capacitance: 0 and 0
        {"C()", -1e-6, 5, 0, 0},
        {"C(C=0)", 1e-6, 5, 0, 0},  // a model that takes the capacitance away
        {"C(VC1=-0.25)", 1e-6, 4, 0, 0},
    };
    for (const capacitor_case& c : cases) {
        SCOPED_TRACE(c.model);
        vrn_capacitor capacitor("C1", 1, 2, c.value, "M", c.u0);
        ASSERT_TRUE(capacitor.parse_model(c.model));
        // Starting at -1 makes the zeros of the last rows visible as written results.
        double source_term = -1;
        double coefficient = -1;
        EXPECT_TRUE(capacitor.evaluate(source_term, coefficient));
        EXPECT_NEAR(coefficient, c.coefficient, 1e-9);
        EXPECT_DOUBLE_EQ(source_term, c.source_term);
    }
}

TEST_F(Passive, InitialConditionNetworkForms)
{
    // Inductor and capacitor take opposite roles: an inductor becomes a source outside the tree, a
    // capacitor inside it. The return value tells the two source forms apart, false for a current
    // and true for a voltage.
    circuit_->initial_condition_network = true;
    double source_term = 0;
    double coefficient = 0;

    vrn_inductor inductor("L1", 1, 2, 1e-3, nullptr, 2);
    EXPECT_FALSE(inductor.evaluate(source_term, coefficient));  // co-tree: a current source of I0
    EXPECT_EQ(coefficient, 1);
    EXPECT_EQ(source_term, 2);
    EXPECT_EQ(line_of(inductor), "IL1 1 2 2");
    inductor.in_tree = true;
    EXPECT_TRUE(inductor.evaluate(source_term, coefficient));
    // In the tree the inductor keeps its own line with the initial current, though the network
    // flag is still set.
    EXPECT_EQ(line_of(inductor), "L1 1 2  0.001 IC=2");

    vrn_capacitor capacitor("C1", 3, 4, 1e-6, nullptr, 5);
    EXPECT_TRUE(capacitor.evaluate(source_term, coefficient));
    // Outside the tree the capacitor is a resistance of 1 in series with its initial voltage.
    EXPECT_EQ(coefficient, 1);
    EXPECT_EQ(source_term, 5);
    EXPECT_EQ(line_of(capacitor), "C1 3 4  1E-06 IC=5");
    capacitor.in_tree = true;  // tree: a voltage source of U0
    EXPECT_TRUE(capacitor.evaluate(source_term, coefficient));
    EXPECT_EQ(coefficient, 0);
    EXPECT_EQ(source_term, 5);
    EXPECT_EQ(line_of(capacitor), "VC1 3 4 5");
}

TEST_F(Passive, Lines)
{
    vrn_resistor resistor("R1", 1, 2, 4700, nullptr, 0);
    EXPECT_EQ(line_of(resistor), "R1 1 2  4700");  // two blanks for the empty model name
    vrn_resistor modelled("R2", 3, 0, 0.1, "RMOD", 0);
    EXPECT_EQ(line_of(modelled), "R2 3 0 RMOD 0.1");
    vrn_inductor inductor("L1", 1, 2, 0.25, "LMOD", -1.5);
    EXPECT_EQ(line_of(inductor), "L1 1 2 LMOD 0.25 IC=-1.5");

    // A value of 0 is a 0 V source in the reduced form, whatever the network flag says.
    circuit_->initial_condition_network = true;
    vrn_resistor zero_r("R3", 5, 6, 0, nullptr, 0);
    // With 3 A and outside the tree this would otherwise be written as a current source, so it
    // shows that the zero value is tested first. The V goes in front of the whole name.
    vrn_inductor winding("LPhaseA", 5, 6, 0, nullptr, 3);
    vrn_capacitor zero_c("C3", 5, 6, 0, nullptr, 0);
    EXPECT_EQ(line_of(zero_r), "VR3 5 6 0");
    EXPECT_EQ(line_of(winding), "VLPhaseA 5 6 0");
    EXPECT_EQ(line_of(zero_c), "VC3 5 6 0");

    // Without the reduced form a zero value is written as it is, and the winding keeps its initial
    // current.
    circuit_->reduced_line_form = false;
    circuit_->initial_condition_network = false;
    EXPECT_EQ(line_of(zero_r), "R3 5 6  0");
    EXPECT_EQ(line_of(winding), "LPhaseA 5 6  0 IC=3");
}

TEST_F(Passive, ModelStatements)
{
    // The statement is written with RES, although the reader expects R; numbers lose their input
    // spelling, so 1e-3 becomes 0.001.
    vrn_resistor resistor("R1", 1, 2, 1, "RMOD", 0);
    ASSERT_TRUE(resistor.parse_model("R(R=1.5 TC1=1e-3 TCE=0.1)"));
    EXPECT_EQ(model_of(resistor), ".MODEL RMOD RES(R=1.5 TC1=0.001 TC2=0 TCE=0.1 )");
    vrn_capacitor capacitor("C1", 1, 2, 1, "CM", 0);
    EXPECT_EQ(model_of(capacitor), ".MODEL CM CAP(C=1 TC1=0 TC2=0 VC1=0 VC2=0 )");
    // A null model name leaves an empty place, hence the two blanks after .MODEL.
    vrn_inductor inductor("L1", 1, 2, 1, nullptr, 0);
    EXPECT_EQ(model_of(inductor), ".MODEL  IND(L=1 TC1=0 TC2=0 IL1=0 IL2=0 )");
}

TEST_F(Passive, SetValueKeepsThePreviousValue)
{
    vrn_inductor inductor("L1", 1, 2, 1, nullptr, 0);
    vrn_capacitor capacitor("C1", 1, 2, 3, nullptr, 0);
    // previous_value starts equal to the constructed value, so it is valid before any set_value
    // call. The call then moves the old value there: the capacitor goes from 3 to value 4 and
    // previous 3.
    EXPECT_EQ(inductor.previous_value, 1);
    inductor.set_value(2);
    capacitor.set_value(4);
    EXPECT_EQ(inductor.previous_value, 1);
    EXPECT_EQ(inductor.value, 2);
    EXPECT_EQ(capacitor.previous_value, 3);
    EXPECT_EQ(capacitor.value, 4);
}

TEST_F(Passive, CouplingRecordKeepsItsNames)
{
    vrn_coupling coupling("K1", "L1", "l2", -2.5);
    EXPECT_EQ(coupling.name, "K1");
    EXPECT_EQ(coupling.inductor1, "L1");
    EXPECT_EQ(coupling.inductor2, "l2");
    EXPECT_EQ(coupling.coupling_factor, -2.5);
    // The record takes its circuit from g_circuit, so g_circuit has to be set before an element is
    // built.
    EXPECT_EQ(coupling.circuit, circuit_.get());
}

}  // namespace
