// The commutator bar: contact resistance, model validity and texts.
#include "elements/bar.h"
#include "element_fixture.h"

namespace {

using Bar = ElementTest;

// Sets the process-wide g_position, evaluates a bar and compares the resistance it returns as
// coefficient, then checks which model texts are accepted and what is written back. Each bar needs
// an accepted model first, because R starts at 0. The resistance follows the distance to the
// nearest repeat of the bar position: R up to half the width difference, then R times the smaller
// width over the remaining overlap, and the resistance limit of 1e8 from half the width sum on.
TEST_F(Bar, ContactResistanceFollowsThePosition)
{
    struct position_case {
        double position;
        double expected;
    };
    // Widths 10 and 6: full overlap up to 2 from the bar, contact up to 8.
    const position_case cases[] = {
        {1, 0.01}, {2, 0.01}, {5, 0.02}, {7, 0.06}, {8, 1e8}, {30, 1e8}, {59, 0.01}, {-2, 0.01}, {125, 0.02},
    };
    vrn_bar bar("B1", 1, 2, 0, "BMOD", 0);
    ASSERT_TRUE(bar.parse_model("B(R=0.01 WIDB=10 WIDC=6 T=60)"));
    // With period 60, position 125 lies 5 past the repeat at 120. The overlap is 8 - 5 = 3 out of
    // 6, so 0.01 doubles to 0.02. Position 59 lies 1 before the repeat at 60 and has full contact.
    for (const position_case& c : cases) {
        SCOPED_TRACE(c.position);
        g_position = c.position;
        double source_term = -1;
        double coefficient = 0;
        EXPECT_TRUE(bar.evaluate(source_term, coefficient));
        EXPECT_EQ(source_term, 0);
        EXPECT_NEAR(coefficient, c.expected, c.expected * 1e-12);
    }
}

TEST_F(Bar, ResistanceIsLoweredToTheLimit)
{
    vrn_bar bar("B1", 1, 2, 10, "BMOD", 0);
    ASSERT_TRUE(bar.parse_model("B(R=1e9 WIDB=4 WIDC=4)"));  // equal widths: r only at the bar itself
    double source_term = 0;
    double coefficient = 0;
    g_position = 10;
    bar.evaluate(source_term, coefficient);
    EXPECT_EQ(coefficient, 1e8);
    ASSERT_TRUE(bar.parse_model("B(R=1e-12 WIDB=4 WIDC=4)"));
    bar.evaluate(source_term, coefficient);
    EXPECT_EQ(coefficient, 1e-12);  // no lower bound
    // One unit away, the overlap is 4 - 1 = 3 out of 4, which raises R by 4/3.
    g_position = 11;
    bar.evaluate(source_term, coefficient);
    EXPECT_NEAR(coefficient, 1e-12 * 4 / 3, 1e-24);
}

TEST_F(Bar, ModelValidity)
{
    struct model_case {
        const char* text;
        bool accepted;
    };
    const model_case cases[] = {
        {"B(R=0.01 WIDB=10 WIDC=6 T=60)", true},
        {"B(R=0 WIDB=1 WIDC=1)", false},
        {"B(WIDB=1 WIDC=1)", false},  // R starts at 0
        {"B(R=1 WIDB=-1 WIDC=1)", false},
        {"B(R=1 WIDB=1 WIDC=-1)", false},
        {"B(R=1 WIDB=400 WIDC=400)", false},  // half sum above the default period 360
        {"B(R=1 WIDB=360 WIDC=360)", true},   // half sum equal to the period
        {"R(R=1 WIDB=1 WIDC=1)", false},
    };
    for (const model_case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new bar for each text, so that model_resolved cannot be left over from an earlier
        // accepted row.
        vrn_bar bar("B1", 1, 2, 0, "BMOD", 0);
        EXPECT_EQ(bar.parse_model(c.text), c.accepted);
        EXPECT_EQ(bar.model_resolved, c.accepted);
    }
}

TEST_F(Bar, TimeTypeIsKeptAndWrittenBack)
{
    vrn_bar bar("B1", 1, 2, 0, "BMOD", 0);
    EXPECT_EQ(model_of(bar), ".MODEL BMOD B(R=0 WIDB=0 WIDC=0 T=360 TYPE=POS)");
    ASSERT_TRUE(bar.parse_model("b(r=1 widb=10 widc=10 type=time)"));
    EXPECT_EQ(bar.bar_type, 1);
    EXPECT_EQ(model_of(bar), ".MODEL BMOD B(R=1 WIDB=10 WIDC=10 T=360 TYPE=TIME)");
    ASSERT_TRUE(bar.parse_model("B(R=2 WIDB=10 WIDC=10)"));
    EXPECT_EQ(bar.bar_type, 1);  // nothing sets it back
}

TEST_F(Bar, ZeroPeriodDoesNotRepeat)
{
    vrn_bar bar("B1", 1, 2, 5, "BMOD", 0);
    // With both widths 0, distance 0 meets the full-contact limit and the no-contact limit at
    // once. Full contact must win, or the bar would not conduct even at its own position.
    ASSERT_TRUE(bar.parse_model("B(R=0.5 WIDB=0 WIDC=0 T=0)"));
    double source_term = 0;
    double coefficient = 0;
    g_position = 5;
    EXPECT_TRUE(bar.evaluate(source_term, coefficient));
    EXPECT_EQ(coefficient, 0.5);
    g_position = 6;
    EXPECT_TRUE(bar.evaluate(source_term, coefficient));
    EXPECT_EQ(coefficient, 1e8);
}

TEST_F(Bar, Lines)
{
    vrn_bar bar("B1", 3, 4, 15, "BMOD", 0);
    ASSERT_TRUE(bar.parse_model("B(R=0.01 WIDB=10 WIDC=6 T=60)"));
    g_position = 20;
    // The reduced form writes the bar as a resistor with its present value: 20 is 5 away from 15,
    // hence 0.02.
    EXPECT_EQ(line_of(bar), "RB1 3 4 0.02");
    circuit_->reduced_line_form = false;
    EXPECT_EQ(line_of(bar), "B1 3 4 15 BMOD");
}

}  // namespace
