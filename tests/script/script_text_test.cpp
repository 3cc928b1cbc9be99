// Line breaking, quoting and argument forms of the script text.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "script/script_text.h"
#include "script_fixture.h"

namespace {

class ScriptTextTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        open_script();
    }

    // Bytes written without measuring, as the header lines are.
    static void write_raw(const std::string& text) { write_script_text(text.c_str()); }
};

}  // namespace

TEST_F(ScriptTextTest, TokenThatWouldPassColumn80StartsContinuationLine)
{
    write_raw(std::string(70, 'x'));
    EXPECT_TRUE(emit_quoted("NAME:PassedParameterTab", ", "));
    // The quoted token is 25 bytes, and 70 + 25 passes 80. line_start is the position at which the
    // continuation mark was written, so the mark itself counts as part of the new line.
    EXPECT_EQ(line_start, 70);
    EXPECT_EQ(close_script(), std::string(70, 'x') + "_\n  \"NAME:PassedParameterTab\", ");
}

TEST_F(ScriptTextTest, LineMayReachColumn80Exactly)
{
    struct limit_case {
        int written;  // bytes already on the line
        const char* token;
        bool broken;
    };
    // 78 + 2 is exactly 80 and stays on the line; 79 + 2 is 81 and breaks it.
    const limit_case cases[] = {
        {78, "ab", false},
        {79, "ab", true},
        {0, "", false},
    };
    for (const limit_case& c : cases) {
        SCOPED_TRACE(c.written);
        open_script();
        write_raw(std::string(c.written, 'x'));
        EXPECT_TRUE(emit_token(c.token));
        EXPECT_EQ(close_script(), std::string(c.written, 'x') + (c.broken ? "_\n  " : "") + c.token);
    }
}

TEST_F(ScriptTextTest, SeparatorsAreUnmeasuredExceptAfterFlag)
{
    // The quoted text ends at column 80; its separator runs past it unmeasured,
    // and the next token breaks the line.
    write_raw(std::string(76, 'x'));
    EXPECT_TRUE(emit_quoted("ab", ", "));
    EXPECT_TRUE(emit_number(1, nullptr));
    EXPECT_EQ(close_script(), std::string(76, 'x') + "\"ab\", _\n  1");
    // The flag's separator belongs to its token: "true, " would end at column 81.
    open_script();
    write_raw(std::string(70, 'y'));
    // The key and its separator take the line from 70 to 75, and the six bytes of the value with
    // its separator would reach 81. Measured without the separator, the value would end at 79 and
    // stay.
    EXPECT_TRUE(emit_flag("K", true, nullptr));
    EXPECT_EQ(close_script(), std::string(70, 'y') + "\"K\", _\n  true, ");
}

TEST_F(ScriptTextTest, ContinuationAndStoredNewlineCountTowardsNextLine)
{
    // Stored newlines may take one byte or two, so the lengths below are computed from this value.
    // With one byte, the continuation holds 4 bytes, 20 of a follow and 56 of b fill the line to
    // 80, so c has to break.
    const long newline = stored_newline_bytes();
    // After a continuation the line already holds "_", its newline and two spaces.
    write_raw(std::string(70, 'x'));
    emit_token(std::string(20, 'a').c_str());
    const auto fits = static_cast<std::size_t>(80 - (3 + newline) - 20);
    emit_token(std::string(fits, 'b').c_str());
    emit_token("c");
    // After end_line the newline just written belongs to the next line.
    end_line();
    emit_token(std::string(static_cast<std::size_t>(80 - newline), 'd').c_str());
    end_line();
    // One byte more than the token that just filled its line, so the break comes before anything
    // else is on the line and the mark stands there alone.
    emit_token(std::string(static_cast<std::size_t>(81 - newline), 'e').c_str());
    EXPECT_EQ(close_script(), std::string(70, 'x') + "_\n  " + std::string(20, 'a') + std::string(fits, 'b') +
                                  "_\n  c\n" + std::string(static_cast<std::size_t>(80 - newline), 'd') +
                                  "\n_\n  " + std::string(static_cast<std::size_t>(81 - newline), 'e'));
}

