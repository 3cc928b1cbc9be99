/*
 * Checks evaluate_text, which turns the text of an expression into a value and a status. Each test
 * sends text through run, and map_names supplies the parameter definitions along with the time,
 * temperature, frequency and budget settings. When evaluation meets a parameter it asks map_names
 * for the text and evaluates that in turn. The later tests fix the bounds on this recursion:
 * cycles, depth, repeated use and total work.
 */
#include "netlist/expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>

namespace {

// Parameters held in a plain map.
class map_names final : public expression_names {
public:
    // The pointer refers to the map's own string, so it holds only while that entry stays in the
    // map; null means the name has no definition.
    const std::string* definition(std::string_view name) const override
    {
        auto found = texts.find(std::string(name));
        return found == texts.end() ? nullptr : &found->second;
    }
    std::map<std::string, std::string> texts;
};

// Without a names argument an empty map_names is used, so time, temp and freq read as their
// defaults of -1, 20 and 60.
expression_result run(const std::string& text, const expression_names& names = map_names())
{
    return evaluate_text(text, names);
}

}  // namespace

TEST(ExpressionTest, ValuesOperatorsAndFunctions)
{
    const double pi = std::numbers::pi;
    struct row {
        const char* text;
        double expected;
    };
    // Powers group from the right, so 2^3^2 is 2^9 = 512, and they bind tighter than a sign, so
    // -2^2 is -(2^2). A scale suffix multiplies the number and the letters after it are dropped:
    // 10uF is 10 * 1e-6. An e with no digits behind it is not an exponent, so 2e is 2, while 1e3k
    // is 1000 * 1000.
    const row rows[] = {
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"1-2-3", -4},
        {"8/4/2", 1},
        {"7/2", 3.5},
        {"2^3^2", 512},
        {"-2^2", -4},
        {"2^-1", 0.5},
        {"--3", 3},
        {"+-+3", -3},
        {"2*-3", -6},
        {" 1 +\t2 ", 3},
        {".5", 0.5},
        {"1e3", 1000},
        {"1.5E-3", 1.5e-3},
        {"10k", 1e4},
        {"2.2n", 2.2e-9},
        {"1meg", 1e6},
        {"3mil", 7.62e-5},
        {"10uF", 1e-5},
        {"5kohm*2", 1e4},
        {"4V", 4},
        {"2e", 2},
        {"1e3k", 1e6},
        {"sin(0)", 0},
        {"cos(0)", 1},
        {"tan(0)", 0},
        {"asin(1)", pi / 2},
        {"acos(1)", 0},
        {"atan(1)", pi / 4},
        {"atan2(1, 1)", pi / 4},
        {"sinh(0)", 0},
        {"cosh(0)", 1},
        {"tanh(0)", 0},
        {"log(exp(2))", 2},
        {"log10(1000)", 3},
        {"sqrt(16)", 4},
        {"abs(-3)", 3},
        {"floor(2.7)", 2},
        {"ceil(2.1)", 3},
        {"pow(2,10)", 1024},
        {"min(3,1,2)", 1},
        {"max(1,5)", 5},
        {"SQRT(4)", 2},
        {"pi", pi},
        {"2*PI", 2 * pi},
        {"time", -1},
        {"temp", 20},
        {"freq", 60},
        {"TEMP+Freq", 80},
        {"sqrt ( 9 )", 3},
        {"((((1))))", 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        const expression_result got = run(r.text);
        ASSERT_EQ(got.status, expression_status::ok);
        EXPECT_NEAR(got.value, r.expected, 1e-12 * (1 + std::fabs(r.expected)));
    }
}

TEST(ExpressionTest, IntrinsicsTakeTheCallersValues)
{
    map_names names;
    names.time = 0.5;
    names.temperature = 75;
    names.frequency = 50;
    EXPECT_DOUBLE_EQ(run("time+temp+freq", names).value, 125.5);
}

TEST(ExpressionTest, RefusedTexts)
{
    struct row {
        const char* text;
        expression_status expected;
    };
    // An unknown function is a syntax error, unlike an unknown plain name, which reads as 0. 1e308
    // fits a double by itself, but meg takes it to 1e314, so finiteness has to be judged after
    // scaling.
    const row rows[] = {
        {"", expression_status::syntax_error},         {"  ", expression_status::syntax_error},
        {"1+", expression_status::syntax_error},       {"(1", expression_status::syntax_error},
        {"1)", expression_status::syntax_error},       {"1 2", expression_status::syntax_error},
        {"2**3", expression_status::syntax_error},     {"foo(1)", expression_status::syntax_error},
        {"sin(1,2)", expression_status::syntax_error}, {"min(1)", expression_status::syntax_error},
        {"pow(1)", expression_status::syntax_error},   {"sin()", expression_status::syntax_error},
        {".", expression_status::syntax_error},        {"0x10", expression_status::syntax_error},
        {"\xe9", expression_status::syntax_error},     {"1'", expression_status::syntax_error},
        {"1/0", expression_status::not_finite},        {"sqrt(-1)", expression_status::not_finite},
        {"log(0)", expression_status::not_finite},     {"1e999", expression_status::not_finite},
        {"1e308meg", expression_status::not_finite},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(run(r.text).status, r.expected);
    }
}

