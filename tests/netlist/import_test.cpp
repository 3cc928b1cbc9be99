// Netlists imported end to end through the exported functions, and the host's
// queries answered on them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/host_import.h"
#include "vrncircuit/vrncircuit.h"

namespace {

class NetlistImportTest : public HostImportTest {
protected:
    NetlistImportTest() : HostImportTest("netlist-import") {}
};

using source_list = std::vector<std::pair<std::string, std::int32_t>>;
using name_list = std::vector<std::string>;

TEST_F(NetlistImportTest, SpiMotorCircuitAnswersEveryQuery)
{
    // Windings match inductor names without the leading L and regardless of case: phaseb finds
    // LPHASEB, while PhaseC has no inductor and must stay unfound.
    std::vector<winding_record> windings = {make_winding("PhaseA"), make_winding("phaseb"),
                                            make_winding("PhaseC")};
    ASSERT_TRUE(import_file("motor.spi",
                            "two phases and a sensor\n"
                            "VA 1 0 SIN(0 100 0.04 0 0)\n"
                            "RA 1 2 0.5\n"
                            "LPhaseA 2 0 1m\n"
                            "VB 3 0 PULSE(0 1 0 1 1 8 20)\n"
                            "RB 3 4 0.5\n"
                            "LPHASEB 4 0 1m\n"
                            "L1 1 5 1m\n"
                            "LSense 5 0 1m\n"
                            "I1 3 0 DC 1\n"
                            ".PRINT TRAN PROBE VP1(a) V(2)\n"
                            ".PRINT TRAN PROBE IA(a) I(RA)\n"
                            ".END\n",
                            windings))
        << error_;
    ASSERT_TRUE(CheckWinding(windings_.data()));
    EXPECT_EQ(windings_[0].found, 1);
    EXPECT_EQ(windings_[1].found, 1);
    EXPECT_EQ(windings_[2].found, 0);
    EXPECT_EQ(inductors(), (name_list{"LPhaseA", "LPHASEB", "LSense"}));
    // After a netlist import the host's types are never merged.
    bool merged = true;
    // merged starts as true so that the check after this one proves the call wrote false. SIN
    // gives VA type 1 and PULSE gives VB type 2; the DC source I1 is not listed.
    EXPECT_EQ(source_types(&merged), (source_list{{"VA", 1}, {"VB", 2}}));
    EXPECT_FALSE(merged);
    EXPECT_EQ(current_probes(), (name_list{"IA"}));
    EXPECT_EQ(voltage_probes(), (name_list{"VP1"}));
}

TEST_F(NetlistImportTest, SphCircuitWithGeneratedControlSources)
{
    // An .sph file has no title line, so V1 on the first line is already an element. WW1 and S1
    // name their models before the .MODEL lines define them, so that order must be accepted.
    ASSERT_TRUE(import_file("drive.sph",
                            "V1 1 0 SIN(0 1 0.04 0 0)\n"
                            "R1 1 2 1\n"
                            "R2 2 0 1\n"
                            "WW1 2 0 1 2 WMOD\n"
                            "S1 2 0 V1 NEG SMOD\n"
                            "IX 1 2 DC 1\n"
                            ".PRINT TRAN PROBE VX(a) V(IX)\n"
                            ".PRINT TRAN PROBE IW(a) I(WW1)\n"
                            ".MODEL WMOD CSW(ION=1 IOFF=0)\n"
                            ".MODEL SMOD SW(VON=1 VOFF=0)\n"))
        << error_;
    EXPECT_EQ(source_types(), (source_list{{"V1", 1}}));  // the generated 0 V source is DC
    EXPECT_EQ(voltage_probes(), (name_list{"VX"}));
    EXPECT_EQ(current_probes(), (name_list{"IW"}));
    EXPECT_TRUE(inductors().empty());
}

TEST_F(NetlistImportTest, StrandCheckReadsTheWindingThatIsPresent)
{
    // Only winding B is in the file: it takes the first winding slot, and its
    // own non-strand byte decides whether its loop with V1 is allowed.
    const std::string text = "title\nV1 1 0 SIN(0 1 0.04 0 0)\nLB 1 0 1m\n";
    // The last argument of make_winding is the non-strand byte. It is set for B here, so a loop of
    // only V1 and LB is accepted.
    EXPECT_TRUE(import_file("loop.spi", text, {make_winding("A"), make_winding("B", 0, 0, 1)})) << error_;
    ASSERT_TRUE(CheckWinding(windings_.data()));
    EXPECT_EQ(windings_[0].found, 0);
    EXPECT_EQ(windings_[1].found, 1);

    // The same netlist with the two bytes swapped: B now fills the first slot without its byte
    // set, and the byte of the absent winding A must not excuse it.
    EXPECT_FALSE(import_file("loop.spi", text, {make_winding("A", 0, 0, 1), make_winding("B")}));
    EXPECT_STREQ(error_, "The circuit contains loops with only\nvoltage sources and strand windings.");
}

TEST_F(NetlistImportTest, QueriesAfterAFailedImportSkipEmptySlots)
{
    // LC is refused for its zero value after LA and LB have been stored. They are not undone, so
    // the queries below have to work on a partly filled circuit.
    EXPECT_FALSE(import_file("bad.spi", "title\nV1 1 0 1\nLA 1 0 1m\nLB 1 0 1m\nR1 1 0 1\nLC 1 0 0\n"));
    EXPECT_STREQ(error_, "Error in netlist file.\nZero or negative value found in line: \nLC 1 0 0");
    EXPECT_EQ(inductors(), (name_list{"LA", "LB"}));
    EXPECT_TRUE(current_probes().empty());

    // The next import into the same circuit starts afresh.
    std::ofstream(dir_.file("good.spi")) << "title\nV1 1 0 1\nLD 1 0 1m\n";
    // The unnamed stream above is destroyed at its semicolon, which flushes and closes the file
    // before the import opens it.
    ASSERT_TRUE(import_path(path("good.spi"))) << error_;
    // LA and LB from the failed import must be gone.
    EXPECT_EQ(inductors(), (name_list{"LD"}));
}

}  // namespace
