// The model-text protocol shared by the modelled element kinds.
#include <memory>

#include "element_fixture.h"
#include "elements/elements.h"

namespace {

using ModelText = ElementTest;

// Passes model texts to parse_model and checks the return value, model_resolved and the fields the
// text should have set. The reader upper-cases the text, compares a type word if one stands before
// the parenthesis, and then assigns the keywords it knows, leaving the other fields alone. The
// word read can differ from the word write_model writes, so written text is not always readable
// again. check_models later relies on model_resolved for the elements that name a model.
struct resistor_case {
    const char* text;
    bool accepted;
    // Values expected after the call, for rejected texts too: those must leave the defaults 1 and
    // 0.
    double r;
    double tc1;
};

TEST_F(ModelText, ResistorModelTexts)
{
    // Unknown or malformed entries such as TC10=1, "R = 2" or "=2 R" are skipped without failing
    // the text, so a row can be accepted and still show r = 1. Acceptance alone does not prove
    // that a value was read.
    const resistor_case cases[] = {
        {"R(R=2 TC1=0.01)", true, 2, 0.01},
        {"R=2 TC1=0.01", true, 2, 0.01},   // bare list: no type word checked
        {"(R=3)", true, 3, 0},             // nothing before "(": no type word checked
        {"r(r=2 tc1=0.5)", true, 2, 0.5},  // upper-cased before matching
        {"RES(R=2)", false, 1, 0},         // the written type word is not accepted back
        {"X(R=2)", false, 1, 0},
        {"R(TC10=1 R1=5)", true, 1, 0},  // keywords match whole words only
        {"R(R = 2)", true, 1, 0},        // no blanks around "="
        {"R(=2 R)", true, 1, 0},
        {"R(R=2 R=4)", true, 4, 0},             // the last value wins
        {"R(R=2) TC1=0.3", true, 2, 0},         // the list ends at the first ")"
        {"R(R=1k TC1=5M)", true, 1000, 0.005},  // scale words read in upper case: M is milli
        {"R(R=2farad)", true, 2e-15, 0},        // the upper-cased unit word scales by femto
    };
    for (const resistor_case& c : cases) {
        SCOPED_TRACE(c.text);
        // The 100 is the element value, which is separate from the model factor r and must not
        // show up in it.
        vrn_resistor resistor("R1", 1, 2, 100, "RMOD", 0);
        EXPECT_EQ(resistor.parse_model(c.text), c.accepted);
        EXPECT_EQ(resistor.model_resolved, c.accepted);
        EXPECT_DOUBLE_EQ(resistor.r, c.r);
        EXPECT_DOUBLE_EQ(resistor.tc1, c.tc1);
    }
}

// The wrong word is tried first on the same element, which shows that a rejected text leaves it
// unresolved but still able to take a correct one.
TEST_F(ModelText, EveryKindChecksItsOwnTypeWord)
{
    struct kind_case {
        std::unique_ptr<vrn_element> element;
        const char* own;
        const char* other;
    };
    // RES, IND and CAP begin like or stand for words that are written, yet are refused; SW and CSW
    // refuse each other, so a shared ending is not enough. The bar needs R=1 in both texts because
    // R=0 would fail for a reason other than the type word.
    kind_case cases[] = {
        {std::make_unique<vrn_resistor>("R1", 1, 0, 1, "M", 0), "R()", "RES()"},
        {std::make_unique<vrn_inductor>("L1", 1, 0, 1, "M", 0), "L()", "IND()"},
        {std::make_unique<vrn_capacitor>("C1", 1, 0, 1, "M", 0), "C()", "CAP()"},
        {std::make_unique<vrn_diode>("D1", 1, 0, 1, "M", 0), "D()", "R()"},
        {std::make_unique<vrn_vswitch>("S1", 1, 0, 2, 0, "M", 0), "SW()", "CSW()"},
        {std::make_unique<vrn_iswitch>("W1", 1, 0, "V1", "M", 0), "CSW()", "SW()"},
        {std::make_unique<vrn_bar>("B1", 1, 0, 0, "M", 0), "B(R=1)", "R(R=1)"},
    };
    // By reference, because the unique_ptr in each row cannot be copied.
    for (kind_case& c : cases) {
        SCOPED_TRACE(c.element->name);
        EXPECT_FALSE(c.element->parse_model(c.other));
        EXPECT_FALSE(c.element->model_resolved);
        EXPECT_TRUE(c.element->parse_model(c.own));
        EXPECT_TRUE(c.element->model_resolved);
    }
}

// Each keyword gets a different number, so two swapped fields would show in the written text.
// Reading and writing use different orders for the diode: TT and CJO come last in the input and
// fourth and fifth in the output.
TEST_F(ModelText, KeywordsOfEachKindReachTheirFields)
{
    vrn_inductor inductor("L1", 1, 0, 1, "M", 0);
    ASSERT_TRUE(inductor.parse_model("L(L=2 TC1=3 TC2=4 IL1=5 IL2=6)"));
    EXPECT_EQ(model_of(inductor), ".MODEL M IND(L=2 TC1=3 TC2=4 IL1=5 IL2=6 )");

    vrn_capacitor capacitor("C1", 1, 0, 1, "M", 0);
    ASSERT_TRUE(capacitor.parse_model("C(C=2 TC1=3 TC2=4 VC1=5 VC2=6)"));
    EXPECT_EQ(model_of(capacitor), ".MODEL M CAP(C=2 TC1=3 TC2=4 VC1=5 VC2=6 )");

    vrn_diode diode("D1", 1, 0, 1, "M", 0);
    ASSERT_TRUE(diode.parse_model("D(IS=1 RS=2 N=3 BV=4 IBV=5 EG=6 XTI=7 TNOM=8 TT=9 CJO=10)"));
    EXPECT_EQ(model_of(diode), ".MODEL M D(IS=1 RS=2 N=3 TT=9 CJO=10 EG=6 XTI=7 BV=4 IBV=5 TNOM=8 )");
}

TEST_F(ModelText, WrongTypeWordLeavesDefaultsAndFailsTheModelCheck)
{
    // The reference stays valid when the next add() grows the vector, since the vector holds
    // pointers and the element itself does not move.
    auto& resistor = add(std::make_unique<vrn_resistor>("R1", 1, 0, 1, "RMOD", 0));
    add(std::make_unique<vrn_resistor>("R2", 1, 0, 1, nullptr, 0));  // no model name: passes
    EXPECT_FALSE(resistor.parse_model("RES(R=5 TC1=1)"));
    EXPECT_DOUBLE_EQ(resistor.r, 1);
    EXPECT_DOUBLE_EQ(resistor.tc1, 0);
    EXPECT_FALSE(circuit_->check_models());
    EXPECT_STREQ(g_error_text, "Model 'RMOD' for 'R1' is undefined or incorrect.");

    // A correct text clears the earlier failure: the check runs over the current flags and passes.
    EXPECT_TRUE(resistor.parse_model("R(R=5)"));
    EXPECT_TRUE(circuit_->check_models());
}

TEST_F(ModelText, ElementsWithoutControlNodesAnswerZeroAndIgnoreSetters)
{
    vrn_resistor resistor("R1", 1, 2, 1, nullptr, 0);
    resistor.set_control_node_pos(7);
    resistor.set_control_node_neg(8);
    EXPECT_EQ(resistor.control_node_pos(), 0);
    EXPECT_EQ(resistor.control_node_neg(), 0);

    vrn_vswitch vswitch("S1", 1, 2, 3, 4, "M", 0);
    vrn_vccs vccs("G1", 1, 2, 3, 4, 1);
    // The casts give both list entries one type, without which the list's type could not be
    // deduced. Calls go through the base class, as they do for code that handles elements without
    // knowing their kind.
    for (vrn_element* element : {static_cast<vrn_element*>(&vswitch), static_cast<vrn_element*>(&vccs)}) {
        SCOPED_TRACE(element->name);
        EXPECT_EQ(element->control_node_pos(), 3);
        EXPECT_EQ(element->control_node_neg(), 4);
        element->set_control_node_pos(7);
        element->set_control_node_neg(8);
        EXPECT_EQ(element->control_node_pos(), 7);
        EXPECT_EQ(element->control_node_neg(), 8);
    }
}

TEST_F(ModelText, LongTextsAreCutNotOverrun)
{
    // The keyword list opens within the first characters, but TC1 and the closing parenthesis come
    // after 2000 filler characters. The text is accepted without its ")", and R=2 in front of the
    // cut still counts.
    std::string text = "R(R=2 ";
    text.append(2000, 'X');
    text += " TC1=1)";
    vrn_resistor resistor(std::string(900, 'R').c_str(), 1, 0, 1, std::string(900, 'M').c_str(), 0);
    EXPECT_EQ(resistor.name.size(), 511u);
    EXPECT_EQ(resistor.model_name.size(), 511u);
    EXPECT_TRUE(resistor.parse_model(text.c_str()));
    EXPECT_DOUBLE_EQ(resistor.r, 2);
    EXPECT_DOUBLE_EQ(resistor.tc1, 0);  // beyond the 511 characters that are read
}

}  // namespace
