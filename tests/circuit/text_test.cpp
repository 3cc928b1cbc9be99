/*
 * Checks the helpers that cut, read and write circuit text: names, words, numbers with scale
 * words, key and value pairs, path parts and physical lines. Numbers are tested in layers, first
 * the bare decimal through scan_decimal, then parse_value and read_value, which also apply the
 * scale word; strtod and snprintf supply the reference results for exact reading and writing.
 * Where a helper writes through its arguments, the tests often put a marker there first, so a
 * failed call that touches it is noticed. The tests share no state, and only the line-reading ones
 * open a scratch file, whose position advances from one read_line call to the next.
 */
#include "circuit/text.h"

#include <gtest/gtest.h>

#include "support/scratch.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

TEST(TextTest, CompareNamesFoldsAsciiOnlyAndComparesUnsigned)
{
    // The expected result is exactly -1, 0 or 1, not just a sign, because the check below is for
    // equality.
    struct row {
        const char* a;
        const char* b;
        int expected;
    };
    // The row "_A" against "A" fixes the direction of folding: '_' (0x5F) lies above 'A' (0x41)
    // but below 'a' (0x61), so only folding to upper case gives 1. The high bytes would sort below
    // 'z' if compared as signed characters, and \xe9 and \xc9 stay different because only ASCII
    // letters fold. A null name equals an empty one.
    const row rows[] = {
        {"lphase", "LPHASE", 0}, {"L1", "L10", -1}, {"L10", "L1", 1},
        {"_A", "A", 1},          {"", "", 0},       {"a", "", 1},
        {"\xe9", "\xc9", 1},     {"\xe9", "z", 1},  {"\x80", "\x7f", 1},
        {nullptr, "", 0},        {"x", nullptr, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.a ? r.a : "(null)") + " vs " + (r.b ? r.b : "(null)"));
        EXPECT_EQ(compare_names(r.a, r.b), r.expected);
    }
}

TEST(TextTest, TokenAtFindsWordsInPlace)
{
    const char* line = "  R1  1 2  5k";
    // Words are counted from 0 and the result points into the line itself; nothing is copied or
    // terminated. Comparing with "5k" works only because that is the last word.
    EXPECT_EQ(token_at(line, 0), line + 2);
    EXPECT_STREQ(token_at(line, 3), "5k");
    EXPECT_EQ(token_at(line, 4), nullptr);
    // A negative index gives back the start of the line, leading blanks included, while an index
    // past the last word gives null.
    EXPECT_EQ(token_at(line, -1), line);
    // The cast gives the null a type, so that the call can choose between read-only and editable
    // text.
    EXPECT_EQ(token_at(static_cast<const char*>(nullptr), 0), nullptr);
    EXPECT_EQ(token_at("  \t\r\n\v\f ", 0), nullptr);
    // Bytes above 127 are ordinary word characters.
    EXPECT_STREQ(token_at("\xa0\xff x", 1), "x");
    // For an editable line the returned pointer is writable, so a caller can change a word where
    // it stands.
    char editable[] = "a b";
    *token_at(editable, 1) = 'c';
    EXPECT_STREQ(editable, "a c");
}

