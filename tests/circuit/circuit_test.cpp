// The circuit record: defaults, the node table, the model check, the circuit
// directory and the release of what a read leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "elements/coupling.h"
#include "elements/element.h"
#include "elements/probes.h"
#include "interface/allocation_failure.h"
#include "support/scratch.h"

namespace {

void set_environment(const char* name, const char* value)
{
#if defined(_WIN32)
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

void unset_environment(const char* name)
{
#if defined(_WIN32)
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
}

std::unique_ptr<vrn_element> element(const char* name, const char* model = nullptr)
{
    return std::make_unique<vrn_element>(name, 1, 0, 1.0, model, 0.0);
}

}  // namespace

TEST(CircuitRecord, ConstructorSetsTheDefaults)
{
    fail("an earlier message");
    const vrn_circuit c("", "");
    EXPECT_STREQ(g_error_text, "");

    EXPECT_EQ(c.circuit_mode, 2);
    EXPECT_TRUE(c.init_flag_a);
    EXPECT_FALSE(c.init_flag_b);
    EXPECT_EQ(c.project_dir, "");
    EXPECT_EQ(c.circuit_dir, "extnlckt.pjt/");
    EXPECT_EQ(c.circuit_base, "extnlckt");
    EXPECT_EQ(c.grid_step, 1);
    EXPECT_EQ(c.terms.count, 0);
    for (const std::int32_t count :
         {c.winding_count, c.winding_element_count, c.element_count, c.node_count, c.loop_count,
          c.coupling_count, c.vccs_count, c.wire_count, c.ground_count, c.vprobe_count, c.iprobe_count,
          c.spare_item_count, c.spare_int})
        EXPECT_EQ(count, 0);
    EXPECT_TRUE(c.winding_specs.empty());
    EXPECT_TRUE(c.node_ids.empty());
    EXPECT_TRUE(c.elements.empty());
    EXPECT_EQ(c.debug_log, nullptr);
    EXPECT_EQ(c.parameters, nullptr);

    for (const double zero : {c.spare_time_a, c.spare_time_b, c.tran_spare, c.tran_start, c.tran_stop,
                              c.tran_step, c.tran_max_step})
        EXPECT_EQ(zero, 0.0);
    const double options[] = {1e-12, 1e-14, 1e-12, 0, 0, 1e-4, 1e-4, 1e-4, 1e-13, 0.01};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(c.option_values[i], options[i]) << i;
    EXPECT_EQ(c.temperature, 27.0);
    EXPECT_EQ(c.nominal_temperature, 27.0);
    EXPECT_EQ(c.option_value_20, 20.0);
    EXPECT_EQ(c.option_value_1u, 1e-6);
    const std::int32_t limits[] = {100, 50, 20, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c.option_limits[i], limits[i]) << i;

    const bool flags[] = {c.spare_flag_1,    c.spare_flag_2,      c.allow_back_emf_names,
                          c.spare_flag_3,    c.reduced_line_form, c.initial_condition_network,
                          c.spare_flag_4,    c.spare_flag_5,      c.spare_flag_6,
                          c.diode_alt_model, c.spare_flag_7,      c.spare_flag_8,
                          c.spare_flag_9,    c.host_source_types, c.spare_flag_10,
                          c.spare_flag_11};
    const bool expected_flags[] = {false, true, false, false, true,  false, false, false,
                                   false, true, false, false, false, true,  true,  false};
    for (std::size_t i = 0; i < std::size(flags); ++i)
        EXPECT_EQ(flags[i], expected_flags[i]) << "flag " << i;
}

TEST(CircuitRecord, AdaptiveDiodeStepFollowsTheEnvironment)
{
    unset_environment("TIME_STEP_ADAPTIVE_FOR_DIODE");
    EXPECT_FALSE(vrn_circuit("", "").diode_adaptive_step);
    set_environment("TIME_STEP_ADAPTIVE_FOR_DIODE", "0");  // any value counts
    EXPECT_TRUE(vrn_circuit("", "").diode_adaptive_step);
#if !defined(_WIN32)
    // The Windows runtime cannot hold a defined but empty variable.
    set_environment("TIME_STEP_ADAPTIVE_FOR_DIODE", "");
    EXPECT_TRUE(vrn_circuit("", "").diode_adaptive_step);
#endif
    unset_environment("TIME_STEP_ADAPTIVE_FOR_DIODE");
}

TEST(CircuitRecord, ProjectDirectoryGetsItsCircuitDirectory)
{
    const scratch_folder project("project");
    const std::string project_dir = project.path().generic_string() + "/";
    {
        const vrn_circuit c(project_dir.c_str(), "second name");
        EXPECT_EQ(c.project_dir, project_dir);
        EXPECT_EQ(c.project_aux, "second name");
        EXPECT_EQ(c.circuit_dir, project_dir + "extnlckt.pjt/");
        EXPECT_TRUE(std::filesystem::is_directory(project.file("extnlckt.pjt")));
    }
    // An existing directory is no failure.
    const vrn_circuit again(project_dir.c_str(), "");
    EXPECT_EQ(again.circuit_dir, project_dir + "extnlckt.pjt/");

    // Without a project directory nothing is created.
    const scratch_folder elsewhere("no-project");
    const auto work = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.path());
    {
        const vrn_circuit c(nullptr, nullptr);
    }
    EXPECT_FALSE(std::filesystem::exists("extnlckt.pjt"));
    std::filesystem::current_path(work);
}

