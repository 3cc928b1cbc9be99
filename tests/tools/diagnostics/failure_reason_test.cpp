// The reasons the diagnostics give for the library's generic messages, one
// small netlist per case.
#include "diagnostics/failure_reason.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics_fixture.h"

namespace {

// Hands small netlists that must fail to import to the DiagnosticsTest fixture and compares the
// reason the diagnostics give, word for word. Each call of import takes a file name and the text,
// returns a circuit_diagnostics and leaves its outcome in ok_ and message_, so those two are read
// after the call and belong to the latest netlist. One test walks a table of unrelated mistakes.
// The other stays with the value text of a source and also checks the line and column found and
// that no warning is given besides.
struct reason_case {
    // The suffix picks the form of the netlist: a .spi text starts with a title line, so its rows
    // begin with "title", while a .sph text starts with its first element.
    const char* file_name;
    std::string netlist;
    // Compared as a whole, so a change to one word of a reason in the diagnostics needs the same
    // change here.
    std::string reason;
};

// Most rows break a single rule in an otherwise complete circuit, so that no other reason can come
// first. The counts in a reason follow from the netlist. In the row of V1, R1, R2 and R3, four
// elements give a node table of 4 entries; one is kept for the ground, nodes 1, 2 and 3 take the
// rest, and node 4 finds no room. In the 'gnd' row two elements give 2 entries: one for the
// ground, one for node 1, none for 'gnd'. Line numbers in reasons count from 1.
const std::vector<reason_case> k_reason_cases = {
    {"net.sph", "V1 1 0 5\nR1 1 0\n",
     "the line has 3 words; an element line needs at least 4: its name, two nodes and a value"},
    {"net.sph", "V1 1 0 5\nR1 1 2 5\nR2 2 0 5\nG1 1 0 2\n",
     "a controlled source line needs 6 words: its name, two nodes, two control nodes and its gain"},
    {"net.sph", "V1 1 0 5\nR1 1 2 5\nR2 2 3 5\nR3 3 4 5\n",
     "the circuit names more nodes than it has elements: the reader keeps one of the 4 entries of its node "
     "table (one per element) for the ground, so node '4' finds no room"},
    {"net.sph", "V1 1 0 FOO(1 2)\nR1 1 0 5\n",
     "'FOO' (the source text of V1) is no waveform the source reads: it takes a value, DC and a value, or "
     "one "
     "of the waveforms EXP (6 values), PULSE (7), PWL (an even number, at least 4), SFFM (5) and SIN (at "
     "least "
     "5)"},
    {"net.sph", "V1 1 gnd 5\nR1 1 gnd 5\n",
     "node 0 (the ground) is not connected: no element line up to this one names node 0, and the reader keeps "
     "one of the 2 entries of its node table (one per element) for the ground, so node 'gnd' finds no room; "
     "connect the circuit to node 0 ('gnd' is a node like any other: only 0 is the ground)"},
    {"net.sph", "V1 1 0 5\nr1 1 0 5\n", "an element letter counts only in upper case: write R1"},
    {"net.sph", "V1 1 0 5\nX1 1 0 sub\n",
     "subcircuit calls (X lines) are not expanded; the reader takes the element letters B C D G I K L R S V "
     "W"},
    {"net.sph", "V1 1 0 5\nR1 1 0 5\nR1 1 0 6\n", "the element R1 is defined already, in line 2"},
    {"net.sph", "V1 1 0 5\nR 1 0 5\n", "an element name needs its letter and at least one more character"},
    {"net.sph", "V1 1 0 5\nR1 1 0 5\n.PRINT AC PROBE P(t) I(R1)\n",
     "'AC' after .PRINT: only .PRINT TRAN is read, and .PRINT TRAN PROBE makes a probe"},
    {"net.sph", "V1 1 0 5\nR1 1 0 5\n.PRINT TRAN PROBE P(t) X(R1)\n",
     "'X(R1)' must be V(...) for a voltage probe or I(...) for a current probe"},
    {"net.spi", "title\nV1 1 0 5\nR1 1 0 5\n.PRINT TRAN PROBE P(t) V(a)\n",
     "'a' is not a node number: a voltage probe of a .spi file names the number of its node, V(3)"},
    {"net.sph", "V1 1 0 5\nR1 1 0 5\n.TRAN 1u\n",
     "a .TRAN line needs a step and a stop time, .TRAN STEP STOP"},
    {"net.sph", "V1 1 0 5\nR1 1 2 5\nR2 2 0 5\nS1 1 2 NONE POS SM\n.MODEL SM SW(VT=1)\n",
     "in an .sph file an S line whose name's second letter is not S names the element that controls it as "
     "its "
     "fourth word, and no element is named 'NONE'; name the switch SS1 to control it by two nodes"},
    {"net.spi", "title\nI1 1 0 DC 0\nR1 1 2 5\nR2 2 1 5\nR3 1 2 5\n",
     "node 0 (the ground) is touched only by the current sources I1 whose text holds DC 0, which do not "
     "connect it"},
    {"net.sph", "V1 1 0 5\nR1 1 2 5\nB1 2 0 0 BX\n.MODEL BX B(R=0 WIDB=30 WIDC=20 T=360)\n",
     "the model text of BX is refused by the bar B1: R must be greater than 0, WIDB and WIDC at least 0, and "
     "(WIDB + WIDC) / 2 at most T"},
    {"net.sph", "V1 1 0 5\nR1 1 0 5\n.PARAM RX 10k\n", "a .PARAM line needs NAME=VALUE; this one has no '='"},
    {"net.sph", "V1 1 0 5\nR1 1 0 5\n.SUBCKT AMP 1 2\nR9 1 2 5\n",
     "the .SUBCKT block opened in line 3 is never closed: end it with .ENDS"},
    {"net.sph", "V1 1 0 5\nR1 1 0 5\n.ENDS AMP\nR2 1 0 5\n",
     "'.ENDS AMP' in line 3 closes no open .SUBCKT block (a bare .ENDS closes every block)"},
    {"net.sph", "V1 1 0 5\nR1 1 2 5\nR2 2 0 5\nW1 1 2 VNONE SM\n.MODEL SM CSW(IT=1)\n",
     "W1 senses the current of 'VNONE', which no element line defines"},
};

}  // namespace

