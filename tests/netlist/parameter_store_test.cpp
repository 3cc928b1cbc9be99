/*
 * Defines parameters on a circuit record, runs quoted expressions through its store and compares
 * the rewritten line or the evaluated number. Most tests go through substituted(), which checks
 * the return value and the length flag before handing back the text. gtest builds a new fixture
 * for each test, so a record starts without a store and no definition reaches the next test. The
 * forms that take no circuit work on g_circuit, which must be set before they can evaluate.
 */
#include "netlist/parameter_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "circuit/circuit.h"

namespace {

// What substitute_expressions is expected to report for a line.
enum class outcome { done, invalid_expression, too_long };

struct ParameterStoreTest : ::testing::Test {
    vrn_circuit circuit{"", ""};

    // Substitutes a copy of text in a 512-byte line and returns what it became.
    std::string substituted(const std::string& text, outcome expected = outcome::done)
    {
        char line[512];
        std::snprintf(line, sizeof line, "%s", text.c_str());
        // Starts as true so that the check below also proves the call clears the flag when the
        // line is not too long.
        bool too_long = true;
        // A line that grows too long still returns true; the flag alone tells it from a finished
        // one, so a caller has to look at both.
        EXPECT_EQ(substitute_expressions(circuit, line, &too_long), expected != outcome::invalid_expression);
        EXPECT_EQ(too_long, expected == outcome::too_long);
        return line;
    }
};

}  // namespace

TEST_F(ParameterStoreTest, SubstitutesQuotedExpressions)
{
    struct row {
        const char* line;
        const char* expected;
    };
    // Values carry up to 16 significant digits, so 0.1+0.2 gives 0.3 and not 0.30000000000000004.
    // A quote left open runs to the end of the line, and adjacent expressions join without a
    // space: 20 and 60 become 2060.
    const row rows[] = {
        {"R1 1 0 '2*1000'", "R1 1 0 2000"}, {"C1 1 0 '1/3'", "C1 1 0 0.3333333333333333"},
        {"V1 1 0 '0.1+0.2'", "V1 1 0 0.3"}, {"R1 1 0 '1e20*3'", "R1 1 0 3E+20"},
        {"R1 1 0 '2*3", "R1 1 0 6"},        {"X 'time' '1+1' between '2*2' end", "X -1 2 between 4 end"},
        {"'temp''freq'", "2060"},           {"R1 1 0 10k", "R1 1 0 10k"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(substituted(r.line), r.expected);
    }
}

TEST_F(ParameterStoreTest, StoreIsMadeOnlyWhenNeeded)
{
    EXPECT_EQ(substituted("R1 1 0 5"), "R1 1 0 5");
    EXPECT_TRUE(substitute_expressions(circuit, nullptr));
    EXPECT_EQ(circuit.parameters, nullptr);
    EXPECT_EQ(evaluate_expression_text(circuit, nullptr), nullptr);
    EXPECT_EQ(circuit.parameters, nullptr);

    EXPECT_STREQ(evaluate_expression_text(circuit, "1+1"), "2");
    ASSERT_NE(circuit.parameters, nullptr);
    EXPECT_EQ(circuit.parameters->intrinsic_time, -1.0);
    EXPECT_EQ(circuit.parameters->intrinsic_temperature, 20.0);
    EXPECT_EQ(circuit.parameters->intrinsic_frequency, 60.0);
}

TEST_F(ParameterStoreTest, RefusedLinesStayUnchanged)
{
    // The valid '2' stays quoted because a later expression fails: a line is changed in full or
    // not at all.
    EXPECT_EQ(substituted("R1 1 '2' '1+' 0", outcome::invalid_expression), "R1 1 '2' '1+' 0");
    EXPECT_EQ(substituted("R1 1 0 ''", outcome::invalid_expression), "R1 1 0 ''");
    EXPECT_EQ(substituted("R1 1 0 '1/0'", outcome::invalid_expression), "R1 1 0 '1/0'");

    // A line whose values make it longer than 511 characters is refused, not cut;
    // one that just fits is taken.
    const std::string head(490, 'x');
    // 490 + 1 + 18 + 1 + 18 = 528 characters after substitution, though the line as written has
    // only 502.
    EXPECT_EQ(substituted(head + " '1/3' '1/3'", outcome::too_long), head + " '1/3' '1/3'");
    const std::string fits = std::string(511 - 18, 'x') + "0.3333333333333333";
    EXPECT_EQ(substituted(std::string(511 - 18, 'x') + "'1/3'"), fits);
}

TEST_F(ParameterStoreTest, DefinitionsByExactName)
{
    define_parameter(circuit, "R1", "10k");
    define_parameter(circuit, "r1", "5");
    define_parameter(circuit, "GAIN", "R1*2");
    ASSERT_NE(circuit.parameters, nullptr);
    vrn_parameter_store& store = *circuit.parameters;
    EXPECT_EQ(store.entry_count, 3);
    ASSERT_NE(store.definition("R1"), nullptr);
    EXPECT_EQ(*store.definition("R1"), "10k");
    // GAIN is kept as text and worked out on use: 10k*2 + 5 = 20005.
    EXPECT_EQ(substituted("R2 1 0 'GAIN+r1'"), "R2 1 0 20005");
    // Names are case-sensitive: gain is not GAIN, and an undefined name reads as 0.
    EXPECT_EQ(substituted("R2 1 0 'gain'"), "R2 1 0 0");
    EXPECT_EQ(store.definition("gain"), nullptr);

    // A redefinition replaces the text for every later evaluation.
    define_parameter(circuit, "R1", "1");
    EXPECT_EQ(store.entry_count, 3);
    EXPECT_EQ(substituted("R2 1 0 'GAIN'"), "R2 1 0 2");

    // A name used before its definition reads as 0 until it is defined.
    EXPECT_EQ(substituted("R3 1 0 'LATER+1'"), "R3 1 0 1");
    define_parameter(circuit, "LATER", "41");
    EXPECT_EQ(substituted("R3 1 0 'LATER+1'"), "R3 1 0 42");

    // A failed evaluation leaves the output as it was; the form without an output has to signal
    // failure in its result, as NaN.
    double value = -7;
    EXPECT_FALSE(store.evaluate_expression("(", value));
    EXPECT_EQ(value, -7);
    EXPECT_TRUE(store.evaluate_expression("R1+r1", value));
    EXPECT_EQ(value, 6);
    EXPECT_EQ(store.evaluate_expression("R1+r1"), 6);
    EXPECT_TRUE(std::isnan(store.evaluate_expression("(")));
}

TEST_F(ParameterStoreTest, FormsOnThePresentCircuit)
{
    char line[512] = "R1 1 0 '2*3'";
    g_circuit = nullptr;
    EXPECT_EQ(evaluate_expression_text("1"), nullptr);
    EXPECT_FALSE(substitute_expressions(line));
    EXPECT_STREQ(line, "R1 1 0 '2*3'");

    g_circuit = &circuit;
    EXPECT_STREQ(evaluate_expression_text("1/4"), "0.25");
    EXPECT_TRUE(substitute_expressions(line));
    EXPECT_STREQ(line, "R1 1 0 6");
    // The record dies with the fixture, so the global must not go on pointing at it.
    g_circuit = nullptr;
}

TEST_F(ParameterStoreTest, CyclicDefinitionsYieldNoText)
{
    define_parameter(circuit, "A", "B");
    define_parameter(circuit, "B", "A+1");
    EXPECT_EQ(evaluate_expression_text(circuit, "A"), nullptr);
    EXPECT_EQ(substituted("R1 1 0 'A'", outcome::invalid_expression), "R1 1 0 'A'");
}
