// Circuits with the mistakes an author makes that the library reads without a
// word: one small file each, with the exact warning the report gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/import_report.h"

namespace {

// The path ends in a slash because the tables below hold bare file names that are appended to it
// directly.
const std::string k_data = std::string(VRN_SOURCE_DIR) + "/tests/tools/data/";

struct expected_warning {
    std::int32_t line;
    std::int32_t column;
    std::string code;
    std::string text;
};

// One import and all the warnings it must give. The windings are the names the host declares,
// without the L of the inductor: Main stands for LMain. An empty list of warnings is a claim too,
// since the test compares the counts: that import must stay silent.
struct mistake_case {
    std::string file;
    std::vector<std::string> windings;
    std::vector<expected_warning> warnings;
};

// The texts are compared whole, so a change of wording in the report needs the same change here.
// The warnings of a case stand in the order in which the report lists them. Some files come up
// several times with other windings, because those warnings depend on what the host declares as
// well as on the circuit.
const std::vector<mistake_case> k_mistakes = {
    {"warn_unknown_suffix.sph",
     {},
     {{3, 8, "unknown-suffix",
       "'1x' (the value of R1) reads as 1: 'x' is neither a scale nor a unit word, so it is ignored"},
      {4, 8, "unknown-suffix",
       "'1kk' (the value of L1) reads as 1000: the scale is k, and the 'k' after it is no unit word, so it "
       "is "
       "ignored"},
      {5, 8, "unknown-suffix",
       "'10uhh' (the value of L2) reads as 1e-05: the scale is u, and the 'hh' after it is no unit word, so "
       "it "
       "is ignored"}}},
    {"warn_missing_inductor.sph",
     {},
     {{5, 7, "missing-inductor",
       "'L3' (the second inductor of K1) is no inductor of the circuit, so the coupling couples nothing"}}},
    {"warn_unknown_option.sph",
     {},
     {{4, 10, "unknown-option", "'RELTOL=1e-4' in .OPTIONS is not read: only TEMP= and TNOM= are"}}},
    {"warn_windings.sph",
     {"Main", "LCoil1"},
     {{5, 1, "winding-leading-l",
       "the winding LCoil1 is declared with the L of its inductor, so the circuit is searched for LLCoil1; "
       "declare it as Coil1 for the inductor LCoil1"}}},
    {"warn_windings.sph",
     {"Main", "Coil1", "MAIN"},
     {{0, 0, "winding-twice",
       "the winding MAIN is declared again after Main (names are compared without regard to case): the "
       "inductor stands for the first declaration only, so this one is never found"}}},
    {"warn_windings.sph",
     {"Main", "Spare", "Coil1"},
     {{0, 0, "winding-not-found", "the winding Spare is declared, but the circuit has no inductor LSpare"}}},
    // An inductor is found in any case of its name, and only so: X{ is not
    // X[, though the two differ in one bit as x and X do.
    {"warn_windings_case.sph", {"MAIN", "x{"}, {}},
    {"warn_windings_case.sph",
     {"X[", "main"},
     {{0, 0, "winding-not-found", "the winding X[ is declared, but the circuit has no inductor LX["}}},
    {"warn_windings_case.sph",
     {"lx{"},
     {{5, 0, "winding-leading-l",
       "the winding lx{ is declared with the L of its inductor, so the circuit is searched for Llx{; "
       "declare it as x{ for the inductor lx{"}}},
    {"warn_long_line.sph",
     {},
     {{1, 512, "long-line",
       "the line has 626 characters, more than the 511 a line of a circuit file holds"}}},
};

}  // namespace

// Whether the import succeeded is not asked here; only the warnings count.
TEST(Mistakes, EachGetsItsWarningWithItsPlace)
{
    for (const mistake_case& c : k_mistakes) {
        SCOPED_TRACE(c.file);
        std::vector<winding_option> windings;
        for (const std::string& name : c.windings)
            windings.push_back({name, 0, 0, false});
        // The windings differ from case to case, so each case gets a run of its own, even where
        // the file is the same.
        const import_report report = run_import(k_data + c.file, windings);
        std::vector<expected_warning> found;
        for (const netlist_warning& w : report.diagnostics.warnings)
            found.push_back({w.line, w.column, w.code, w.text});
        // The loop below indexes both lists by the same i, so a difference in length has to end
        // the test here.
        ASSERT_EQ(found.size(), c.warnings.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].line, c.warnings[i].line);
            EXPECT_EQ(found[i].column, c.warnings[i].column);
            EXPECT_EQ(found[i].code, c.warnings[i].code);
            EXPECT_EQ(found[i].text, c.warnings[i].text);
        }
    }
}

namespace {

struct reason_case {
    std::string file;
    std::int32_t line;  // where the report points
    std::string reason;
};

// Every file here must fail to import. Names inside the reasons, such as 'Rload' against 'RLOAD',
// are part of the expected text, so the data files and this table have to change together.
const std::vector<reason_case> k_reasons = {
    {"same_node.sph", 5,
     "both nodes are '2' (names are compared without regard to case): an element must join two different "
     "nodes"},
    {"reason_ground.sph", 4,
     "node 0 (the ground) is not connected: no element line up to this one names node 0, and the reader "
     "keeps "
     "one of the 3 entries of its node table (one per element) for the ground, so node '3' finds no room; "
     "connect the circuit to node 0"},
    {"reason_model_type.sph", 5,
     "the model type 'NPN' of DFAST is not the one D1 (a diode) takes: write D(...)"},
    {"reason_model_missing.sph", 4, "no .MODEL line defines DFAST, the model D1 (a diode) names"},
    {"reason_undefined.sph", 4,
     "no element is named 'Rload' exactly: there is 'RLOAD', and names are matched exactly here"},
    {"reason_source.sph", 2, "the PULSE of V1 has 5 values; PULSE takes 7 values"},
    {"reason_long_line.sph", 3, "the line is longer than the 511 characters a line holds"},
    // A message that says it all gets no reason.
    {"dangling.sph", 0, ""},
};

}  // namespace

TEST(Mistakes, GenericMessagesGetTheirReason)
{
    for (const reason_case& c : k_reasons) {
        SCOPED_TRACE(c.file);
        const import_report report = run_import(k_data + c.file, {});
        // A file that imports after all ends the whole test, so the cases after it are not run.
        ASSERT_FALSE(report.ok);
        EXPECT_EQ(report.diagnostics.reason, c.reason) << report.error;
        EXPECT_EQ(report.diagnostics.location ? report.diagnostics.location->line : 0, c.line)
            << report.error;
    }
}
