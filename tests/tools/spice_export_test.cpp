// The SPICE deck of an import: how elements without a plain equal are written.
#include "spice_export.h"

#include <gtest/gtest.h>

#include <string>

#include "import_report.h"

namespace {

const std::string k_data = std::string(VRN_SOURCE_DIR) + "/tests/tools/data/";

bool has_line(const std::string& deck, const std::string& line)
{
    return deck.find("\n" + line + "\n") != std::string::npos;
}

}  // namespace

TEST(SpiceDeck, WritesEachElementKindInItsDeckForm)
{
    const import_report report = run_import(k_data + "spice_mapping.sph", {});
    ASSERT_TRUE(report.ok) << report.error;
    const std::string& deck = report.spice_deck;
    const char* const expected[] = {
        "IC0 1 0 DC 0",  // generated control sources stay as the import made them
        "G1 2 0 1 0 0.5",
        "LX 8 0 1E-09 IC=0",  // the WINDING marker's value 0 gets a placeholder
        "L12 12 0 0.001 IC=0.5",
        "D1 1 0 DX area=2",
        "SS1 3 0 1 0 SMOD ON",  // thresholds and hysteresis as VT and VH
        ".model SMOD SW(VT=1 VH=0.2 RON=1 ROFF=1000000)",
        "WW1 4 0 VC2 CMOD OFF",  // controlled by its generated 0 V source
        ".model CMOD CSW(IT=1 IH=0.2 RON=1 ROFF=1000000)",
        "S2 5 0 0 2 SMOD OFF",  // NEG swapped the controller's nodes
        "RW3 6 0 1000000",      // its control is a resistor: its present resistance
        "RSS4 7 0 100000000",   // RON 0: its present resistance
        "RBA_2 9 0 100000000",  // a bar out of contact, its name taken by the resistor RBA
        "RBA 9 1 5",
        "R_1 1 12 5",
        "V9 10 0 DC 0",  // abscissae that do not increase
        "VP 11 0 PULSE(0 1 0 1 1 8 20)",
        "K2 LX L12 0.5",
        ".tran 1E-06 0.001",  // the start lies past the stop time and is left out
    };
    for (const char* line : expected) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(has_line(deck, line)) << deck;
    }
    EXPECT_EQ(deck.rfind("vrn-import export of ", 0), 0u);
    EXPECT_NE(deck.find("\n* K1 couples LX and LNONE"), std::string::npos) << deck;
    EXPECT_EQ(deck.substr(deck.size() - 5), ".end\n");
}

TEST(SpiceDeck, PwlTableRepeatsFromItsFirstPoint)
{
    const import_report report = run_import(k_data + "../../../examples/three_phase_motor.sph", {});
    ASSERT_TRUE(report.ok) << report.error;
    EXPECT_TRUE(has_line(report.spice_deck, "VA 1 0 PWL(0 0 30 100 150 100 210 -100 330 -100 360 0) r=0"))
        << report.spice_deck;
    EXPECT_TRUE(has_line(report.spice_deck, ".tran 9.999999999999999E-06 0.02")) << report.spice_deck;
}

TEST(SpiceDeck, FailedImportHasNone)
{
    EXPECT_TRUE(run_import(k_data + "dangling.sph", {}).spice_deck.empty());
}
