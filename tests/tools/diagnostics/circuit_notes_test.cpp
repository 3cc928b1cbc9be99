// Why each source follows what it follows, and which windings share a loop.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "diagnostics/source_reasons.h"
#include "diagnostics/winding_loops.h"
#include "diagnostics_fixture.h"
#include "elements/source.h"

// Checks the two notes a diagnosis adds about a circuit: what each varying source follows, and
// which windings share a loop. Most tests import a small netlist through the fixture and read the
// notes from the diagnosis it returns. The source-type test instead builds its circuit by hand,
// replays a type file against it and hands the result to the reason finder, so that a host's
// choice can be told apart from one made by the source's text.
TEST_F(DiagnosticsTest, SourceReasonNamesTheKeywordOrThePeriod)
{
    const circuit_diagnostics d =
        import("net.sph",
               "V1 1 0 SIN(0 1 50 0 0) SPEED POSITION\n"
               "V2 2 0 PULSE(0 1 0 1 1 8 20) POSITION\n"
               "V3 3 0 PWL(0 0 1 1) TYPE=POS\n"
               "V4 4 0 PULSE(0 1 0 1 1 8 20)\n"
               "V5 5 0 SIN(0 1 0.05 0 0)\n"
               "V6 6 0 PULSE(0 1 0 1u 1u 1m 2m)\n"
               "V7 7 0 EXP(0 1 1 1 2 1)\n"
               "V8 8 0 DC 5\n"
               "R1 1 0 1\nR2 2 0 1\nR3 3 0 1\nR4 4 0 1\nR5 5 0 1\nR6 6 0 1\nR7 7 0 1\n"
               "R8 8 0 1\n");
    ASSERT_TRUE(ok_) << message_;
    // Eight sources give seven entries, because the DC source V8 gets no reason. SPEED wins over
    // POSITION in V1, and V2's keyword wins over its period of 20, which would also fit. V5's
    // period is 1/0.05 = 20, and 360/20 = 18.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"V1", "SPEED in the text"},
        {"V2", "POSITION in the text"},
        {"V3", "TYPE=POS in the text"},
        {"V4", "PULSE period 20 divides 360"},
        {"V5", "SIN period 20 (1/FREQ) divides 360"},
        {"V6",
         "time: no TYPE=POS, POSITION or SPEED in the text, and the PULSE period 0.002 does not divide 360"},
        {"V7", "time: no TYPE=POS, POSITION or SPEED in the text"},
    };
    // The loop below indexes the results by the expected count, so a size mismatch must stop the
    // test here.
    ASSERT_EQ(d.source_reasons.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(d.source_reasons[i].name, expected[i].first);
        EXPECT_EQ(d.source_reasons[i].reason, expected[i].second);
    }
    EXPECT_EQ(d.source_reasons[0].type, 3);
    EXPECT_EQ(d.source_reasons[3].type, 2);
    EXPECT_EQ(d.source_reasons[5].type, 1);
}

TEST_F(DiagnosticsTest, SourceTypeFileIsReplayedAsTheImportAppliesIt)
{
    vrn_circuit circuit("", "");
    for (const char* name : {"VA", "VB", "VC", "VD"}) {
        auto source = std::make_unique<vrn_source>(name, 1, 0, 0.0);
        ASSERT_TRUE(source->parse_model(name[1] == 'D' ? "5" : "SIN(0 1 50 0 0)"));
        // The push order sets the slots that key the replayed types: VA is 0 and VB is 1.
        circuit.elements.push_back(std::move(source));
    }
    // Names match in either case, and E_SrcType ends the list, so the VC line after it has no
    // effect.
    const std::string path = write("drive.src",
                                   "Sources\n"
                                   "VA 2\n"
                                   "va 3 and more words\n"  // a later line for the same source wins
                                   "VB 0\n"
                                   "vb 2\n"  // type 0 took VB out of the matches
                                   "VD 2\n"  // a DC source is never matched
                                   "E_SrcType\n"
                                   "VC 2\n");
    const std::map<std::int32_t, host_source_type> types = replay_source_types(circuit, path);
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types.at(0).type, 3);
    EXPECT_EQ(types.at(0).line, 3);
    EXPECT_EQ(types.at(1).type, 0);
    EXPECT_EQ(types.at(1).line, 4);

    const std::vector<source_reason> reasons = find_source_reasons(circuit, {}, types, "drive.src");
    // VD is DC and gets no entry. VC has no host type, so its own text decides, with a period of
    // 1/50 = 0.02.
    ASSERT_EQ(reasons.size(), 3u);
    EXPECT_EQ(reasons[0].reason, "host type 3 from drive.src line 3");
    EXPECT_EQ(reasons[2].name, "VC");
    EXPECT_EQ(reasons[2].reason,
              "time: no TYPE=POS, POSITION or SPEED in the text, and the SIN period 0.02 (1/FREQ) "
              "does not divide 360");
}

TEST_F(DiagnosticsTest, WindingLoopsShowParallelWindingsClosingThroughOneBranch)
{
    const circuit_diagnostics d =
        import("net.sph", "V1 1 0 5\nR1 1 2 5\nLA 2 0 1m\nLB 2 0 1m\nR2 2 0 5\n", {{"A"}, {"B"}});
    ASSERT_TRUE(ok_) << message_;
    // If one winding were a tree branch, the other's loop would hold both, so two loops of one
    // winding each show that neither is.
    ASSERT_EQ(d.winding_loops.size(), 2u);
    // Each winding is a link closed through R2, the later resistor in the tree.
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const winding_loop& loop = d.winding_loops[i];
        EXPECT_EQ(loop.loop, static_cast<std::int32_t>(i));
        ASSERT_EQ(loop.windings.size(), 1u);
        EXPECT_EQ(loop.windings[0].name, i == 0 ? "LA" : "LB");
        EXPECT_EQ(loop.windings[0].sign, 1);
        EXPECT_EQ(loop.others, std::vector<std::string>{"R2"});
    }
}