TEST(TextTest, ParseValueScaleWords)
{
    struct row {
        const char* text;
        double expected;
    };
    // A scale prefix counts in either case and the letters after it are ignored: "2.2NF" is 2.2
    // times 1e-9. Longer words go before single letters, so "1meg" is 1e6 while "1MI" is only
    // milli, and "3mil" is 3 times 25.4e-6. The exception is the unit farad, known only as a whole
    // lower-case word: "1farad" is 1, but "1FARAD", "1faradx" and "1F" are femto, 1e-15.
    const row rows[] = {
        {"2.2NF", 2.2e-9}, {"3mil", 7.62e-5}, {"1meg", 1e6},  {"1MI", 1e-3},      {"0.5", 0.5},
        {"47", 47},        {"abc", 0},        {"1e3", 1000},  {"1farad", 1},      {"1FARAD", 1e-15},
        {"1F", 1e-15},     {"5kohm", 5000},   {"10uF", 1e-5}, {"5 k", 5000},      {"1p", 1e-12},
        {"1n", 1e-9},      {"2G", 2e9},       {"3t", 3e12},   {"4V", 4},          {"-2m", -2e-3},
        {"0k", 0},         {"  7  ", 7},      {"", 0},        {"1faradx", 1e-15}, {"1rads", 1},
        {"1MEGA", 1e6},    {"2 \xe9", 2},     {"+.5", 0.5},   {"1radx", 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_DOUBLE_EQ(parse_value(r.text), r.expected);
    }
    // The exact word rad converts radians to degrees, pi times 180/pi being 180; "1rads" and
    // "1radx" above stay 1. The tolerance covers the shortened pi and the rounding.
    EXPECT_NEAR(parse_value("3.14159265358979 rad"), 180.0, 1e-9);
    EXPECT_EQ(parse_value(nullptr), 0.0);
}

// Only finite decimal numbers are numbers: infinities, NaN, hexadecimal forms
// and values beyond the double range read as no number at all, also when the
// scale word takes them there.
TEST(TextTest, NumbersAreFiniteDecimals)
{
    for (const char* text : {"inf", "-INF", "infinity", "nan", "NAN(1)", "0x10", "0X1p3", "-0x1", "1e999",
                             "-1e400", ".", "+", "-e5"}) {
        SCOPED_TRACE(text);
        // The 42 must survive: a refused text leaves the output as it was.
        double value = 42;
        EXPECT_FALSE(scan_decimal(text, value));
        EXPECT_EQ(value, 42);
        EXPECT_EQ(parse_value(text), 0.0);
    }
    struct row {
        const char* text;
        double expected;
        std::size_t length;  // of the number, leading blanks included
    };
    // An exponent without digits is not part of the number, so "1e" and "2e+" end after one
    // character. Too small a value is accepted as 0 ("1e-999"), unlike one too large. "0x" is
    // refused outright rather than read as 0 followed by an x.
    const row rows[] = {
        {"1.5e3x", 1500, 5}, {"1e", 1, 1},     {"2e+", 2, 1}, {" -.5", -0.5, 4}, {"3.", 3, 2},
        {"1e308", 1e308, 5}, {"1e-999", 0, 6}, {"0x", 0, 0},  {"007", 7, 3},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        double value = 42;
        const char* after = nullptr;
        // Length 0 marks a text that must be refused, so there is no value or end position to
        // compare.
        if (r.length == 0) {
            EXPECT_FALSE(scan_decimal(r.text, value, &after));
            continue;
        }
        ASSERT_TRUE(scan_decimal(r.text, value, &after));
        EXPECT_DOUBLE_EQ(value, r.expected);
        EXPECT_EQ(after, r.text + r.length);
    }
    EXPECT_DOUBLE_EQ(parse_value("1e308"), 1e308);
    // Each number fits a double by itself and overflows only when scaled: 1e308 times 1e6 is
    // 1e314, beyond the limit of about 1.8e308.
    for (const char* text : {"1e308meg", "-1e300T", "1e308 rad"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parse_value(text), 0.0);
    }
}

// read_value tells a value from a text parse_value reads as 0 for want of one;
// a number too small for a double is a value, read as 0 like parse_value does.
TEST(TextTest, ReadValueTellsWhetherTheTextIsAValue)
{
    for (const char* text : {"abc", "", "inf", "-inf", "nan", "-nan", "0x10", "0x1p3", "1e999", "-1e999", "-",
                             ".", "+e3", "1e308meg", "-1e300T", "1e308 rad"}) {
        SCOPED_TRACE(text);
        double value = 42;
        EXPECT_FALSE(read_value(text, value));
        EXPECT_EQ(value, 42);
    }
    double untouched = 42;
    EXPECT_FALSE(read_value(nullptr, untouched));
    struct row {
        const char* text;
        double expected;
    };
    // Underflow may come before or during scaling: "-1e-400meg" is already zero when read, while
    // "1e-320f" is a tiny nonzero number that 1e-15 takes to 1e-335, below the smallest double.
    const row rows[] = {{"5k", 5000},   {"2.2NF", 2.2e-9}, {"1e-999", 0}, {"-1e-400meg", 0},
                        {"1e-320f", 0}, {"0 T", 0},        {"1x", 1},     {"1e308", 1e308}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        double value = 42;
        ASSERT_TRUE(read_value(r.text, value));
        EXPECT_DOUBLE_EQ(value, r.expected);
        // Both functions must give the very same value here; they differ only in how they report a
        // text without one.
        EXPECT_EQ(parse_value(r.text), value);
    }
}

TEST(TextTest, DecimalsReadToTheSameBitsAsStrtod)
{
    // Short decimals, the ones at the edges of what needs no more than one
    // rounding (2^53, 10^22, sixteen digits), and ones past those edges: each
    // value has exactly the bits strtod gives, the sign of a zero included.
    const char* texts[] = {
        "0",
        "-0",
        "0.0",
        "-0.000",
        "1",
        "100",
        "0.1",
        "-0.3",
        "4.35",
        "1m",
        "2.5",
        "1e-3",
        "1E22",
        "1e23",
        "3e-22",
        "7e-23",
        "1.7976931348623157e308",
        "12.5e+3",
        "0.000123",
        "123456789012345",
        "1234567890123456",
        "12345678901234567",
        "9007199254740992",
        "9007199254740993",
        "9007199254740995",
        "0.1234567890123456",
        "00000000000000000000000001.5",
        "1.00000000000000000000",
        "5e-324",
        "2.2250738585072014e-308",
        "-123.456e-7",
        "999999999999999.9",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        double value = 42;
        const char* after = nullptr;
        ASSERT_TRUE(scan_decimal(text, value, &after));
        char* end = nullptr;
        const double expected = std::strtod(text, &end);
        // Bytes are compared because == would take -0.0 for 0.0. An example of the rounding at
        // stake: 9007199254740993 lies halfway between two doubles and goes to the even one,
        // 9007199254740992.
        EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << value << " " << expected;
        EXPECT_EQ(after, end);
    }
}

TEST(TextTest, ValuesAreWrittenAsPercentG16Writes)
{
    // Zeros of both signs, integers, fractions, both ends of the double range,
    // values at the switch between fixed and exponent forms, infinities, NaN
    // and a spread of pseudo-random bit patterns: the same text as snprintf.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1,
                                  -1,
                                  0.1,
                                  1.5,
                                  100,
                                  1e15,
                                  1e16,
                                  1e17,
                                  1234567890123456.0,
                                  12345678901234567.0,
                                  1e-4,
                                  1e-5,
                                  0.00012345,
                                  1.0 / 3,
                                  2.0 / 3,
                                  1e308,
                                  -1.7976931348623157e308,
                                  5e-324,
                                  2.2250738585072014e-308,
                                  1e-300,
                                  9999999999999999.0,
                                  99999999999999990.0,
                                  0.5e-4,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    // A xorshift generator with a fixed start gives the same 2000 patterns on every run. The start
    // must not be zero, since shifts and exclusive-ors would keep it zero forever.
    std::uint64_t bits = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 2000; ++i) {
        bits ^= bits << 13;
        bits ^= bits >> 7;
        bits ^= bits << 17;
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
    }
    for (const double value : values) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.16G", value);
        // The leading x shows that the number is appended and the text already there is kept.
        std::string written = "x";
        append_g16(written, value);
        ASSERT_EQ(written, std::string("x") + expected) << expected;
    }
    // The smallest 32-bit integer has no positive counterpart, so its digits cannot be had by
    // simply negating it. It is written as a difference because 2147483648 does not fit an int.
    for (const std::int32_t value : {0, 7, -7, 2147483647, -2147483647 - 1}) {
        std::string written;
        append_int(written, value);
        EXPECT_EQ(written, std::to_string(value));
    }
}

