// Element lines of every letter: their checks and messages, the values and
// states they build, the ground rule, and the sph forms with their control
// sources and controllers.
#include <string>
#include <vector>

#include "netlist/element_lines.h"
#include "netlist/netlist_words.h"
#include "netlist_fixture.h"

using names = std::vector<std::string>;
using ElementLinesTest = NetlistTest;

TEST_F(ElementLinesTest, RefusedLines)
{
    // A source and a resistor on node 1 give every tested line room in the
    // node-name table and a ground.
    const std::string base = "title\nV9 1 0 5\nR9 1 0 1\n";
    struct row {
        std::string lines;
        std::string message;
    };
    const std::vector<row> rows = {
        {"R1 1", invalid_data("R1 1")},
        {"R1 1 1 10", invalid_data("R1 1 1 10")},
        {"R1 1 0 0", zero_value("R1 1 0 0")},
        {"R1 1 0 abc", zero_value("R1 1 0 abc")},
        {"C1 1 0 -1u", zero_value("C1 1 0 -1u")},
        {"L1 1 0 0 IC=1", zero_value("L1 1 0 0 IC=1")},
        {"R 1 0 5", device_name("R", "invalid", "R 1 0 5")},
        {"L1 1 0 1m WINDING", device_name("L1", "invalid", "L1 1 0 1m WINDING")},
        {"X1 1 2 sub", device_name("X1", "unsupported", "X1 1 2 sub")},
        {"r1 1 0 5", device_name("r1", "unsupported", "r1 1 0 5")},
        {"E1 1 0 1 0 2", device_name("E1", "unsupported", "E1 1 0 1 0 2")},
        {"R1 1 0 5\nR1 1 0 5", device_name("R1", "redefined", "R1 1 0 5")},
        {"D1 1 0 DMOD -1", zero_value("D1 1 0 DMOD -1")},
        {"G1 1 0 1 0 0", zero_value("G1 1 0 1 0 0")},
        {"G1 1 0 1 0", invalid_data("G1 1 0 1 0")},
        {"S1 1 0 1 0", invalid_data("S1 1 0 1 0")},
        {"W1 1 0 V9", invalid_data("W1 1 0 V9")},
        {"B1 1 0 5", invalid_data("B1 1 0 5")},
        {"V1 1 0 FOO(1)", invalid_data("V1 1 0 FOO(1)")},
        {"I1 1 0 SIN(0 1 50)", invalid_data("I1 1 0 SIN(0 1 50)")},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.lines);
        EXPECT_FALSE(read(base + r.lines + "\n"));
        EXPECT_EQ(error(), r.message);
    }
}