TEST_F(ScriptTextTest, PositionCountedIsTheOneTheFileReports)
{
    // Header lines with their own newlines, tokens, continuations and line ends.
    write_raw("' one\n' two\n\n");
    for (int i = 0; i < 40; ++i) {
        emit_quoted("NAME:Attributes", ", ");
        emit_number(i * 0.25, nullptr);
        if (i % 7 == 0) {
            flush_script_buffer();
            const long before_end = std::ftell(script_file);
            end_line();
            EXPECT_EQ(line_start, before_end);
        }
    }
    flush_script_buffer();
    EXPECT_EQ(script_writes.position, static_cast<long long>(std::ftell(script_file)));
    // A write that fails moves nothing.
    const long long before = script_writes.position;
    g_script_writes_before_failure = 0;
    EXPECT_FALSE(write_script_text("lost\n"));
    g_script_writes_before_failure = -1;
    EXPECT_EQ(script_writes.position, before);
}

TEST_F(ScriptTextTest, TokenLongerThanLineGoesAloneOntoItsOwnLine)
{
    // A token is not split. This one gets a fresh line, overruns it, and makes the closing bracket
    // break in turn.
    const std::string long_token(90, 'z');
    emit_token("Array(");
    emit_token(long_token.c_str());
    emit_token(")");
    EXPECT_EQ(close_script(), "Array(_\n  " + long_token + "_\n  )");
}

TEST_F(ScriptTextTest, QuotingDoublesInnerQuotesAndHoldsAnyLength)
{
    const std::string long_text(600, 'q');
    EXPECT_TRUE(emit_quoted("\"Res\"", ", "));
    EXPECT_TRUE(emit_quoted("", nullptr));
    EXPECT_TRUE(emit_quoted("a\"b", nullptr));
    end_line();
    EXPECT_TRUE(emit_quoted(long_text.c_str(), nullptr));
    EXPECT_EQ(close_script(), "\"\"\"Res\"\"\", \"\"\"a\"\"b\"\n_\n  \"" + long_text + "\"");
}

TEST_F(ScriptTextTest, TextsThatCannotBeLiteralsAreNotWritten)
{
    for (const char* text : {"a\nb", "a\rb", "tab\there", "\x01", "end\x7f", "caf\xc3\xa9"}) {
        // The refused texts hold bytes outside the range from space to tilde. emit_pair writes its
        // key before the value is refused, so six keys without values remain in the script.
        EXPECT_FALSE(is_script_literal(text)) << text;
        EXPECT_FALSE(emit_quoted(text, ", ")) << text;
        EXPECT_FALSE(emit_pair("Value:=", text, ")")) << text;
    }
    EXPECT_TRUE(is_script_literal(" ~\"'"));
    EXPECT_EQ(close_script(),
              "\"Value:=\", \"Value:=\", \"Value:=\", \"Value:=\", \"Value:=\", \"Value:=\", ");
}

TEST_F(ScriptTextTest, NullTextsWriteNothing)
{
    EXPECT_FALSE(emit_token(nullptr));
    EXPECT_FALSE(emit_quoted(nullptr, ", "));
    EXPECT_FALSE(emit_pair(nullptr, "v", ", "));
    EXPECT_FALSE(emit_flag(nullptr, true, ", "));
    EXPECT_EQ(close_script(), "");
    open_script();
    // A pair whose value is missing keeps its key.
    EXPECT_FALSE(emit_pair("Id:=", nullptr, ", "));
    EXPECT_EQ(close_script(), "\"Id:=\", ");
}

TEST_F(ScriptTextTest, ArgumentForms)
{
    // For pairs and flags a null separator stands for a comma and a space, unlike emit_quoted and
    // emit_number, where it adds nothing.
    EXPECT_TRUE(emit_pair("Name:=", "Res", nullptr));
    EXPECT_TRUE(emit_pair("Id:=", "7", "), "));
    EXPECT_TRUE(emit_flag("Flip:=", false, ") "));
    EXPECT_TRUE(emit_flag("OverridingDef:=", true, nullptr));
    EXPECT_EQ(close_script(),
              "\"Name:=\", \"Res\", \"Id:=\", \"7\"), \"Flip:=\", false) \"OverridingDef:=\", true, ");
}