TEST(TextTest, SplitAtCutsAtFirstCloseParenthesis)
{
    char name[512] = "untouched";
    char rest[512] = "";
    EXPECT_TRUE(split_at("IND(L=2 TC1=0.1)", name, rest, '('));
    EXPECT_STREQ(name, "IND");
    EXPECT_STREQ(rest, "L=2 TC1=0.1");

    EXPECT_TRUE(split_at("V(3)", name, rest, '('));
    EXPECT_STREQ(name, "V");
    EXPECT_STREQ(rest, "3");

    // Only the first word before the separator becomes the name; the x is dropped.
    EXPECT_TRUE(split_at("  TC1 x=0.1", name, rest, '='));
    EXPECT_STREQ(name, "TC1");
    EXPECT_STREQ(rest, "0.1");

    // Nothing stands before the separator, so the call fails and leaves name alone, yet rest still
    // receives the text after it.
    std::strcpy(name, "untouched");
    EXPECT_FALSE(split_at("=5", name, rest, '='));
    EXPECT_STREQ(rest, "5");
    EXPECT_STREQ(name, "untouched");

    // The close parenthesis comes before the '=', so no separator is found in what is left, and
    // the text before the cut goes to rest.
    EXPECT_FALSE(split_at("X)=1", name, rest, '='));
    EXPECT_STREQ(rest, "X");
    EXPECT_STREQ(name, "untouched");

    std::strcpy(rest, "kept");
    EXPECT_FALSE(split_at(nullptr, name, rest, '='));
    EXPECT_STREQ(rest, "kept");
}

