// The SPICE deck of an import: how elements without a plain equal are written,
// the author's node names, the speed, and what the deck prints.
#include "deck/spice_export.h"

#include <gtest/gtest.h>

#include <string>

#include "report/import_report.h"

namespace {

const std::string k_data = std::string(VRN_SOURCE_DIR) + "/tests/tools/data/";
const std::string k_examples = std::string(VRN_SOURCE_DIR) + "/examples/";

bool has_line(const std::string& deck, const std::string& line)
{
    return deck.find("\n" + line + "\n") != std::string::npos;
}

import_report imported(const std::string& path, const std::vector<winding_option>& windings = {},
                       std::optional<double> speed = std::nullopt)
{
    export_request request;
    request.speed_rpm = speed;
    import_report report = run_import(path, windings, request);
    EXPECT_TRUE(report.ok) << report.error;
    return report;
}

}  // namespace

TEST(SpiceDeck, WritesEachElementKindInItsDeckForm)
{
    const import_report report = imported(k_data + "spice_mapping.sph");
    const std::string& deck = report.spice_deck;
    const char* const expected[] = {
        "IC0 1 0 DC 0",  // generated control sources stay as the import made them
        "G1 2 0 1 0 0.5",
        "LX 8 0 1E-09 IC=0",  // the WINDING marker's value 0 gets a placeholder
        "L12 12 0 0.001 IC=0.5",
        "D1 1 0 DX area=2",
        // no transit time, and a junction capacitance to integrate smoothly
        ".model DX D(IS=1E-14 RS=0 N=1 TT=0 CJO=1E-08 EG=1.11 XTI=3 BV=1E+30 IBV=0.001 TNOM=27)",
        "SS1 3 0 1 0 SMOD ON",  // thresholds and hysteresis as VT and VH
        ".model SMOD SW(VT=1 VH=0.2 RON=1 ROFF=1000000)",
        "WW1 4 0 VC2 CMOD OFF",  // controlled by its generated 0 V source
        ".model CMOD CSW(IT=1 IH=0.2 RON=1 ROFF=1000000)",
        "S2 5 0 0 2 SMOD OFF",  // NEG swapped the controller's nodes
        "RW3 6 0 1000000",      // its control is a resistor: its present resistance
        "RSS4 7 0 100000000",   // RON 0: its present resistance
        "RBA_2 9 0 100000000",  // a bar out of contact at the standstill, its name taken by RBA
        "RBA 9 1 5",
        "R_1 1 12 5",
        "V9 10 0 DC 0",                             // abscissae that go back
        "VJ 13 0 PWL(0 0 1 1 1.000002 3 2 0) r=0",  // a jump, its second point nudged after the first
        "VP 11 0 DC 0",  // a position source at the standstill: its value at position 0
        "K2 LX L12 0.5",
        ".tran 1E-06 0.001 uic",  // the start lies past the stop time and is left out
        // no probes and no windings: the node voltages are printed, in the dense order
        "print time v(1) v(2) v(3) v(4) v(5) v(6) v(7) v(8) v(9) v(10) v(13) v(11) v(12)",
    };
    for (const char* line : expected) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(has_line(deck, line)) << deck;
    }
    EXPECT_EQ(deck.rfind("vrn-import deck of ", 0), 0u);
    EXPECT_NE(deck.find("\n* K1 couples LX and LNONE"), std::string::npos) << deck;
    EXPECT_EQ(deck.substr(deck.size() - 5), ".end\n");
    ASSERT_EQ(report.spice_warnings.size(), 1u);
    EXPECT_EQ(report.spice_warnings[0],
              "no --speed given: the SPICE deck holds the rotor at a standstill (position 0, speed 0) for 1 "
              "source that follows the rotor and 1 commutator bar");
}

TEST(SpiceDeck, KeepsTheAuthorsNodeNamesAndSpellsTheRestSafely)
{
    const import_report report = imported(k_data + "node_names.sph", {{"Main", 0.25}});
    const std::string& deck = report.spice_deck;
    const char* const expected[] = {
        "* node in+ is written in__2",  // "in_" is the author's own name of another node
        "* node gnd is written gnd_2",  // ngspice would read gnd as the ground
        "R1 in__2 gnd_2 1", "R3 in_ out 1",
        "LMain out 0 0.001 IC=0.25",  // the winding starts from its declared current
        // no .TRAN: the default window, named in the header
        "* The circuit file gives no .TRAN: a default window of 0.01 s in steps of 1E-05 s.",
        ".tran 1E-05 0.01 uic", "let VOUT = v(in_,out)",
        "echo \"Columns: time VOUT i(LMain)\"",  // ngspice keeps the case of a quoted echo only
        "print time VOUT i(LMain)",              // the probe under its name, then the winding's current
    };
    for (const char* line : expected) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(has_line(deck, line)) << deck;
    }
    EXPECT_TRUE(report.spice_warnings.empty());
}