TEST(CircuitRecord, NodeTableListsNodesInTheOrderFirstAdded)
{
    const struct {
        const char* title;
        std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
        std::vector<std::int32_t> expected;
    } cases[] = {
        {"ground pair on an empty record", {{0, 0}}, {}},
        {"one node tied to itself", {{5, 5}}, {0, 5}},
        {"repeated pairs", {{3, 7}, {7, 3}, {0, 9}}, {0, 3, 7, 9}},
        {"ground second", {{4, 0}, {0, 4}}, {0, 4}},
        {"one new of two", {{2, 6}, {6, 8}, {8, 8}, {1, 2}}, {0, 2, 6, 8, 1}},
        {"negative numbers", {{-1, -2}}, {0, -1, -2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        vrn_circuit record("", "");
        for (const auto& [a, b] : c.pairs)
            EXPECT_TRUE(record.add_nodes(a, b));
        EXPECT_EQ(record.node_ids, c.expected);
        EXPECT_EQ(record.node_count, static_cast<std::int32_t>(c.expected.size()));
    }
}

TEST(CircuitRecord, NodeTableThatCannotGrowKeepsItsEntries)
{
    vrn_circuit record("", "");
    ASSERT_TRUE(record.add_nodes(1, 0));
    allocation_failure::fail_after(0);
    const bool added = record.add_nodes(2, 3);
    allocation_failure::disarm();
    EXPECT_FALSE(added);
    EXPECT_STREQ(g_error_text, "Out of memory.");
    EXPECT_EQ(record.node_ids, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(record.node_count, 2);
    // A known pair needs no growth.
    allocation_failure::fail_after(0);
    EXPECT_TRUE(record.add_nodes(1, 0));
    allocation_failure::disarm();
}

TEST(CircuitRecord, ModelCheckNamesTheFirstUnresolvedModel)
{
    vrn_circuit record("", "");
    record.elements.push_back(element("R1"));  // names no model
    record.elements.push_back(element("D0", "DOK"));
    record.elements.back()->model_resolved = true;
    EXPECT_TRUE(record.check_models());

    record.elements.push_back(nullptr);  // a slot a failed read left empty
    record.elements.push_back(element("D1", "DMOD"));
    record.elements.push_back(element("D2", "DOTHER"));
    EXPECT_FALSE(record.check_models());
    EXPECT_STREQ(g_error_text, "Model 'DMOD' for 'D1' is undefined or incorrect.");

    // Two 511-character names make a message that is cut to 511 characters.
    const std::string long_name(511, 'M');
    record.elements.clear();
    record.elements.push_back(element(long_name.c_str(), long_name.c_str()));
    EXPECT_FALSE(record.check_models());
    EXPECT_EQ(std::string(g_error_text), ("Model '" + long_name + "' for '" + long_name).substr(0, 511));
}

TEST(CircuitRecord, ReleasedReadStateLeavesEmptyTablesAndZeroCounts)
{
    vrn_circuit record("", "");
    ASSERT_TRUE(record.add_nodes(1, 2));
    record.elements.push_back(element("R1"));
    record.element_count = 1;
    record.winding_element_count = 1;
    record.couplings.push_back(std::make_unique<vrn_coupling>("K1", "L1", "L2", 0.5));
    record.coupling_count = 1;
    record.vprobes.push_back(std::make_unique<vrn_vprobe>("VP", 1, 0));
    record.vprobe_count = 1;
    record.iprobes.push_back(std::make_unique<vrn_iprobe>("IP", "R1"));
    record.iprobe_count = 1;
    record.incidence.assign(3, std::vector<std::int32_t>(1, 0));
    record.loop_matrix.assign(1, std::vector<std::int32_t>(1, 0));
    record.loop_count = 1;
    record.tree_flags.assign(1, 1);

    record.release_read_state();
    EXPECT_TRUE(record.node_ids.empty());
    EXPECT_TRUE(record.elements.empty());
    EXPECT_TRUE(record.couplings.empty());
    EXPECT_TRUE(record.vprobes.empty());
    EXPECT_TRUE(record.iprobes.empty());
    EXPECT_TRUE(record.incidence.empty());
    EXPECT_TRUE(record.loop_matrix.empty());
    EXPECT_TRUE(record.tree_flags.empty());
    for (const std::int32_t count :
         {record.node_count, record.element_count, record.winding_element_count, record.coupling_count,
          record.vprobe_count, record.iprobe_count, record.loop_count})
        EXPECT_EQ(count, 0);
    // A second release of an empty record is harmless.
    record.release_read_state();
    EXPECT_EQ(record.node_count, 0);
}

TEST(TerminalTable, ResizeMakesRowsAndClearReleasesThem)
{
    terminal_table terms;
    terms.resize_terms(3);
    EXPECT_EQ(terms.count, 3);
    EXPECT_EQ(terms.ids.size(), 3u);
    EXPECT_EQ(terms.ys.size(), 3u);
    terms.ids[1] = 42;
    terms.resize_terms(3);  // the same size keeps the rows
    EXPECT_EQ(terms.ids[1], 42);
    terms.clear_terms();
    EXPECT_EQ(terms.count, 0);
    EXPECT_TRUE(terms.nodes.empty());
    terms.clear_terms();
    EXPECT_EQ(terms.count, 0);
}
