// Lines that are read as written but probably not as meant: one small file per
// case, a file of look-alikes that are meant as read, and the bundled examples.
#include "diagnostics/netlist_warnings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "diagnostics_fixture.h"

namespace {

using placed_code = std::pair<std::int32_t, std::string>;

// Reduces the diagnostics to pairs of line and code, in the order the warnings were given. The
// wording is left out, so a text can be improved without touching the tables; no warnings give an
// empty list.
std::vector<placed_code> codes_of(const circuit_diagnostics& d)
{
    std::vector<placed_code> codes;
    for (const netlist_warning& w : d.warnings)
        codes.emplace_back(w.line, w.code);
    return codes;
}

// One netlist and the complete list of warnings it must give, in order.
struct warning_case {
    const char* file_name;
    std::string netlist;
    std::vector<placed_code> expected;
};

// Each row holds one doubtful line among plain ones and expects a single warning. Several have a
// counterpart without a warning in LinesMeantAsReadGetNoWarning, so a changed rule has to satisfy
// both: 5m alone is doubtful but DC 5m is not, 1F is but 1farad is not, "5 k" is but "5 OHM" is
// not. PWL(0 0 1m 5) ends at 1m, long before the stop time of 10m, while the counterpart runs to
// 20m. The PULSE with period 20 is doubtful until TYPE=POS stands behind it.
const std::vector<warning_case> k_warning_cases = {
    {"net.spi", "* A divider\nV1 1 0 10\nR1 1 0 5\nR2 1 0 5\n", {{2, "title-is-element"}}},
    {"net.spi", "V1 1 0 10\nR1 1 0 5\nR2 1 0 5\n", {{1, "title-is-element"}}},
    {"net.sph", "V1 1 0 5\nR1 1 0\n  + 10\n", {{3, "indented-continuation"}}},
    {"net.sph", "V1 1 0 5\n  * the load\nR1 1 0 5\n", {{2, "indented-comment"}}},
    {"net.sph", "V1 1 0 5\nR1 1 0 5 ; the load\n", {{2, "inline-comment"}}},
    {"net.sph", "V1 1 0 5\nR1 1 0 5\nR2 1 0 1M\n", {{3, "milli-not-mega"}}},
    {"net.sph", "V1 1 0 SIN(0 1 2M 0 0)\nR1 1 0 5\n", {{1, "milli-not-mega"}}},
    {"net.sph", "V1 1 0 5\nR1 1 0 5\nS1 1 0 1 0 SX\n.MODEL SX SW(VT=1 ROFF=10M)\n", {{4, "milli-not-mega"}}},
    {"net.sph", "V1 1 0 5\nR1 1 0 5\nC1 1 0 1F\n", {{3, "femto-farad"}}},
    {"net.sph", "V1 1 0 5\nR1 1 0 5\nC1 1 0 2Farad\n", {{3, "femto-farad"}}},
    // Short values that look plain from afar: a DC source's value, a sign,
    // digits followed by a letter that is no scale.
    {"net.sph", "V1 1 0 DC 1F\nR1 1 0 5\n", {{1, "femto-farad"}}},
    {"net.sph", "V1 1 0 DC 2e\nR1 1 0 5\n", {{1, "unknown-suffix"}}},
    {"net.sph", "V1 1 0 5\nR1 1 0 2x\n", {{2, "unknown-suffix"}}},
    // Digits after the scale of a number no integer holds: the number is not
    // taken for a whole one (a conversion that would be undefined).
    {"net.sph", "V1 1 0 5\nR1 1 0 1e300k5\n", {{2, "unknown-suffix"}}},
    {"net.sph", "V1 1 0 5\nR1 1 0 5\nR2 1 0 +3M\n", {{3, "milli-not-mega"}}},
    {"net.sph", "V1 1 0 5\nR1 1 0 5 k\n", {{2, "separate-suffix"}}},
    {"net.sph", "V1 1 0 PULSE(0 5 0 1 u 1u 1m 2m)\nR1 1 0 5\n", {{1, "separate-suffix"}}},
    {"net.sph", "V1 1 0 5m\nR1 1 0 5\n", {{1, "source-value-suffix"}}},
    {"net.sph", "V1 1 0 5\nR1 1 0 5\n.TRAN 1u abc\n", {{3, "non-numeric-value"}}},
    {"net.sph", "V1 1 0 5\nR1 1 0 5\nL1 1 2 1m\nL2 2 0 1m\nK1 L1 L2 high\n", {{5, "non-numeric-value"}}},
    {"net.sph", "V1 1 0 5\nR1 1 0 5\nD1 1 0 DX\n.MODEL DX D(IS = 1e-12)\n", {{4, "blanks-around-equals"}}},
    {"net.sph", "V1 1 0 5\nR1 1 0 5\n.OPTIONS TEMP =50\n", {{3, "blanks-around-equals"}}},
    {"net.sph", "V1 1 0 5\nR1 1 2 5\nL1 2 0 1m IC= 0.5\n", {{3, "blanks-around-equals"}}},
    {"net.sph", "V1 1 0 5\nR1 1 0 5\n.OPTIONS temp=50 TNOM=20\n", {{3, "lower-case-option"}}},
    {"net.sph", "V1 1 0 SIN(0 1 50 0 0) type=pos\nR1 1 0 5\n", {{1, "lower-case-keyword"}}},
    {"net.sph", "V1 1 0 5\nR1 1 2 5\nL1 2 0 1m ic=0.5\n", {{3, "lower-case-keyword"}}},
    {"net.sph", "V1 1 0 PWL(0 0 1m 5)\nR1 1 0 5\n.TRAN 1u 10m\n", {{1, "pwl-repeats"}}},
    {"net.sph", "V1 1 0 PULSE(0 1 0 1 1 8 20)\nR1 1 0 5\n", {{1, "position-by-period"}}},
};

}  // namespace