TEST(SpiceDeck, CurrentProbeOnAResistorGetsASenseSource)
{
    const import_report report = imported(k_data + "rc_pulse.spi");
    const std::string& deck = report.spice_deck;
    for (const char* line :
         {"R1 1 R1_sense 1000", "VR1_sense R1_sense 2 DC 0", "let IR = i(VR1_sense)", "let VC = v(2)",
          "print time VC IR", "C1 2 0 1E-06 IC=0", "V1 1 0 PULSE(0 5 0.0001 1E-06 1E-06 0.002 0.01)"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(has_line(deck, line)) << deck;
    }
}

TEST(SpiceDeck, SpeedTurnsPositionSourcesAndBarsIntoFunctionsOfTime)
{
    // 1500 rpm is 9000 degrees a second: the 360 degree table spans 40 ms.
    const import_report motor = imported(k_examples + "three_phase_motor.sph", {}, 1500.0);
    EXPECT_TRUE(
        has_line(motor.spice_deck,
                 "VA a 0 PWL(0 0 0.003333333333333334 100 0.01666666666666667 100 0.02333333333333333 "
                 "-100 0.03666666666666667 -100 0.04 0) r=0"))
        << motor.spice_deck;
    EXPECT_TRUE(has_line(motor.spice_deck,
                         "* The rotor turns at a constant 1500 rpm: position in degrees = 9000 * t."));
    EXPECT_TRUE(motor.spice_warnings.empty());

    // --speed 0 is a standstill the author asked for: values at position 0, no warning.
    const import_report still = imported(k_examples + "three_phase_motor.sph", {}, 0.0);
    EXPECT_TRUE(has_line(still.spice_deck, "VB b 0 DC -100")) << still.spice_deck;
    EXPECT_TRUE(still.spice_warnings.empty());

    const import_report machine = imported(k_examples + "dc_machine.spi", {}, 1500.0);
    EXPECT_NE(machine.spice_deck.find(
                  "\nRBP2 5 2 R={(abs((9000*time-(90))-360*floor((9000*time-(90))/360+0.5))<=5)?0.01:"),
              std::string::npos)
        << machine.spice_deck;
}

TEST(SpiceDeck, BarWithAContactResistanceBeyondTheLimitReadsAsTheLimit)
{
    // R is near the double range: scaled for the partial contact it would be
    // beyond it, a word ngspice does not take. The bar is the limit throughout.
    const import_report bar = imported(k_data + "bar_huge_contact.spi", {}, 1500.0);
    EXPECT_EQ(bar.spice_deck.find("INF"), std::string::npos) << bar.spice_deck;
    EXPECT_EQ(bar.spice_deck.find("inf"), std::string::npos) << bar.spice_deck;
    EXPECT_NE(bar.spice_deck.find("\nRBP1 1 0 R={(abs((9000*time-(0))-360*floor((9000*time-(0))/360+0.5))<=5)?100000000:"),
              std::string::npos)
        << bar.spice_deck;
}

TEST(SpiceDeck, SourceBeyondTheDoubleRangeWhereItIsHeldGetsANumber)
{
    // At 1500 rpm each of these sines has grown past the double range (or is
    // no number at all): the deck holds a number ngspice takes and says why.
    const import_report report = imported(k_data + "speed_overflow.sph", {}, 1500.0);
    const std::string& deck = report.spice_deck;
    EXPECT_EQ(deck.find("INF"), std::string::npos) << deck;
    EXPECT_EQ(deck.find("NAN"), std::string::npos) << deck;
    EXPECT_TRUE(has_line(deck, "VA a 0 DC -1.797693134862315E+308")) << deck;
    EXPECT_TRUE(has_line(deck, "VB b 0 DC 1.797693134862315E+308")) << deck;
    EXPECT_TRUE(has_line(deck, "VC c 0 DC 0")) << deck;
    EXPECT_NE(deck.find("which is beyond the double range: the largest number of its sign instead"),
              std::string::npos);
    EXPECT_NE(deck.find("which is no number: 0 instead"), std::string::npos);
    EXPECT_NE(deck.find("\n* Numbers beyond the double range, or no number, are written here as the largest number "
                        "of their sign, or 0.\n"),
              std::string::npos)
        << deck;
    // A deck of ordinary numbers says nothing of the kind.
    EXPECT_EQ(imported(k_examples + "dc_machine.spi", {}, 1500.0).spice_deck.find("beyond the double range"),
              std::string::npos);
}

TEST(SpiceDeck, WaveformsTakeTheFormNgspiceGivesTheSameValues)
{
    const import_report report = imported(k_data + "waveforms.sph", {}, 300.0);
    const std::string& deck = report.spice_deck;
    const char* const expected[] = {
        // a PULSE whose delay leaves room for a whole pulse stays a PULSE
        "VPULSE p 0 PULSE(0 10 0.001 0.001 0.001 0.002 0.01)",
        // a table from 0 repeats with r=0
        "IPWL w 0 PWL(0 0 0.002 4 0.004 0) r=0",
        // a SIN without a phase: ngspice's phase is the negative of the circuit's
        "VSIN s 0 SIN(1 2 100 0 0 0)",
        // a position PULSE at 300 rpm (1800 degrees a second)
        "VPOS q 0 PULSE(0 1 0 0.01666666666666667 0.01666666666666667 0.03333333333333333 0.1)",
        // a speed source: its value at 300 rpm, 5 sin(0.6 pi)
        "VSPD v 0 DC 4.75528258155901",
    };
    for (const char* line : expected) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(has_line(deck, line)) << deck;
    }
}