TEST(TextTest, SplitAtKeepsOverlongTextsInsideTheBuffers)
{
    const std::string long_text = std::string(600, 'a') + "=" + std::string(600, 'b');
    char name[512];
    char rest[512];
    // Both sides are longer than a buffer holds. The call reports failure and rest ends up full:
    // 511 characters and the terminator.
    EXPECT_FALSE(split_at(long_text.c_str(), name, rest, '='));
    EXPECT_EQ(std::strlen(rest), 511u);
}

TEST(TextTest, ParseKeyValue)
{
    char key[512] = "";
    double value = -1;
    // The value goes through the scale words: 10m is 10 times 1e-3, or 0.01.
    EXPECT_TRUE(parse_key_value("TC1=10m", key, value));
    EXPECT_STREQ(key, "TC1");
    EXPECT_DOUBLE_EQ(value, 0.01);

    value = -1;
    EXPECT_FALSE(parse_key_value("TC1", key, value));
    EXPECT_FALSE(parse_key_value("=3", key, value));
    // Neither a missing '=' nor a missing key may change value.
    EXPECT_EQ(value, -1);
}

TEST(TextTest, ReplaceFirstAndEndOf)
{
    char text[] = ".PARAM a=b=c";
    EXPECT_EQ(replace_first(text, '=', ' '), text + 8);
    EXPECT_STREQ(text, ".PARAM a b=c");
    EXPECT_EQ(replace_first(text, '(', ' '), nullptr);
    // Writing a NUL shortens the text: the second '=' is at offset 10, so the text now ends after
    // "b".
    EXPECT_EQ(replace_first(text, '=', '\0'), text + 10);
    EXPECT_STREQ(text, ".PARAM a b");
    // The terminator is not searched for, unlike with strchr; overwriting it would remove the end
    // of the text.
    EXPECT_EQ(replace_first(text, '\0', 'x'), nullptr);
    EXPECT_EQ(end_of(text), text + std::strlen(text));
    EXPECT_EQ(end_of(nullptr), nullptr);
}