TEST_F(DiagnosticsTest, EachDoubtfulLineGetsItsWarning)
{
    // ok_ is not checked here: the rows state what is warned about, not whether the circuit
    // imports.
    for (const warning_case& c : k_warning_cases) {
        SCOPED_TRACE(c.netlist);
        const circuit_diagnostics d = import(c.file_name, c.netlist);
        // Compares the whole list, so a second warning on the same line fails the row as much as a
        // missing one.
        EXPECT_EQ(codes_of(d), c.expected);
        for (const netlist_warning& w : d.warnings)
            EXPECT_FALSE(w.text.empty());
    }
}

TEST_F(DiagnosticsTest, DigitsAfterAScaleGetTheNumberTheAuthorMeant)
{
    // The suggestion spells the number out: "1e+06.5k" would read as 1e6.
    for (const auto& [value, meant] : {std::pair{"4k7", "write 4.7k"}, std::pair{"1000000k5", "write 1000000.5k"},
                                       std::pair{"25000000G2", "write 25000000.2G"}}) {
        SCOPED_TRACE(value);
        const circuit_diagnostics d = import("net.sph", std::string("V1 1 0 5\nR1 1 0 ") + value + "\n");
        // Must hold before warnings[0] is read.
        ASSERT_EQ(d.warnings.size(), 1u);
        EXPECT_EQ(d.warnings[0].code, "unknown-suffix");
        // Searches for the suggestion only, so the words around it are free to change.
        EXPECT_NE(d.warnings[0].text.find(meant), std::string::npos) << d.warnings[0].text;
    }
}

TEST_F(DiagnosticsTest, LinesMeantAsReadGetNoWarning)
{
    // Each line comes close to a rule without breaking it. The title starts with D, an element
    // letter, but does not read as an element line. 1meg and 1mohm are plain where 1M is not,
    // 2.2kOhm has a unit behind its scale, and 12345678901234567 is a long number without any
    // suffix. A new warning that fires on one of these is too eager.
    const circuit_diagnostics d = import("net.spi",
                                         "* Look-alikes of the warned cases, all meant as read\n"
                                         "DC supply with a divider\n"
                                         "VS 1 0 DC 5m\n"
                                         "V2 2 0 PWL(0 0 1m 5 20m 5)\n"
                                         "V3 3 0 PULSE(0 1 0 1 1 8 20) TYPE=POS\n"
                                         "V4 4 0 SIN(0 1 50 0 0)\n"
                                         "R1 1 0 1meg\n"
                                         "R2 2 0 5k\n"
                                         "R3 3 0 5 OHM\n"
                                         "R4 4 0 1mohm\n"
                                         "C1 1 0 1farad\n"
                                         "C2 2 0 10uF\n"
                                         "L1 1 2 1m IC=0.5\n"
                                         "L2 2 3 1mH\n"
                                         "K1 L1 L2 0.5\n"
                                         "R5 4 0 2.2kOhm\n"
                                         "R6 4 0 1e3\n"
                                         "R7 4 0 +4k\n"
                                         "R8 4 0 12345678901234567\n"
                                         "V5 5 0 DC -2\n"
                                         "R9 5 0 1\n"
                                         "D1 3 0 DX 2\n"
                                         ".MODEL DX D(IS=1e-12 RS=0.1)\n"
                                         ".OPTIONS TEMP=50 TNOM=20\n"
                                         ".TRAN 1u 10m\n"
                                         ".END\n");
    // Unlike the table above, this netlist must also import, so that the lines are known to be
    // read as meant.
    EXPECT_TRUE(ok_) << message_;
    // The text behind << is evaluated only when the check fails, so warnings[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(d.warnings.empty()) << d.warnings[0].code << ": " << d.warnings[0].text;
}