TEST(SpiceDeck, StatusTellsARunThatReachedItsStopTimeFromOneThatGaveUp)
{
    // ngspice -b ends with status 1 unless the control block quits: the
    // block checks the run's last time point against the stop time and
    // quits with 0 only when it got there. The simulated outcomes are
    // checked by the tests tool.runaway.spice and tool.example.*.spice.
    const import_report report = imported(k_examples + "rectifier.spi");
    const std::string& deck = report.spice_deck;
    const std::string block = deck.substr(deck.find(".control\n"));
    EXPECT_EQ(block,
              ".control\n"
              "set nobreak\n"
              "set width=56\n"
              "run\n"
              "if time[length(time)-1] ge 0.04 * (1 - 1e-9)\n"
              "  linearize\n"
              "  let ULINK = v(5)\n"
              "  let ILOAD = i(LLOAD)\n"
              "  echo \"Columns: time ULINK ILOAD\"\n"
              "  print time ULINK ILOAD\n"
              "  quit 0\n"
              "end\n"
              "let stopped = time[length(time)-1]\n"
              "echo \"The run stopped at t = $&stopped s, before its stop time 0.04 s.\"\n"
              "let ULINK = v(5)\n"
              "let ILOAD = i(LLOAD)\n"
              "echo \"Columns: time ULINK ILOAD\"\n"
              "print time ULINK ILOAD\n"
              "quit 1\n"
              ".endc\n"
              ".end\n");
}

TEST(SpiceDeck, NamesBeginningWithAHashMakeNoCommandComment)
{
    // ngspice runs a line that begins with "*#" as a command, even in a
    // comment. Every comment the deck writes begins with "* ", and names a
    // simulator cannot take, "#in" among them, are spelt with letters,
    // digits and "_" where they stand in an element's line.
    const import_report report = imported(k_data + "hash_names.spi");
    const std::string& deck = report.spice_deck;
    for (const char* line : {"* node #in is written _in", "* L_1 stands for L#1 of the circuit",
                             "* probe #VOUT is printed as p__VOUT", "D1 2 0 _DIODE area=1",
                             "V1 _in 0 PULSE(0 1 0 1E-06 1E-06 0.001 0.002)"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(has_line(deck, line)) << deck;
    }
    std::size_t comments = 0;
    for (std::size_t at = 0; at < deck.size(); at = deck.find('\n', at) + 1) {
        const std::string line = deck.substr(at, deck.find('\n', at) - at);
        SCOPED_TRACE(line);
        EXPECT_NE(line.rfind("*#", 0), 0u);
        if (line.rfind('*', 0) == 0) {
            EXPECT_EQ(line.rfind("* ", 0), 0u);
            ++comments;
        } else {
            EXPECT_EQ(line.find('#'), std::string::npos);  // only the comments quote the names
        }
    }
    EXPECT_GE(comments, 4u);
}

TEST(SpiceDeck, FailedImportHasNone)
{
    EXPECT_TRUE(run_import(k_data + "dangling.sph", {}).spice_deck.empty());
}
