// JSON strings stay valid UTF-8 whatever bytes a circuit holds; numbers read back exactly.
#include "report/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

std::string json_string(std::string_view text)
{
    std::string out;
    append_json_string(out, text);
    return out;
}

std::string json_number(double value)
{
    std::string out;
    append_json_number(out, value);
    return out;
}

struct string_case {
    std::string text;
    const char* expected;
};

}  // namespace

TEST(JsonString, EscapesWhatJsonForbidsAndKeepsUtf8)
{
    const string_case cases[] = {
        {"R1", R"("R1")"},
        {"say \"hi\" \\ there", R"("say \"hi\" \\ there")"},
        {"Error in netlist file.\nInvalid", R"("Error in netlist file.\nInvalid")"},
        {"\t\r\b\f", R"("\t\r\b\f")"},
        {std::string("a\0b", 3), R"("a\u0000b")"},
        {"\x01\x1F\x7F", "\"\\u0001\\u001F\x7F\""},
        {"\xC3\xA9t\xC3\xA9", "\"\xC3\xA9t\xC3\xA9\""},                          // two-byte sequences
        {"\xE2\x82\xAC \xF0\x9F\x94\x8C", "\"\xE2\x82\xAC \xF0\x9F\x94\x8C\""},  // three and four bytes
        {"caf\xE9", R"("caf\u00E9")"},                                           // a Latin-1 byte
        {"\x80", R"("\u0080")"},                                                 // stray continuation byte
        {"\xC0\xAF", R"("\u00C0\u00AF")"},                                       // overlong "/"
        {"\xE0\x80\xAF", R"("\u00E0\u0080\u00AF")"},                             // overlong three-byte form
        {"\xED\xA0\x80", R"("\u00ED\u00A0\u0080")"},                             // a surrogate
        {"\xF4\x90\x80\x80", R"("\u00F4\u0090\u0080\u0080")"},                   // above U+10FFFF
        {"\xF5\x80", R"("\u00F5\u0080")"},
        {"end\xE2\x82", R"("end\u00E2\u0082")"},  // a sequence cut by the end of the text
    };
    for (const string_case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(json_string(c.text), c.expected);
    }
}

TEST(JsonString, EveryByteAnywhereIsTestedForEscape)
{
    // Each byte value at each place of texts that the test reads eight
    // bytes at a time and then one by one, between plain bytes of either
    // side of the tested ranges (a blank, a tilde).
    for (const char filler : {' ', '~'}) {
        for (std::size_t size : {1u, 7u, 8u, 9u, 16u, 19u}) {
            for (std::size_t at = 0; at < size; ++at) {
                for (int byte = 0; byte < 256; ++byte) {
                    std::string text(size, filler);
                    text[at] = static_cast<char>(byte);
                    const bool plain = byte >= 0x20 && byte <= 0x7E && byte != '"' && byte != '\\';
                    ASSERT_EQ(json_string_is_plain(text), plain) << size << " " << at << " " << byte;
                }
            }
        }
    }
    EXPECT_TRUE(json_string_is_plain(""));
}

TEST(JsonNumber, WritesShortestTextThatReadsBack)
{
    const std::pair<double, const char*> exact[] = {
        {0.0, "0.0"},       {-0.0, "-0.0"},
        {27.0, "27.0"},     {1000000.0, "1000000.0"},
        {0.001, "0.001"},   {1e-06, "1e-06"},
        {0.98, "0.98"},     {-0.5, "-0.5"},
        {1e+300, "1e+300"}, {20 * 1e-6, "1.9999999999999998e-05"},  // a scaled value shows as it is stored
    };
    for (const auto& [value, text] : exact) {
        SCOPED_TRACE(text);
        EXPECT_EQ(json_number(value), text);
    }
    const double round_trip[] = {1.0 / 3.0, 325.2691193458119, std::numeric_limits<double>::denorm_min(),
                                 std::numeric_limits<double>::max(), 6.283185307};
    for (const double value : round_trip) {
        SCOPED_TRACE(value);
        EXPECT_EQ(std::strtod(json_number(value).c_str(), nullptr), value);
    }
}

TEST(JsonNumber, NonFiniteValuesAreNull)
{
    EXPECT_EQ(json_number(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(json_number(-std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(json_number(std::nan("")), "null");
}
