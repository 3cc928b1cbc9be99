// The diode: limited and exponential models, and its texts.
#include <cmath>

#include "element_fixture.h"
#include "elements/diode.h"

namespace {

// Feeds a diode a branch current and node voltages and compares the linear form it returns: a
// resistance in coefficient and a voltage in source_term, so that voltage = coefficient * current
// + source_term on the tangent. The tests run table rows through evaluate_at, which leaves its
// results in the two fixture members, and the circuit flag diode_alt_model picks the limited or
// the exponential model. The last tests cover a diode without node voltages and the written texts.
class Diode : public ElementTest {
protected:
    // Evaluates a diode of the model text at the given branch current and voltage
    // from node 1 to node 2.
    void evaluate_at(const char* model, double area, double i, double vd)
    {
        // Node 2 sits at 1 V instead of 0, so the diode has to take the difference of both nodes
        // to see vd.
        set_voltages({0, vd + 1, 1});
        vrn_diode diode("D1", 1, 2, area, "DMOD", 0);
        // A failed ASSERT leaves this function alone, and it needs a void return type; results
        // therefore travel through members.
        ASSERT_TRUE(diode.parse_model(model));
        diode.current = i;
        EXPECT_TRUE(diode.evaluate(source_term, coefficient));
    }

    double source_term = 0;
    double coefficient = 0;
};

struct diode_case {
    const char* label;
    const char* model;
    double area;
    double temperature;
    double current;
    double voltage;
    double coefficient;
    double source_term;
};

TEST_F(Diode, LimitedModel)
{
    // The thermal voltage is 0.02585 at 27 degrees. At 1 A the tangent is 0.02585 / 1, and its
    // voltage is 0.02585 * ln(1e14) - 0.02585 = 0.80746. In breakdown at -2 A the resistance is
    // 0.02585 / 2 and the voltage -(10 + 0.02585 * ln(2 / 0.001)) + 0.02585 = -10.17063. The 1e4
    // rows are BV / IBV = 10 / 0.001. RS is divided by the area: 2 / 4 adds 0.5.
    const diode_case cases[] = {
        {"off at rest", "D()", 1, 27, 0, 0, 1e8, 0},
        {"current against voltage", "D()", 1, 27, 1, -0.5, 1e8, 0},
        {"off plus series term", "D(RS=2)", 4, 27, -1, 0.5, 1e8 + 0.5, 0},
        {"forward tangent", "D()", 1, 27, 1, 0.7, 0.025849999999999745, 0.8074555451545457},
        {"breakdown branch", "D(BV=10 IBV=0.001)", 1, 27, -2, -10.5, 0.012925000000000065,
         -10.170633328579163},
        {"breakdown without saturation current", "D(IS=0 BV=10 IBV=0.001)", 1, 27, -2, -10.5, 0.012925,
         -10.170633328579163},
        {"forward without saturation current", "D(IS=0 BV=10 IBV=0.001)", 1, 27, 2, 0.5, 1e4, 0},
        {"above breakdown voltage", "D(BV=10 IBV=0.001)", 1, 27, -2, -9, 1e4, 0},
        {"hot off resistance", "D()", 1, 127, -1, -0.5, 31653928.04832813, 0},
        {"no junction", "D(RS=2)", 0, 27, 1, 0.7, 1e8, 0},
        {"negative saturation current", "D(IS=-1e-14)", 1, 27, 0, 0, -2.585e12, 0},  // v_t / I_s as it is
    };
    for (const diode_case& c : cases) {
        SCOPED_TRACE(c.label);
        g_temperature = c.temperature;
        evaluate_at(c.model, c.area, c.current, c.voltage);
        // Relative, since the expected values run from about 0.013 to 2.6e12.
        EXPECT_NEAR(coefficient, c.coefficient, std::fabs(c.coefficient) * 1e-9);
        EXPECT_NEAR(source_term, c.source_term, 1e-9);
    }
}

TEST_F(Diode, ExponentialModel)
{
    circuit_->diode_alt_model = false;
    // The clipped row gives 219 * 0.02585 = 5.66115, the result for 220 thermal voltages; an
    // unclipped 10 V would give 9.97415. The temperature column is not applied here, and the
    // fixture's 27 degrees hold.
    const diode_case cases[] = {
        {"forward", "D()", 1, 27, 0, 0.6, 214.8445841719835, 0.5741500000021484},
        {"clipped forward", "D(RS=1)", 1, 27, 0, 10, 1, 5.66115},
        {"conductance below the limit", "D(RS=3)", 1, 27, 0, 0, 1e8 + 3, 0},
    };
    for (const diode_case& c : cases) {
        SCOPED_TRACE(c.label);
        evaluate_at(c.model, c.area, c.current, c.voltage);
        EXPECT_NEAR(coefficient, c.coefficient, std::fabs(c.coefficient) * 1e-9);
        EXPECT_NEAR(source_term, c.source_term, 1e-9);
    }
}

TEST_F(Diode, WithoutNodeVoltagesTheDiodeVoltageIsZero)
{
    vrn_diode diode("D1", 1, 2, 1, nullptr, 0);
    // A forward current alone does not switch the diode on: with 0 V across it the result is the
    // resistance limit. No model was parsed, so the built-in parameters serve.
    diode.current = 1;
    double source_term = -1;
    double coefficient = 0;
    EXPECT_TRUE(diode.evaluate(source_term, coefficient));
    EXPECT_EQ(coefficient, 1e8);
    EXPECT_EQ(source_term, 0);
}

TEST_F(Diode, Texts)
{
    vrn_diode diode("D1", 3, 4, -2, "DMOD", 0);
    EXPECT_EQ(
        model_of(diode),
        ".MODEL DMOD D(IS=1E-14 RS=0 N=1 TT=1E-10 CJO=1E-12 EG=1.11 XTI=3 BV=1E+30 IBV=0.001 TNOM=27 )");
    ASSERT_TRUE(diode.parse_model("D(IS=1.23456789E-15 RS=0.5)"));
    EXPECT_EQ(model_of(diode),
              ".MODEL DMOD D(IS=1.23457E-15 RS=0.5 N=1 TT=1E-10 CJO=1E-12 EG=1.11 XTI=3 BV=1E+30 IBV=0.001 "
              "TNOM=27 )");
    EXPECT_EQ(line_of(diode), "D1 3 4 DMOD 2");
    circuit_->reduced_line_form = false;
    EXPECT_EQ(line_of(diode), "D1 3 4 DMOD -2");

    vrn_diode shorted("D2", 5, 6, 1, "DMOD", -1);
    // reduced_line_form is still false here, so this 0 V source line depends on circuit_mode and
    // not on that flag.
    EXPECT_EQ(line_of(shorted), "VD2 5 6 0");
    circuit_->circuit_mode = 0;
    EXPECT_EQ(line_of(shorted), "D2 5 6 DMOD 1");
}

}  // namespace