TEST_F(DiagnosticsTest, BundledExamplesImportWithoutWarnings)
{
    // Each file is listed with the windings to declare for it; the last two examples need none.
    const std::vector<std::pair<std::string, std::vector<test_winding>>> examples = {
        {"three_phase_motor.sph", {{"PhaseA"}, {"PhaseB"}, {"PhaseC"}}},
        {"dc_machine.spi", {{"Coil1"}, {"Coil2"}, {"Coil3"}, {"Coil4"}}},
        {"rectifier.spi", {}},
        {"coupled_inductors.spi", {}},
    };
    for (const auto& [file, windings] : examples) {
        SCOPED_TRACE(file);
        // The windings are declared before the import of the circuit that goes with them; keep
        // this order when adding an example.
        declare(host_windings(windings));
        const std::string example = std::string(VRN_SOURCE_DIR) + "/examples/" + file;
        // diagnose works on g_circuit, which the import fills, so a failed import must end the
        // test before that call.
        ASSERT_TRUE(import_path(example)) << error_;
        const circuit_diagnostics d = diagnose(g_circuit, example, "");
        for (const netlist_warning& w : d.warnings)
            ADD_FAILURE() << w.line << ": " << w.code << ": " << w.text;
    }
}

// The limit is 511 characters, so each pair of cases stands on either side of it.
TEST_F(DiagnosticsTest, LongLinesAreFoundWhereverTheyStandInTheFile)
{
    // A comment line of 511 or 512 characters after short lines that move it
    // across the file's bytes; the import skips a comment of any length.
    struct long_case {
        std::size_t lines_before;  // short lines before the comment
        std::string comment;
        bool at_end;  // the comment is the file's last line, without a line end
        bool long_line;
    };
    const std::string x511 = "*" + std::string(510, 'x');
    // With 0, 1, 27 and 60 lines before it the comment starts at byte 18, 27, 280 and 610 of the
    // file. In the last two rows the carriage return is not counted: 511 characters and a return
    // pass, 513 and a return do not.
    const std::vector<long_case> cases = {
        {0, x511, false, false},
        {0, x511 + "x", false, true},
        {1, x511, false, false},
        {1, x511 + "x", false, true},
        {27, x511, true, false},
        {27, x511 + "x", true, true},
        {60, x511 + "x", false, true},
        // Trailing characters outside printable ASCII do not count.
        {3, x511 + "\r", false, false},
        {3, x511 + "xx\r", false, true},
    };
    for (const long_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines_before) + " lines, " + std::to_string(c.comment.size()));
        // Two elements come first in each file, which puts the comment on line lines_before + 3.
        std::string text = "V1 1 0 5\nR1 1 0 5\n";
        // Names start at R2 because R1 is taken and a repeated name is refused. With at most 60
        // lines they end at R61, so the R999 added below cannot collide.
        for (std::size_t i = 0; i < c.lines_before; ++i)
            text += "R" + std::to_string(i + 2) + " 1 0 5\n";
        text += c.comment;
        // Without this part the file ends in the comment itself, so the end of the text has to
        // close the line.
        if (!c.at_end)
            text += "\nR999 1 0 5\n";
        const circuit_diagnostics d = import("net.sph", text);
        ASSERT_TRUE(ok_) << message_;
        const std::vector<placed_code> expected =
            c.long_line
                ? std::vector<placed_code>{{static_cast<std::int32_t>(c.lines_before) + 3, "long-line"}}
                : std::vector<placed_code>{};
        EXPECT_EQ(codes_of(d), expected);
    }
}