TEST_F(ElementLinesTest, ValuesAndStates)
{
    ASSERT_TRUE(
        read("title\nV1 1 0 5\n"
             "L1 1 0 1m IC=0.5\nLX 1 0 1m WINDING\nC1 1 0 1u IC=2\n"
             "D1 1 0 DMOD\nD2 1 0 DMOD 2\nG1 1 0 1 0 -0.5\n"
             "S1 1 0 1 0 SMOD ON\nS2 1 0 1 0 SMOD ON X\nW1 1 0 V1 WMOD on\n"
             "B1 1 0 30 BMOD\n"
             ".MODEL DMOD D()\n.MODEL SMOD SW()\n.MODEL WMOD CSW()\n.MODEL BMOD B(R=1)\n"))
        << error();
    struct row {
        const char* name;
        double value;
        double initial;
    };
    const row rows[] = {
        {"L1", 1e-3, 0.5}, {"LX", 0, 0},  // marked as a winding, but the host has none of that name
        {"C1", 1e-6, 2},   {"D1", 1, 0},     {"D2", 2, 0},
        {"G1", -0.5, 0},   {"S1", 0.001, 1},  // an initially closed switch presents RON
        {"S2", 1e6, 0},                       // anything after ON leaves it open
        {"W1", 0.001, 1},  {"B1", 30, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const vrn_element* e = element(r.name);
        ASSERT_NE(e, nullptr);
        EXPECT_DOUBLE_EQ(e->value, r.value);
        EXPECT_EQ(e->initial_value, r.initial);
    }
    EXPECT_EQ(element("D2")->model_name, "DMOD");
    EXPECT_EQ(static_cast<vrn_iswitch*>(element("W1"))->control_source, "V1");
    EXPECT_EQ(element("S1")->control_node_pos(), 1);
    EXPECT_EQ(element("S1")->control_node_neg(), 0);
}

TEST_F(ElementLinesTest, GroundRule)
{
    const std::string loop = "title\nR1 1 2 1\nR2 2 1 1\n";
    struct row {
        const char* line;
        bool ground;
    };
    const row rows[] = {
        {"I1 1 0 DC 0", false},
        {"I1 1 0 SIN(0 1 50 0 0)", true},
        {"I1 1 0 5", true},
        {"C1 1 0 1u", true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(read(loop + r.line + "\n"), r.ground) << error();
        if (!r.ground) {
            EXPECT_EQ(error(), "No ground is found. Make sure the ground name is '0'.");
        }
    }
}

TEST_F(ElementLinesTest, NodeNumbersAndTheNodeTable)
{
    // A coupling line takes no entry of the node-name table: with it counted,
    // the two inductors would find no room for node 1.
    ASSERT_TRUE(read("title\nK1 L1 L2 0.5\nL1 1 0 1m\nL2 1 0 1m\n")) << error();
    EXPECT_EQ(circuit_->node_ids, (std::vector<std::int32_t>{0, 1}));

    // A control node gets a number but stays out of the node table.
    ASSERT_TRUE(read("title\nR1 in 0 1\nV1 in 0 1\nG1 in 0 ctl 0 2\n")) << error();
    EXPECT_EQ(element("G1")->control_node_pos(), 2);
    EXPECT_EQ(circuit_->node_ids, (std::vector<std::int32_t>{0, 1}));
}

TEST_F(ElementLinesTest, SphGeneratesControlSources)
{
    ASSERT_TRUE(
        read("R1 1 0 1\nV1 1 0 1\nR2 2 0 1\nR3 3 0 1\n"
             "G1 1 0 2 0 3\nSS1 1 0 2 0 SMOD\nWW1 1 0 3 0 WMOD ON\n"
             "I9 4 5 DC 1\n"
             ".MODEL SMOD SW()\n.MODEL WMOD CSW()\n",
             "sph"))
        << error();
    EXPECT_EQ(element_names(), (names{"IC0", "IC1", "G1", "SS1", "WW1", "R1", "R2", "R3", "V1", "VC2"}));
    EXPECT_EQ(element("IC0")->kind, kind_current_source);
    EXPECT_EQ(element("IC1")->node1, 2);
    EXPECT_EQ(element("VC2")->kind, kind_voltage_source);
    EXPECT_EQ(element("VC2")->node1, 3);
    auto* ww1 = static_cast<vrn_iswitch*>(element("WW1"));
    EXPECT_EQ(ww1->control_source, "VC2");
    EXPECT_EQ(ww1->initial_value, 1);
    // The DC marker line builds nothing but registers its nodes.
    EXPECT_EQ(circuit_->node_ids, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
}

TEST_F(ElementLinesTest, RepeatedNamesAreFoundExactlyWhateverTheirShape)
{
    // The second line of a name already built is refused, whether the name
    // is numbered or not, short or long; names that differ in case, in a
    // leading zero or in length are other names.
    const std::string base = "title\nV9 1 0 5\n";
    const struct {
        const char* first;
        const char* second;
        bool refused;
    } cases[] = {
        {"R1", "R1", true},
        {"R123456789", "R123456789", true},
        {"Rload_long_name", "Rload_long_name", true},
        {"RA", "RA", true},
        {"C0", "C0", true},
        {"RA", "Ra", false},
        {"R1", "R01", false},
        {"R1", "R10", false},
        {"Rload_long_name", "Rload_long_nam", false},
        {"C1", "L1", false},
    };
    for (const auto& c : cases) {
        const std::string second = std::string(c.second) + " 1 0 5";
        const std::string text = base + c.first + " 1 0 5\n" + second + "\n";
        SCOPED_TRACE(text);
        EXPECT_EQ(read(text), !c.refused) << error();
        if (c.refused) {
            EXPECT_EQ(error(), device_name(c.second, "redefined", second));
        }
    }
}

TEST_F(ElementLinesTest, SphGeneratedNamesMeetFileNames)
{
    const std::string rest = "R1 1 0 1\nV1 1 0 1\n";
    EXPECT_FALSE(read(rest + "G1 1 0 1 0 3\nIC0 1 0 1\n", "sph"));
    EXPECT_EQ(error(), device_name("IC0", "redefined", "IC0 1 0 1"));
    // Before the G line the file's IC0 is accepted, and the generated source
    // takes the same name.
    ASSERT_TRUE(read(rest + "IC0 1 0 1\nG1 1 0 1 0 3\n", "sph")) << error();
    EXPECT_EQ(element_names(), (names{"IC0", "IC0", "G1", "R1", "V1"}));
}

TEST_F(ElementLinesTest, SphSwitchTakesItsControllersNodes)
{
    const std::string rest =
        "R1 1 0 1\nR2 2 0 1\nV1 1 0 1\nVP1 5 6 1\nR5 5 0 1\nR6 6 0 1\n.MODEL SMOD SW()\n";
    ASSERT_TRUE(read(
        rest + "S1 1 2 VP1 NEG SMOD\nS2 1 2 PR pos SMOD\nR7 5 6 1\n.PRINT TRAN PROBE PR(a) V(R7)\n", "sph"))
        << error();
    const vrn_element* s1 = element("S1");
    ASSERT_NE(s1, nullptr);
    EXPECT_EQ(s1->control_node_pos(), 4);  // the number of node 6, then that of 5
    EXPECT_EQ(s1->control_node_neg(), 3);
    const vrn_element* s2 = element("S2");  // controlled by a voltage probe
    ASSERT_NE(s2, nullptr);
    EXPECT_EQ(s2->control_node_pos(), 3);
    EXPECT_EQ(s2->control_node_neg(), 4);

    EXPECT_FALSE(read(rest + "S1 1 2 NOSUCH POS SMOD\n", "sph"));
    EXPECT_EQ(error(), device_name("NOSUCH", "undefined", "S1 1 2 NOSUCH POS SMOD"));

    // Until the finishing steps the switch is known by its whole line only.
    EXPECT_FALSE(read(rest + "S1 1 2 VP1 POS SMOD\n.PRINT TRAN PROBE IP(a) I(S1)\n", "sph"));
    EXPECT_EQ(error(), device_name("S1", "undefined", ".PRINT TRAN PROBE IP(a) I(S1)"));
}

TEST_F(ElementLinesTest, BlockBoundsHoldWhenTheFileHasMoreLinesThanCounted)
{
    netlist_read_state state(*circuit_, false);
    state.counts.resistors_and_bars = 1;
    state.counts.voltage_sources = 1;
    state.lay_out_blocks();
    state.layout.make_slots();
    state.lay_out_windings();
    const std::string first = "R1 1 0 5";
    const std::string second = "R2 1 0 5";
    ASSERT_TRUE(build_element_line(state, split_words(first.c_str(), 6), first.c_str(), first.c_str()));
    EXPECT_FALSE(build_element_line(state, split_words(second.c_str(), 6), second.c_str(), second.c_str()));
    EXPECT_EQ(error(), "Error in netlist file.\nThe file changed while it was read, at line: \nR2 1 0 5");
    EXPECT_EQ(element_names(), (names{"R1", "-"}));

    // A coupling the counting pass never saw has no slot either.
    const std::string coupling = "K1 L1 L2 1";
    EXPECT_FALSE(
        build_element_line(state, split_words(coupling.c_str(), 6), coupling.c_str(), coupling.c_str()));
}

TEST(SplitWordsTest, WordsAreCutCountedAndTerminated)
{
    // Short lines, words longer than a word keeps, long runs of blanks between
    // them and more words than asked for: each word as split by hand, cut to
    // 511 characters, terminated, and the words past the count empty.
    const std::string long_word(600, 'w');
    const std::string blanks(900, ' ');
    const struct {
        std::string text;
        int max_words;
        std::vector<std::string> expected;
    } cases[] = {
        {"", 6, {}},
        {" \t\r\n\v\f", 6, {}},
        {"R1 1 0 5", 6, {"R1", "1", "0", "5"}},
        {"\tR1\f1\v0 5\r\n", 3, {"R1", "1", "0"}},
        {"a b c d e f g h", 6, {"a", "b", "c", "d", "e", "f"}},
        {"a b c d e f g h", 9, {"a", "b", "c", "d", "e", "f"}},
        {long_word + " x", 6, {long_word.substr(0, 511), "x"}},
        {"x" + blanks + "y" + blanks + "z" + blanks + "t", 6, {"x", "y", "z", "t"}},
        {long_word + " " + long_word + " " + long_word + " " + long_word + " " + long_word + " " + long_word +
             " " + long_word,
         6, std::vector<std::string>(6, long_word.substr(0, 511))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        const line_words words = split_words(c.text.c_str(), c.max_words);
        ASSERT_EQ(words.count, static_cast<int>(c.expected.size()));
        for (int k = 1; k <= 6; ++k) {
            const std::string expected = k <= words.count ? c.expected[static_cast<std::size_t>(k - 1)] : "";
            EXPECT_EQ(words[k], expected) << k;
            EXPECT_STREQ(words.c_str(k), expected.c_str()) << k;
        }
    }
    EXPECT_EQ(split_words(nullptr, 6).count, 0);
}

TEST_F(ElementLinesTest, WindingOfFindsTheFirstHostWindingInAnyOrder)
{
    // Host windings with a name given twice (in another case); queries in
    // host order, out of it, again from the start, and for names that are no
    // winding or only begin one.
    circuit_->winding_descriptors = {"LA IC=0 0", "LB IC=0 0", "la IC=0 1", "LC IC=0 0", "LCD IC=0 0"};
    const netlist_read_state state(*circuit_, false);
    const struct {
        const char* name;
        std::int32_t winding;
    } queries[] = {{"LA", 0},  {"LB", 1}, {"La", 0}, {"LC", 3},  {"LCD", 4},   {"LA", 0},  {"lb", 1},
                   {"LX", -1}, {"LC", 3}, {"L", -1}, {"LCD", 4}, {"LCDE", -1}, {"RA", -1}, {"lcd", 4}};
    for (const auto& q : queries)
        EXPECT_EQ(state.winding_of(q.name), q.winding) << q.name;
}
