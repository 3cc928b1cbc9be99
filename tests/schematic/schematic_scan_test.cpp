// The integer and keyword reads the schematic reader's lines are made of.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "schematic/schematic_scan.h"

namespace {

// What a "%d"-like read of text gives with strtoll: the value and the
// characters taken, or nothing (-1) when it is no int32.
struct int_read {
    // A failed read keeps both defaults, so two failures compare equal, and a successful read must
    // match in value as well as length.
    std::int32_t value = 0;
    long taken = -1;

    bool operator==(const int_read&) const = default;
};

int_read by_strtoll(const char* text)
{
    // strtoll sets errno on overflow but never clears it, so an ERANGE left by one text would make
    // the next one count as a failure.
    errno = 0;
    char* after = nullptr;
    const long long number = std::strtoll(text, &after, 10);
    // The texts need both range checks: 2147483648 fits a long long and fails the int32 limit,
    // while 99999999999999999999999 overflows even that and gives ERANGE.
    if (after == text || errno == ERANGE || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
        return {};
    return {static_cast<std::int32_t>(number), static_cast<long>(after - text)};
}

int_read by_scan_int(const char* text)
{
    const char* p = text;
    std::int32_t value = 77;
    // A failed scan must leave the pointer and the 77 untouched. Otherwise taken becomes -2, which
    // by_strtoll never returns, so the comparison fails.
    if (!scan_int(p, value))
        return p == text && value == 77 ? int_read{} : int_read{value, -2};
    return {value, static_cast<long>(p - text)};
}

}  // namespace

TEST(SchematicScanTest, IntegersReadAsStrtollReadsThem)
{
    for (const char* text :
         {"0", "42", "-42", "+42", "  \t17 rest", "\n\v\f\r9", "007", "-0", "12abc", "0x10", "3.5", "1e3",
          "2147483647", "2147483648", "-2147483648", "-2147483649", "99999999999999999999999", "-", "+", "+-5",
          "- 5", "", " ", "abc", "\x7f" "1", "4294967296", "-9223372036854775808", "00000000002147483647"}) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        EXPECT_EQ(by_scan_int(text), by_strtoll(text));
    }
}

TEST(SchematicScanTest, KeywordsAreWholeWords)
{
    EXPECT_TRUE(word_is("B_TERM 1 t", 0, "B_TERM"));
    EXPECT_TRUE(word_is("  B_TERM", 0, "B_TERM"));
    EXPECT_TRUE(word_is("B_TERM\t1", 0, "B_TERM"));
    EXPECT_TRUE(word_is("x B_WIRES\n", 1, "B_WIRES"));
    // A longer word that begins with the keyword does not match.
    EXPECT_FALSE(word_is("B_TERMS 2", 0, "B_TERM"));
    EXPECT_FALSE(word_is("B_TER", 0, "B_TERM"));
    EXPECT_FALSE(word_is("b_term", 0, "B_TERM"));
    EXPECT_FALSE(word_is("B_TERM", 1, "B_TERM"));
    EXPECT_FALSE(word_is("", 0, "B_TERM"));
}