TEST_F(ScriptTextTest, NumbersUseShortestGeneralForm)
{
    struct number_case {
        double x;
        const char* text;
    };
    // Six significant digits are kept, hence 1.23457e+06 for 1234567. The last case computes its
    // value, and a tiny rounding error in the arithmetic would not reach the text.
    const number_case cases[] = {
        {1, "1"},
        {0.00254, "0.00254"},
        {90, "90"},
        {-90, "-90"},
        {0.0254, "0.0254"},
        {1e-5, "1e-05"},
        {1234567, "1.23457e+06"},
        {100 * 0.00254 / 10, "0.0254"},
    };
    for (const number_case& c : cases) {
        SCOPED_TRACE(c.text);
        open_script();
        EXPECT_TRUE(emit_number(c.x, nullptr));
        EXPECT_EQ(close_script(), c.text);
    }
}

// format_number writes what printf's "%g" writes (in the "C" locale the
// tests run in), on its own path for plain six-digit numbers and whichever way
// the library formats the others: the edge values of the general form, the
// decades and the roundings into them, the drawing's coordinates, and random
// doubles of every magnitude and of the short decimal kind a schematic holds.
TEST(ScriptNumberTest, NumbersAreWhatPrintfWrites)
{
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1e-5,
                                  -1e-5,
                                  1e-4,
                                  9.99999e-5,
                                  9.999995e-5,
                                  0.0001,
                                  123456,
                                  -123456,
                                  999999,
                                  999999.5,
                                  9999995,
                                  1234567,
                                  1e6,
                                  0.5,
                                  2.5,
                                  1.0000005,
                                  1e300,
                                  -1.7976931348623157e308,
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN()};
    for (std::int64_t v = -2000; v <= 2000; ++v)
        for (const std::int32_t grid : {1, 3, 10, 7, 254})
            values.push_back(static_cast<double>(v) * 0.00254 / grid);
    for (const std::int64_t v : {std::int64_t{2147483647}, std::int64_t{-2147483648}, std::int64_t{4294967294}})
        values.push_back(static_cast<double>(v) * 0.00254);
    // Either side of every decade and of the roundings into the next one.
    for (double decade = 1e-6; decade < 1e8; decade *= 10) {
        for (const double x : {decade, decade * 0.9999995, decade * 0.99999949, decade * 0.99999951}) {
            values.push_back(x);
            values.push_back(std::nextafter(x, 0.0));
            values.push_back(-std::nextafter(x, 1e300));
        }
    }
    std::mt19937_64 random(20270104);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::uniform_int_distribution<int> digits(0, 999999);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t b = bits(random);
        double any = 0;
        std::memcpy(&any, &b, sizeof any);
        values.push_back(any);
        // Six digits and halfway cases just above and below them.
        const double decimal = digits(random) * std::pow(10.0, exponent(random));
        values.push_back(decimal);
        values.push_back(decimal + 0.5 * std::pow(10.0, exponent(random)));
        values.push_back(std::nextafter(decimal, 0.0));
    }
    int differing = 0;
    for (const double x : values) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%g", x);
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
        // A NaN keeps its sign, as the GNU C library writes it and to_chars
        // does everywhere; the C library of Windows drops it.
        if (std::isnan(x))
            std::snprintf(expected, sizeof expected, "%s", std::signbit(x) ? "-nan" : "nan");
#endif
        char text[k_number_text_size];
        const std::size_t length = format_number(x, text);
        if (std::string(text, length) != expected && ++differing <= 10)
            ADD_FAILURE() << "%g of " << std::hexfloat << x << " is " << expected << ", written "
                          << std::string(text, length);
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(ScriptTextTest, NothingIsWrittenWithoutScriptFile)
{
    // SetUp has opened a script, so it is closed first; from then on the emitters have no file and
    // report false.
    close_script();
    EXPECT_FALSE(emit_token("x"));
    EXPECT_FALSE(emit_quoted("x", ", "));
    EXPECT_FALSE(emit_number(1, ", "));
    EXPECT_FALSE(emit_pair("k", "v", ", "));
    EXPECT_FALSE(emit_flag("k", true, ", "));
    EXPECT_FALSE(end_line());
}
