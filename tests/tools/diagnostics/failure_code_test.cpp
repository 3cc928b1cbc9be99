// The failure code every import leaves on the record beside its message, and
// the element slot of the failures about one element: the failing files of the
// tool's tests and one small file per message of the readers and the checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "diagnostics_fixture.h"
#include "elements/element.h"

namespace {

struct code_case {
    const char* file_name;  // a file of tests/tools/data when text is empty
    std::string text;
    std::vector<test_winding> windings;
    failure_code code;
    const char* element;  // the element the failure names by its slot; null when none
};

// A drawing with two terminals (node 1 and the ground) and these device entries.
std::string drawing(const std::string& devices)
{
    return "B_TASKS\nE_TASKS\nB_TERM 1 t Node 1 p 0 0\nB_TERM 2 t Node 0 p 0 40\nE_TERMS\n" + devices +
           "E_DEVCS\nE_DATA\n";
}

const std::string k_source_and_load =
    "B_DEVICE VSource 1 V1 0 Terms 1 2\nB_DEVICE Resistor 2 R1 0 Terms 1 2\n";

const std::vector<code_case> k_code_cases = {
    // The failing files of the tool's tests.
    {"reason_ground.sph", "", {}, failure_code::data_format_invalid, nullptr},
    {"reason_long_line.sph", "", {}, failure_code::data_format_invalid, nullptr},
    {"reason_source.sph", "", {}, failure_code::data_format_invalid, nullptr},
    {"same_node.sph", "", {}, failure_code::data_format_invalid, nullptr},
    {"reason_model_missing.sph", "", {}, failure_code::model_unresolved, "D1"},
    {"reason_model_type.sph", "", {}, failure_code::model_unresolved, "D1"},
    {"reason_undefined.sph", "", {}, failure_code::device_name_undefined, nullptr},
    {"dangling.sph", "", {}, failure_code::element_improperly_connected, "RLEAD"},
    {"source_loop.sph", "", {}, failure_code::source_loop, nullptr},
    {"divider.SPI", "", {}, failure_code::extension_unsupported, nullptr},
    // A successful import leaves none.
    {"fine.sph", "V1 1 0 5\nR1 1 0 5\n", {}, failure_code::none, nullptr},
    // The netlist reader.
    {"net.sph",
     "V1 1 0 5\nR1 1 0 5\n.SUBCKT AMP 1 2\nR9 1 2 5\n",
     {},
     failure_code::subcircuit_block_broken,
     nullptr},
    {"net.sph", "V1 1 0 5\nR1 1 0 '1+'\n", {}, failure_code::expression_invalid, nullptr},
    {"net.sph", "V1 1 0 5\nR1 1 0 5\n.PARAM RX 10k\n", {}, failure_code::parameter_line_invalid, nullptr},
    {"net.sph", "V1 1 0 5\nR1 1 0 5\n.EXPRESSION E\n", {}, failure_code::parameter_line_invalid, nullptr},
    {"net.sph", "* nothing but a comment\n", {}, failure_code::netlist_without_elements, nullptr},
    {"net.spi",
     "title\nI1 1 0 DC 0\nR1 1 2 5\nR2 2 1 5\nR3 1 2 5\n",
     {},
     failure_code::ground_missing,
     nullptr},
    {"net.sph", "V1 1 0 5\nR 1 0 5\n", {}, failure_code::device_name_invalid, nullptr},
    {"net.sph", "V1 1 0 5\nR1 1 0 5\nR1 1 0 6\n", {}, failure_code::device_name_redefined, nullptr},
    {"net.sph", "V1 1 0 5\nr1 1 0 5\n", {}, failure_code::device_name_unsupported, nullptr},
    {"net.sph", "V1 1 0 5\nR1 1 0 0\n", {}, failure_code::value_not_positive, nullptr},
    {"net.sph",
     "V1 1 0 5\nR1 1 2 5\nR2 2 0 5\nW1 1 2 VNONE SM\n.MODEL SM CSW(IT=1)\n",
     {},
     failure_code::control_source_missing,
     "W1"},
    // The topology checks.
    {"net.sph",
     "V1 1 0 10\nLMain 1 2 1m\nVLMAIN 2 0 5\nR1 2 0 5\n",
     {{"Main"}},
     failure_code::back_emf_name_reserved,
     "LMain"},
    {"net.sph", "V1 1 0 10\nR1 1 2 5\nR2 2 1 5\n", {}, failure_code::ground_improperly_connected, nullptr},
    {"net.sph", "V1 1 0 10\nR1 1 0 5\nR2 1 2 5\n", {}, failure_code::element_improperly_connected, "R2"},
    {"net.sph",
     "V1 1 0 10\nR1 1 0 5\nR2 1 0 5\nIX 1 3 DC 0\n.PRINT TRAN PROBE VP(t) V(IX)\n",
     {},
     failure_code::voltage_probe_improperly_connected,
     nullptr},
    {"net.sph",
     "V1 1 0 10\nR1 1 0 5\nI1 1 2 1\nI2 2 0 1\n",
     {},
     failure_code::independent_subcircuits,
     nullptr},
    {"net.sph",
     "V1 1 0 10\nLA 1 2 1m\nLB 2 0 1m\nR1 1 0 5\n",
     {{"A"}, {"B"}},
     failure_code::strand_winding_loop,
     nullptr},
    // The schematic reader.
    {"drawing.ckt",
     drawing(k_source_and_load + "B_DEVICE resistor 3 R9 0 Terms 1 2\n"),
     {},
     failure_code::schematic_device_unsupported,
     nullptr},
    {"drawing.ckt",
     drawing("B_DEVICE Label 1 note 0 Terms 1\nB_DEVICE Ground 2 G 0 Terms 2\n"),
     {},
     failure_code::schematic_without_elements,
     nullptr},
    {"drawing.ckt",
     drawing(k_source_and_load + "B_DEVICE Resistor 3 R3 0 Terms 1 1\n"),
     {},
     failure_code::single_element_loop,
     nullptr},
    {"drawing.ckt",
     drawing("B_DEVICE VSource 1 V1 0\nB_TERMS 2 1 2\nTRAN PULSE x 3 0 5 1e-3 y\nE_DEVICE\n"
             "B_DEVICE Resistor 2 R1 0 Terms 1 2\n"),
     {},
     failure_code::source_text_invalid,
     nullptr},
    {"drawing.ckt",
     drawing(k_source_and_load + "B_DEVICE Vswitch 3 S1 0\nB_TERMS 2 1 2\nTRM1 plus 1 77\nTRM2 minus 2 2\n"
                                 "E_DEVICE\n"),
     {},
     failure_code::schematic_line_invalid,
     nullptr},
    {"drawing.ckt",
     drawing(k_source_and_load),
     {{"PhaseA"}},
     failure_code::external_windings_missing,
     nullptr},
    {"drawing.ckt",
     drawing(k_source_and_load + "B_DEVICE Resistor 3 R3 0 Terms 1 9\n"),
     {},
     failure_code::nodes_unnumbered,
     nullptr},
    {"drawing.ckt",
     "B_TERM 1 t Node 1 p 0 0\nB_TERM 2 t Node 0 p 0 40\nE_TERMS\n" + k_source_and_load + "E_DEVCS\n",
     {},
     failure_code::schematic_blocks_incomplete,
     nullptr},
    {"drawing.ckt",
     drawing(k_source_and_load + "B_DEVICE Diode 3 D1 0\nB_TERMS 2 1 2\nModel DMOD\nE_DEVICE\n"),
     {},
     failure_code::model_unresolved,
     "D1"},
};

// The name of the element in the slot the record's failure names; empty when
// it names none.
std::string failed_element()
{
    const std::int32_t slot = g_circuit->failure.element;
    if (slot < 0 || static_cast<std::size_t>(slot) >= g_circuit->elements.size() ||
        !g_circuit->elements[static_cast<std::size_t>(slot)])
        return std::string();
    return g_circuit->elements[static_cast<std::size_t>(slot)]->name;
}

}  // namespace