TEST(TextTest, PathParts)
{
    // Slash, backslash and colon all separate path parts, and the file part starts after the last
    // of them.
    const char* path = "C:\\dir/sub:x\\motor.spi";
    EXPECT_STREQ(path_file_part(path), "motor.spi");
    EXPECT_STREQ(path_file_part("motor.spi"), "motor.spi");
    EXPECT_STREQ(path_file_part("dir/"), "");
    EXPECT_EQ(path_extension("name"), nullptr);
    const char* abc = "a.b.c";
    // The result points at the last dot itself, not past it. A dot before a separator belongs to a
    // folder and does not count.
    EXPECT_EQ(path_extension(abc), abc + 3);
    EXPECT_EQ(path_extension("dir.x/name"), nullptr);
    EXPECT_EQ(path_extension("dir.x\\name"), nullptr);
    EXPECT_EQ(path_extension("c.d:name"), nullptr);
}

TEST(TextTest, IsNumberStartAndUpperCase)
{
    // Only the first character is judged: a sign or a dot passes here although scan_decimal
    // refuses "+" and "." alone.
    for (const char c : std::string("0123456789+-."))
        EXPECT_TRUE(is_number_start(c)) << c;
    for (const char c : std::string("aE e/\xb0"))
        EXPECT_FALSE(is_number_start(c)) << c;
    // The '{' comes right after 'z' in ASCII and so checks the upper end of the folded range.
    char text[] = "abz_\xe9\xff{";
    upper_case(text);
    EXPECT_STREQ(text, "ABZ_\xe9\xff{");
}

TEST(TextTest, ReadLineSkipsBlankLinesAndStripsTrailingControls)
{
    // Stripping from the end stops at the first printable character, a space included, so "abc
    // \t\r" keeps its space. The line of \x01\x02 is left empty and is skipped; leading blanks
    // stay.
    const scratch_file f("text", " \t \r\n\nabc \t\r\n\x01\x02\n  x\x7f\x80\n");
    char buffer[512];
    ASSERT_NE(read_line(f.get(), buffer), nullptr);
    EXPECT_STREQ(buffer, "abc ");
    ASSERT_NE(read_line(f.get(), buffer), nullptr);
    EXPECT_STREQ(buffer, "  x");
    EXPECT_EQ(read_line(f.get(), buffer), nullptr);
}

TEST(TextTest, ReadLineSplitsLongLinesIntoPieces)
{
    // 511 characters and the terminator exactly fill the 512-byte buffer, so "bc" has to come as a
    // second piece.
    const std::string first(511, 'a');
    const scratch_file f("text", first + "bc\n" + std::string(511, 'd') + "\nlast");
    char buffer[512];
    ASSERT_NE(read_line(f.get(), buffer), nullptr);
    EXPECT_EQ(std::string(buffer), first);
    ASSERT_NE(read_line(f.get(), buffer), nullptr);
    EXPECT_STREQ(buffer, "bc");
    ASSERT_NE(read_line(f.get(), buffer), nullptr);
    EXPECT_EQ(std::string(buffer), std::string(511, 'd'));
    // The line feed after a full piece is a line of its own, with no word.
    ASSERT_NE(read_line(f.get(), buffer), nullptr);
    EXPECT_STREQ(buffer, "last");
    EXPECT_EQ(read_line(f.get(), buffer), nullptr);
}

TEST(TextTest, ReadLineStopsAtNulInsideALine)
{
    // The explicit length keeps the NULs inside the string. The bytes up to the last line feed are
    // 14; the fifteenth is the literal's own terminator, so a lone NUL follows the last line and
    // must not give another one.
    const scratch_file f("text", std::string("ab\0cd\n\0only\nz\n", 15));
    char buffer[512];
    ASSERT_NE(read_line(f.get(), buffer), nullptr);
    EXPECT_STREQ(buffer, "ab");
    // A line starting with NUL holds no word as a text.
    ASSERT_NE(read_line(f.get(), buffer), nullptr);
    EXPECT_STREQ(buffer, "z");
    EXPECT_EQ(read_line(f.get(), buffer), nullptr);
}