TEST(ExpressionTest, ParametersAreEvaluatedWhenUsed)
{
    map_names names;
    // Lookup is case-sensitive: b is 3000 and B is 1. So a is 3000*2 = 6000 and c is 6000+3000 =
    // 9000.
    names.texts = {{"a", "b*2"}, {"b", "3k"}, {"B", "1"}, {"c", "a+b"}, {"bad", "1+"}};
    EXPECT_DOUBLE_EQ(run("a+1", names).value, 6001);
    EXPECT_DOUBLE_EQ(run("c", names).value, 9000);
    EXPECT_DOUBLE_EQ(run("B", names).value, 1);
    // An undefined name reads as 0.
    EXPECT_EQ(run("A+undefined_1", names).status, expression_status::ok);
    EXPECT_DOUBLE_EQ(run("A+undefined_1+1", names).value, 1);
    // A definition that does not parse spoils every expression that uses it.
    EXPECT_EQ(run("1+bad", names).status, expression_status::syntax_error);
    // A parameter keeps its value under a built-in name; undefined, the name is
    // the built-in one.
    names.texts["pi"] = "3";
    names.texts["freq"] = "50";
    EXPECT_DOUBLE_EQ(run("pi+freq+time+TEMPER+hertz", names).value, 3 + 50 - 1 + 20 + 60);
}

TEST(ExpressionTest, CyclesAreErrors)
{
    map_names names;
    names.texts = {{"a", "b+1"}, {"b", "c"}, {"c", "a"}, {"self", "self*2"}};
    EXPECT_EQ(run("a", names).status, expression_status::cycle);
    EXPECT_EQ(run("2*self", names).status, expression_status::cycle);
}

TEST(ExpressionTest, NestingIsBounded)
{
    const auto nested = [](int n) { return std::string(n, '(') + "1" + std::string(n, ')'); };
    EXPECT_EQ(run(nested(k_expression_depth)).status, expression_status::ok);
    EXPECT_EQ(run(nested(k_expression_depth + 1)).status, expression_status::too_deep);
    EXPECT_EQ(run(nested(200000)).status, expression_status::too_deep);
    // The call's own parentheses take a level, so the inner text that passed alone is now one
    // level too deep.
    EXPECT_EQ(run("sqrt(" + nested(k_expression_depth) + ")").status, expression_status::too_deep);

    std::string powers = "1";
    for (int i = 0; i < 100000; ++i)
        powers += "^1";
    // Since powers group from the right, each further ^1 lies inside the exponent before it and
    // nests without any parentheses.
    EXPECT_EQ(run(powers).status, expression_status::too_deep);
    // Signs are not nesting.
    EXPECT_EQ(run(std::string(100000, '-') + "1").value, 1);

    // Each definition entered is one level too.
    map_names names;
    names.texts["p0"] = "1";
    for (int i = 1; i < 200; ++i)
        names.texts["p" + std::to_string(i)] = "p" + std::to_string(i - 1) + "+1";
    // p0 is 1 and each later entry adds 1, so entry n has the value n+1 and opens n+1 definitions.
    // Entry k_expression_depth - 1 therefore uses exactly the permitted depth.
    const expression_result deepest = run("p" + std::to_string(k_expression_depth - 1), names);
    EXPECT_EQ(deepest.status, expression_status::ok);
    EXPECT_DOUBLE_EQ(deepest.value, k_expression_depth);
    // This holds only while k_expression_depth is below 200: a name past p199 has no definition
    // and would read as 0 with status ok.
    EXPECT_EQ(run("p" + std::to_string(k_expression_depth), names).status, expression_status::too_deep);
    EXPECT_EQ(run("p199", names).status, expression_status::too_deep);
}

// Each entry uses the one before it twice, so working out every use afresh would reach d0 2^60
// times. The test finishes only if a definition's value is reused within one evaluation.
TEST(ExpressionTest, DoublingChainsFinishFast)
{
    map_names names;
    names.texts["d0"] = "1";
    for (int i = 1; i <= 60; ++i) {
        const std::string previous = "d" + std::to_string(i - 1);
        names.texts["d" + std::to_string(i)] = previous + "+" + previous;
    }
    const expression_result got = run("d60", names);
    ASSERT_EQ(got.status, expression_status::ok);
    EXPECT_DOUBLE_EQ(got.value, std::ldexp(1.0, 60));
}

TEST(ExpressionTest, WorkIsBudgeted)
{
    map_names names;
    names.budget = 50;
    std::string sum = "1";
    for (int i = 0; i < 20; ++i)
        sum += "+1";
    EXPECT_EQ(run(sum, names).status, expression_status::ok);
    // substr(1) drops the leading 1, so the sum grows from 21 terms to 41, and the budget of 50
    // must run out.
    sum += sum.substr(1);
    EXPECT_EQ(run(sum, names).status, expression_status::over_budget);
    EXPECT_EQ(run(std::string(20000, '+') + "1").status, expression_status::ok);
}
