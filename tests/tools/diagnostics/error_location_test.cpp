// The physical line where the line a reader message quotes starts.
#include "diagnostics/error_location.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "diagnostics_fixture.h"

namespace {

// Checks that a failed import is traced back to the line of the user's file where the trouble
// starts. A table gives each broken file its expected line number and text, and one test imports
// them in turn through the fixture. A second test needs no import: it passes failure codes and
// literal messages to the function that extracts the quoted line.
struct location_case {
    const char* what;
    // The extension picks the reader and the counting: a .spi file has a title line, a .sph file
    // has none, and a .ckt file is a schematic.
    const char* file_name;
    std::string netlist;
    std::int32_t line;  // 0: no location
    std::string text;
};

// Must stay above the table, which copies it during initialisation; objects at namespace scope in
// one file are built in order of definition.
const std::string k_long_value(480, '7');

const std::vector<location_case> k_location_cases = {
    {"continued line, where it starts", "net.sph", "* a comment\nV1 1 0 5\nR1 1\n\n+ 1 10\nR2 1 0 5\n", 3,
     "R1 1 1 10"},
    {"after the spi title and the comments before it", "net.spi",
     "* a comment\n*\nTitle\nV1 1 0 5\nR1 1 0 5\nX1 1 0 sub\n", 6, "X1 1 0 sub"},
    {"the repeated one of two equal lines", "net.sph", "V1 1 0 5\nR1 1 0 5\nR1 1 0 5\n", 3, "R1 1 0 5"},
    {"a statement quoted after its expressions were replaced", "net.sph",
     ".PARAM P=2\nV1 1 0 5\nR1 1 0 5\n.TRAN 'P'\n", 4, ".TRAN 'P'"},
    {"an expression that does not evaluate", "net.sph", "V1 1 0 5\nR1 1 0 '1/0'\n", 2, "R1 1 0 '1/0'"},
    {"a .PARAM without its equals sign", "net.sph", "V1 1 0 5\n.PARAM X 5\nR1 1 0 5\n", 2, ".PARAM X 5"},
    {"a line the message cuts", "net.sph", "V1 1 0 5\nR1 1 1 " + k_long_value + "\n", 2,
     "R1 1 1 " + k_long_value},
    {"a line longer than 511 characters with its continuations", "net.sph",
     "V1 1 0 5\nR1 1 0 5\n+ " + std::string(300, '0') + "\n+ " + std::string(300, '0') + "\n", 2,
     "R1 1 0 5 " + std::string(300, '0') + " " + std::string(201, '0')},
    {"a current switch quoted as written back", "net.sph", "V1 1 0 5\nR1 1 2 5\nW1 2 0 VNONE RELAY\n", 3,
     "W1 2 0 VNONE RELAY"},
    {"a schematic device line, counted as the file has it", "drawing.ckt",
     "B_TASKS\nE_TASKS\nB_TERM 1 t Node 1 p 0 0\nB_TERM 2 t Node 0 p 0 40\nE_TERMS\n"
     "B_DEVICE VSource 1 V1 0 Terms 1 2\r\n\nB_DEVICE Resistor 2 R1 0 Terms 1 2\n"
     "B_DEVICE Vswitch 3 S1 0  \r\nB_TERMS 2 1 2\nTRM1 plus 1 77\nTRM2 minus 2 2\nE_DEVICE\n"
     "E_DEVCS\nE_DATA\n",
     9, "B_DEVICE Vswitch 3 S1 0  "},
    {"a schematic message that quotes no line", "drawing.ckt",
     "B_TASKS\nE_TASKS\nB_TERM 1 t Node 1 p 0 0\nE_TERMS\nB_DEVICE Transformer 1 T1 0 Terms 1 1\n"
     "E_DEVCS\nE_DATA\n",
     0, ""},
    {"a topology message quotes no line", "net.sph", "V1 1 0 5\nR1 1 0 5\nR2 1 2 5\n", 0, ""},
    // A model message quotes no line; it points at the model's line, or at
    // the element's when no line defines the model.
    {"a missing model points at its element", "net.sph", "V1 1 0 5\nR1 1 0 5\nD1 1 0 DX\n", 3, "D1 1 0 DX"},
    {"a refused model points at its line", "net.sph", "V1 1 0 5\nR1 1 0 5\nD1 1 0 DX\n.MODEL DX Q(IS=1)\n", 4,
     ".MODEL DX Q(IS=1)"},
};

}  // namespace

TEST_F(DiagnosticsTest, LocationIsThePhysicalLineWhereTheQuotedLineStarts)
{
    for (const location_case& c : k_location_cases) {
        SCOPED_TRACE(c.what);
        const circuit_diagnostics d = import(c.file_name, c.netlist);
        EXPECT_FALSE(ok_);
        if (c.line == 0) {
            EXPECT_FALSE(d.location) << message_;
            // There is no location to look into, so the checks below must be skipped.
            continue;
        }
        // Stops the test before an empty location is dereferenced, which also leaves the later
        // cases unrun.
        ASSERT_TRUE(d.location) << message_;
        EXPECT_EQ(d.location->line, c.line) << message_;
        EXPECT_EQ(d.location->text, c.text);
    }
}

// The failure code decides whether a message quotes a line at all, so a file name containing "in
// line: " yields nothing. The quote may follow on the same line or after a line break, and it runs
// to the end of the message even when it holds those words itself.
TEST(QuotedLine, OnlyTheReaderMessagesQuoteALine)
{
    EXPECT_EQ(quoted_line(failure_code::value_not_positive,
                          "Error in netlist file.\nZero or negative value found in line: \nR1 1 0 0"),
              "R1 1 0 0");
    EXPECT_EQ(quoted_line(failure_code::parameter_line_invalid,
                          "Invalid .EXPRESSION format in line: .EXPRESSION E"),
              ".EXPRESSION E");
    EXPECT_EQ(quoted_line(
                  failure_code::file_changed_while_read,
                  "Error in netlist file.\nThe file changed while it was read, at line: \nR1 1 0 in line: 5"),
              "R1 1 0 in line: 5");
    // A path may hold any text.
    EXPECT_FALSE(quoted_line(failure_code::netlist_file_unopened,
                             "Project may be corrupt. Unable to\nopen netlist file\n'a in line: b.spi'."));
}