TEST_F(DiagnosticsTest, GenericMessagesGetTheirReason)
{
    for (const reason_case& c : k_reason_cases) {
        SCOPED_TRACE(c.netlist);
        const circuit_diagnostics d = import(c.file_name, c.netlist);
        // A netlist that imports would make the comparison of reasons meaningless, so the failure
        // is checked first.
        EXPECT_FALSE(ok_);
        // message_ is printed with a mismatch to show which message the reason was derived from.
        EXPECT_EQ(d.reason, c.reason) << message_;
    }
}

// A source word that starts like a number but is no finite decimal number: the
// reason names the word, says why it is no number and what the source makes of
// the text, and the place is the word's column.
TEST_F(DiagnosticsTest, SourceWordsThatAreNoNumbersGetTheirReasonAndPlace)
{
    // Shared tail of the two cases in which the first word of the source text is itself the bad
    // number. Inside a waveform or after DC the reason ends differently, so those rows spell out
    // their whole text.
    const std::string takes =
        "the source takes a value, DC and a value, or one of the waveforms EXP (6 values), PULSE (7), PWL (an "
        "even number, at least 4), SFFM (5) and SIN (at least 5)";
    // In a waveform the bad word also ends the list, so the count given is one less than its
    // position: value 4 of the PWL leaves 3 values, value 7 of the PULSE leaves 6. A scale counts
    // towards the range: 1e306k is 1e309, above the largest double of about 1.8e308. Keywords in
    // lower case are named in upper case.
    const struct {
        const char* source;
        std::string reason;
        // Counted from 1 at the first character of the bad word: in "V1 1 0 SIN(0 1e999", SIN
        // starts at 8, its first value stands at 12 and 1e999 at 14.
        std::int32_t column;
    } cases[] = {
        {"V1 1 0 SIN(0 1e999 50 0 0)",
         "'1e999' (value 2 of the SIN of V1) is no number: it lies beyond the range of a double, so the values "
         "end before it: the SIN of V1 has 1 value; SIN takes at least 5 values",
         14},
        {"I1 1 0 pwl(0 0 1 -inf)",
         "'-inf' (value 4 of the PWL of I1) is no number: an infinity or NaN is no value, so the values end "
         "before it: the PWL of I1 has 3 values; PWL takes an even number of values, at least 4",
         18},
        {"V1 1 0 PULSE(0 1 0 1u 1u 1m 1e306k)",
         "'1e306k' (value 7 of the PULSE of V1) is no number: its scale takes it beyond the range of a double, "
         "so the values end before it: the PULSE of V1 has 6 values; PULSE takes 7 values",
         29},
        {"V1 1 0 DC 0x10", "'0x10' (the DC value of V1) is no number: a hexadecimal form is no decimal number", 11},
        {"V1 1 0 dc -", "'-' (the DC value of V1) is no number: it holds no digits", 11},
        {"V1 1 0 -1e999", "'-1e999' (the value of V1) is no number: it lies beyond the range of a double; " + takes,
         8},
        {"V1 1 0 0x1p3 SIN(0 1 50 0 0)",
         "'0x1p3' (the value of V1) is no number: a hexadecimal form is no decimal number; " + takes, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // The source is put first because a .sph file has no title, which makes its line number 1
        // in each case.
        const circuit_diagnostics d = import("net.sph", std::string(c.source) + "\nR1 1 0 5\n");
        EXPECT_FALSE(ok_);
        EXPECT_EQ(d.reason, c.reason) << message_;
        // An ASSERT, since the next two checks dereference the optional; a missing place ends the
        // test here.
        ASSERT_TRUE(d.location.has_value());
        EXPECT_EQ(d.location->line, 1);
        EXPECT_EQ(d.location->column, c.column);
        // The words the source does not read get no warning of how they read.
        EXPECT_TRUE(d.warnings.empty()) << d.warnings.front().text;
    }
}
