// The name table: names numbered in the order they come, found exactly or
// ignoring ASCII case, across growth, and as a plain set of strings answers.
#include "circuit/name_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

TEST(NameTable, FindsEveryNameExactlyAcrossGrowth)
{
    // Without a reserve the table grows many times; every name stays found
    // under its number, names differing only in case or length are not, and
    // a name interned twice is kept once.
    name_table table(false);
    EXPECT_EQ(table.index_of("R1"), -1);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(table.intern("R" + std::to_string(i)), i);
    EXPECT_EQ(table.intern("R7"), 7);
    EXPECT_EQ(table.intern(""), 5000);
    EXPECT_EQ(table.size(), 5001);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(table.index_of("R" + std::to_string(i)), i);
        ASSERT_EQ(table.name(i), "R" + std::to_string(i));
    }
    EXPECT_EQ(table.index_of(""), 5000);
    for (const char* absent : {"r1", "R5000", "R", "R01", "R1 "})
        EXPECT_EQ(table.index_of(absent), -1) << absent;
}

TEST(NameTable, IgnoringCaseFindsEverySpellingAndKeepsTheFirst)
{
    // ASCII letters only are folded: other bytes, the high ones included,
    // must match exactly, and a name is kept as it was first written.
    name_table table(true);
    EXPECT_EQ(table.intern("Coil_a1"), 0);
    EXPECT_EQ(table.intern("n\xE9"), 1);
    const struct {
        const char* name;
        std::int32_t index;
    } cases[] = {
        {"Coil_a1", 0}, {"COIL_A1", 0}, {"coil_a1", 0}, {"Coil_a1 ", -1}, {"Coil-a1", -1},
        {"n\xE9", 1},   {"N\xE9", 1},   {"n\xC9", -1},  {"", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(table.index_of(c.name), c.index);
        if (c.index >= 0) {
            EXPECT_TRUE(table.is(c.index, c.name));
        }
    }
    EXPECT_EQ(table.intern("COIL_A1"), 0);
    EXPECT_EQ(table.name(0), "Coil_a1");
    EXPECT_FALSE(table.is(1, "Coil_a1"));
}

TEST(NameTable, AgreesWithAPlainMapForManyKindsOfNames)
{
    // Names of many prefixes, plain numbers, leading zeros, names that differ
    // only in case, bare numbers and names without digits, looked for and
    // added in a random walk, half of them through find and add and half
    // through intern: after every step the table answers as an ordinary map
    // from names to the order they came in.
    name_table table(false);
    table.reserve(100);
    std::map<std::string, std::int32_t> expected;
    std::vector<std::string> names;
    const char* prefixes[] = {"R",  "r",   "L",       "C",        "V",           "IC",         "VC", "",
                              "X_", "A",   "B",       "D",        "E",           "F",          "G",  "H",
                              "K",  "M",   "N",       "P",        "Q",           "S",          "T",  "W",
                              "Rx", "R1x", "Seven77", "Eight888", "LongPrefix_", "LongPrefiX_"};
    for (const char* prefix : prefixes)
        for (const char* number : {"0", "1", "7", "00", "01", "999", "1000", "123456789", "1234567890", ""})
            names.push_back(std::string(prefix) + number);
    std::uint32_t state = 12345;
    for (int step = 0; step < 4000; ++step) {
        state = state * 1103515245u + 12345u;
        const std::string& name = names[(state >> 8) % names.size()];
        const auto known = expected.find(name);
        const std::int32_t number = known != expected.end() ? known->second : -1;
        const name_table::lookup found = table.find(name);
        ASSERT_EQ(found.index, number) << name;
        if (number < 0) {
            const std::int32_t added = (step & 1) != 0 ? table.add(name, found) : table.intern(name);
            ASSERT_EQ(added, static_cast<std::int32_t>(expected.size())) << name;
            expected.emplace(name, added);
        }
        ASSERT_EQ(table.intern(name), expected.at(name)) << name;
    }
    ASSERT_EQ(table.size(), static_cast<std::int32_t>(expected.size()));
    for (const auto& [name, number] : expected)
        EXPECT_EQ(table.name(number), name);
}

TEST(NameTable, UnfoundNamesAreNumberedButNeverFound)
{
    // Numbered among the others, kept as written, and absent from every
    // search: interning the same text gives it a number of its own.
    name_table table(true);
    EXPECT_EQ(table.intern("a"), 0);
    EXPECT_EQ(table.append_unfound("12"), 1);
    EXPECT_EQ(table.intern("b"), 2);
    EXPECT_EQ(table.name(1), "12");
    EXPECT_EQ(table.index_of("12"), -1);
    EXPECT_EQ(table.intern("12"), 3);
    EXPECT_EQ(table.index_of("B"), 2);
}