TEST_F(DiagnosticsTest, EachFailingImportSetsItsCode)
{
    for (const code_case& c : k_code_cases) {
        SCOPED_TRACE(std::string(c.file_name) + "\n" + c.text);
        const std::string file_path = c.text.empty()
                                          ? std::string(VRN_SOURCE_DIR) + "/tests/tools/data/" + c.file_name
                                          : write(c.file_name, c.text);
        declare(host_windings(c.windings));
        ok_ = import_path(file_path);
        ASSERT_NE(g_circuit, nullptr);
        EXPECT_EQ(ok_, c.code == failure_code::none) << error_;
        EXPECT_EQ(g_circuit->failure.code, c.code) << error_;
        EXPECT_EQ(failed_element(), c.element != nullptr ? c.element : "") << error_;
    }
}

// The path checks hand their message to the caller only, and the record
// carries their code all the same.
TEST_F(DiagnosticsTest, RefusedPathsAndMissingFilesSetTheirCode)
{
    const struct {
        std::string path;
        failure_code code;
    } cases[] = {
        {std::string(600, 'a') + ".sph", failure_code::path_too_long},
        {path("no_extension"), failure_code::extension_missing},
        {path("notes.txt"), failure_code::extension_unsupported},
        {path("missing.sph"), failure_code::netlist_file_unopened},
        {path("missing.ckt"), failure_code::schematic_file_unopened},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        declare();
        EXPECT_FALSE(import_path(c.path));
        EXPECT_EQ(g_circuit->failure.code, c.code) << error_;
        EXPECT_EQ(g_circuit->failure.element, -1);
    }
}

// The code goes with the message: an import that succeeds after a failed one
// resets both, and a failure about no element leaves no slot from the earlier one.
TEST_F(DiagnosticsTest, CodeIsResetWithTheMessage)
{
    import("net.sph", "V1 1 0 10\nR1 1 0 5\nR2 1 2 5\n");
    ASSERT_EQ(g_circuit->failure.code, failure_code::element_improperly_connected);
    ASSERT_EQ(failed_element(), "R2");

    ok_ = import_path(write("net.sph", "V1 1 0 10\nR1 1 2 5\nR2 2 1 5\n"));
    EXPECT_EQ(g_circuit->failure.code, failure_code::ground_improperly_connected);
    EXPECT_EQ(g_circuit->failure.element, -1);

    ok_ = import_path(write("net.sph", "V1 1 0 10\nR1 1 0 5\n"));
    EXPECT_TRUE(ok_) << error_;
    EXPECT_EQ(g_circuit->failure.code, failure_code::none);
    EXPECT_EQ(g_circuit->failure.element, -1);
}

// The diagnosis follows the record's code, not the message's words: a reworded
// message finds the same reason, place and culprits, and a message in the
// reader's words on a record that failed nowhere finds none.
TEST_F(DiagnosticsTest, DiagnosisReadsTheCodeNotTheMessage)
{
    const struct {
        const char* file_name;
        std::string netlist;
        std::string reason;
        std::int32_t line;  // 0 when the diagnosis places the failure nowhere
        std::vector<std::string> culprits;
    } cases[] = {
        {"net.spi",
         "title\nI1 1 0 DC 0\nR1 1 2 5\nR2 2 1 5\nR3 1 2 5\n",
         "node 0 (the ground) is touched only by the current sources I1 whose text holds DC 0, which do not "
         "connect it",
         0,
         {}},
        {"net.sph",
         "V1 1 0 5\nR1 1 2 5\nB1 2 0 0 BX\n.MODEL BX B(R=0 WIDB=30 WIDC=20 T=360)\n",
         "the model text of BX is refused by the bar B1: R must be greater than 0, WIDB and WIDC at least 0, "
         "and "
         "(WIDB + WIDC) / 2 at most T",
         4,
         {}},
        {"net.sph",
         "V1 1 0 5\nR1 1 2 5\nR2 2 0 5\nW1 1 2 VNONE SM\n.MODEL SM CSW(IT=1)\n",
         "W1 senses the current of 'VNONE', which no element line defines",
         4,
         {}},
        {"net.sph",
         "V1 1 0 5\nR1 1 0 5\n.SUBCKT AMP 1 2\nR9 1 2 5\n",
         "the .SUBCKT block opened in line 3 is never closed: end it with .ENDS",
         0,
         {}},
        {"net.sph", "V1 1 0 10\nR1 1 0 5\nR2 1 2 5\n", "", 0, {"R2"}},
        {"net.sph", "V1 1 0 1\nV2 2 1 1\nV3 2 0 2\nR1 2 0 5\n", "", 0, {"V1", "V2", "V3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.netlist);
        const circuit_diagnostics as_imported = import(c.file_name, c.netlist);
        ASSERT_FALSE(ok_);
        ASSERT_EQ(as_imported.reason, c.reason) << message_;
        const circuit_diagnostics d = diagnose(g_circuit, path(c.file_name), "The import failed.");
        EXPECT_EQ(d.reason, c.reason);
        EXPECT_EQ(d.location ? d.location->line : 0, c.line);
        EXPECT_EQ(d.culprits.names, c.culprits);
    }

    const circuit_diagnostics fine = import("net.sph", "V1 1 0 5\nR1 1 0 5\n");
    ASSERT_TRUE(ok_) << message_;
    const circuit_diagnostics d =
        diagnose(g_circuit, path("net.sph"), "No ground is found. Make sure the ground name is '0'.");
    EXPECT_TRUE(d.reason.empty()) << d.reason;
    EXPECT_FALSE(d.location);
    EXPECT_TRUE(d.culprits.names.empty());
}
