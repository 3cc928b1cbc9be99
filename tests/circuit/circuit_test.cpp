// The circuit record: defaults, the node table, the model check and the circuit
// directory.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "elements/element.h"
#include "support/counting_allocator.h"
#include "support/scratch.h"

namespace {

void set_environment(const char* name, const char* value)
{
#if defined(_WIN32)
    // The Windows runtime has no setenv; _putenv_s takes the place of both POSIX calls.
    _putenv_s(name, value);
#else
    // The last argument, 1, lets a value that is already set be replaced; with 0 the second value
    // the environment test sets would have no effect.
    setenv(name, value, 1);
#endif
}

void unset_environment(const char* name)
{
#if defined(_WIN32)
    // An empty value removes the variable on Windows, so this matches unsetenv on the other
    // branch.
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
}

// Builds an element for the model check, where only the name and the model differ between calls. A
// null model stands for an element that names none, and the check passes over it.
std::unique_ptr<vrn_element> element(const char* name, const char* model = nullptr)
{
    return std::make_unique<vrn_element>(name, 1, 0, 1.0, model, 0.0);
}

}  // namespace

TEST(CircuitRecord, ConstructorSetsTheDefaults)
{
    // Leaves a message behind first, so that the empty text below shows the constructor clearing
    // it rather than nothing having been written yet.
    fail(failure_code::internal_error, "an earlier message");
    const vrn_circuit c("", "");
    EXPECT_STREQ(g_error_text, "");

    EXPECT_EQ(c.circuit_mode, 2);
    EXPECT_EQ(c.project_dir, "");
    EXPECT_EQ(c.circuit_dir, "extnlckt.pjt/");
    EXPECT_EQ(c.circuit_base, "extnlckt");
    EXPECT_EQ(c.grid_step, 1);
    EXPECT_EQ(c.terms.count, 0);
    for (const std::int32_t count :
         {c.winding_count, c.winding_element_count, c.element_count, c.node_count, c.loop_count, c.vccs_count,
          c.couplings.count(), c.ground_terms.count(), c.vprobes.count(), c.iprobes.count()})
        EXPECT_EQ(count, 0);
    EXPECT_TRUE(c.winding_descriptors.empty());
    EXPECT_TRUE(c.node_ids.empty());
    EXPECT_TRUE(c.elements.empty());
    EXPECT_TRUE(c.wire_ends.empty());
    EXPECT_EQ(c.debug_log, nullptr);
    EXPECT_EQ(c.parameters, nullptr);

    for (const double zero : {c.tran_start, c.tran_stop, c.tran_step, c.tran_max_step})
        EXPECT_EQ(zero, 0.0);
    EXPECT_EQ(c.temperature, 27.0);
    EXPECT_EQ(c.nominal_temperature, 27.0);

    EXPECT_FALSE(c.allow_back_emf_names);
    EXPECT_TRUE(c.reduced_line_form);
    EXPECT_FALSE(c.initial_condition_network);
    EXPECT_TRUE(c.diode_alt_model);
    EXPECT_TRUE(c.host_source_types);
}

TEST(CircuitRecord, AdaptiveDiodeStepFollowsTheEnvironment)
{
    // The variable may be inherited from the shell that runs the tests, so the case without it has
    // to remove it first.
    unset_environment("TIME_STEP_ADAPTIVE_FOR_DIODE");
    EXPECT_FALSE(vrn_circuit("", "").unused.diode_adaptive_step);
    set_environment("TIME_STEP_ADAPTIVE_FOR_DIODE", "0");  // any value counts
    EXPECT_TRUE(vrn_circuit("", "").unused.diode_adaptive_step);
#if !defined(_WIN32)
    // The Windows runtime cannot hold a defined but empty variable.
    set_environment("TIME_STEP_ADAPTIVE_FOR_DIODE", "");
    EXPECT_TRUE(vrn_circuit("", "").unused.diode_adaptive_step);
#endif
    // The environment belongs to the whole process: a variable left set would change every record
    // that later tests construct.
    unset_environment("TIME_STEP_ADAPTIVE_FOR_DIODE");
}

TEST(CircuitRecord, ProjectDirectoryGetsItsCircuitDirectory)
{
    const scratch_folder project("project");
    // The record joins the directory and "extnlckt.pjt/" as plain text, so the path needs its
    // closing slash, and generic_string keeps forward slashes on every platform.
    const std::string project_dir = project.path().generic_string() + "/";
    {
        const vrn_circuit c(project_dir.c_str(), "second name");
        EXPECT_EQ(c.project_dir, project_dir);
        EXPECT_EQ(c.unused.project_aux, "second name");
        EXPECT_EQ(c.circuit_dir, project_dir + "extnlckt.pjt/");
        EXPECT_TRUE(std::filesystem::is_directory(project.file("extnlckt.pjt")));
    }
    // An existing directory is no failure.
    const vrn_circuit again(project_dir.c_str(), "");
    EXPECT_EQ(again.circuit_dir, project_dir + "extnlckt.pjt/");

    // Without a project directory nothing is created.
    const scratch_folder elsewhere("no-project");
    // The working directory is shared by the whole process, so it is saved here and put back at
    // the end for later tests that use relative paths.
    const auto work = std::filesystem::current_path();
    // Without a project directory the circuit directory is a relative name, so one created by
    // mistake would appear in the working directory, where the check below looks for it.
    std::filesystem::current_path(elsewhere.path());
    {
        const vrn_circuit c(nullptr, nullptr);
    }
    EXPECT_FALSE(std::filesystem::exists("extnlckt.pjt"));
    std::filesystem::current_path(work);
}

// The first pair with a nonzero node puts ground at index 0, wherever ground stands in the pairs;
// after that each unknown number is appended once. For {3,7}, {7,3}, {0,9} the table grows to 0,
// 3, 7, stays so for the swapped pair, then gains 9.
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
        {"numbers far apart",
         {{100000, -5}, {3, 100000}, {2000000, 3}, {-5, 2000000}},
         {0, 100000, -5, 3, 2000000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        vrn_circuit record("", "");
        // The call also succeeds when it adds nothing, as for a known pair or for ground tied to
        // itself on an empty record.
        for (const auto& [a, b] : c.pairs)
            EXPECT_TRUE(record.add_nodes(a, b));
        EXPECT_EQ(record.node_ids, c.expected);
        EXPECT_EQ(record.node_count, static_cast<std::int32_t>(c.expected.size()));
    }
}

// The table and its count are open to other code, so add_nodes may not rely on what it remembers
// of earlier calls. Each step picks numbers whose answer differs between the old table and the
// present one.
TEST(CircuitRecord, NodeTableChangedBesideAddNodesIsSearchedAsItIsNow)
{
    vrn_circuit record("", "");
    ASSERT_TRUE(record.add_nodes(3, 7));
    // Emptied, as a reader does before it reads again.
    record.node_ids.clear();
    record.node_count = 0;
    // 7 was at index 2 before the table was emptied. A remembered entry would leave it out, but it
    // has to be added again, after a new ground.
    ASSERT_TRUE(record.add_nodes(7, 9));
    EXPECT_EQ(record.node_ids, (std::vector<std::int32_t>{0, 7, 9}));
    // Replaced by the dense numbers, as the renumbering does.
    record.node_ids = {0, 1, 2, 3};
    record.node_count = 4;
    // 3 is known only to the replaced table and 9 only to the one before it, so 9 alone is
    // appended, at index 4.
    ASSERT_TRUE(record.add_nodes(3, 9));
    EXPECT_EQ(record.node_ids, (std::vector<std::int32_t>{0, 1, 2, 3, 9}));
}

TEST(CircuitRecord, NodeTableThatCannotGrowKeepsItsEntries)
{
    vrn_circuit record("", "");
    ASSERT_TRUE(record.add_nodes(1, 0));
    counting_allocator::fail_after(0);
    // The result is kept in a local so that the allocator is disarmed before any check runs, as a
    // failing check allocates for its own message.
    const bool added = record.add_nodes(2, 3);
    counting_allocator::disarm();
    EXPECT_FALSE(added);
    EXPECT_STREQ(g_error_text, "Out of memory.");
    // A failed call leaves neither 2 nor 3 behind, and the count still agrees with the table.
    EXPECT_EQ(record.node_ids, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(record.node_count, 2);
    // A known pair needs no growth.
    counting_allocator::fail_after(0);
    EXPECT_TRUE(record.add_nodes(1, 0));
    counting_allocator::disarm();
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
    // D1 and D2 are both unresolved; the message names D1 because it comes first, and the empty
    // slot before it is skipped.
    EXPECT_FALSE(record.check_models());
    EXPECT_STREQ(g_error_text, "Model 'DMOD' for 'D1' is undefined or incorrect.");

    // Two 511-character names make a message that is cut to 511 characters.
    const std::string long_name(511, 'M');
    record.elements.clear();
    record.elements.push_back(element(long_name.c_str(), long_name.c_str()));
    EXPECT_FALSE(record.check_models());
    // "Model '" takes 7 characters, so 504 of the model name's 511 letters fit and the cut falls
    // before its closing quote.
    EXPECT_EQ(std::string(g_error_text), ("Model '" + long_name + "' for '" + long_name).substr(0, 511));
}

TEST(TerminalTable, ResizeMakesRowsAndClearReleasesThem)
{
    terminal_table terms;
    terms.resize_terms(3);
    EXPECT_EQ(terms.count, 3);
    EXPECT_EQ(terms.ids().size(), 3u);
    EXPECT_EQ(terms.ys.size(), 3u);
    terms.set_id(1, 42);
    terms.resize_terms(3);  // the same size keeps the rows
    EXPECT_EQ(terms.ids()[1], 42);
    terms.clear_terms();
    EXPECT_EQ(terms.count, 0);
    EXPECT_TRUE(terms.nodes.empty());
    // Clearing a table that is already empty must do no harm.
    terms.clear_terms();
    EXPECT_EQ(terms.count, 0);
}

namespace {

// The first of the table's rows with an id, found by scanning them.
std::int32_t scanned_row(const terminal_table& terms, std::int32_t id)
{
    // Serves as the reference for find_row. The bound is rows() rather than the length of the id
    // column, because a row that some column lacks does not count.
    for (std::size_t r = 0; r < terms.rows(); ++r)
        if (terms.ids()[r] == id)
            return static_cast<std::int32_t>(r);
    return -1;
}

}  // namespace

// Applies 200 pseudo-random changes to one table and compares find_row with a plain scan after
// nearly each of them, so a lookup index that misses a change shows up as a wrong row.
TEST(TerminalTable, LookupFindsTheFirstRowOfAnIdAfterEveryKindOfChange)
{
    // Duplicates, negative ids, ids far past the row count and the id a row
    // made by resize_terms holds until one is set (0).
    const std::int32_t probes[] = {0,  1,   2,      7,         -1,        -7,        1000,
                                   99, 300, 100000, INT32_MAX, INT32_MIN, 2147483000};
    // A fixed seed makes a failure repeatable with the same build.
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the lowest 8 are
        // dropped. below must not be 0, as it is the divisor.
        return (seed >> 8) % below;
    };
    // With 13 ids spread over some 300 rows, duplicates are plentiful and the first-row rule is
    // tested constantly.
    const auto some_id = [&]() { return probes[next(sizeof probes / sizeof probes[0])]; };

    terminal_table terms;
    const auto expect_scan = [&terms, &probes](const char* after) {
        for (const std::int32_t id : probes)
            ASSERT_EQ(terms.find_row(id), scanned_row(terms, id)) << "id " << id << " after " << after;
    };
    expect_scan("nothing");
    terms.resize_terms(300);
    expect_scan("resize_terms");
    for (int round = 0; round < 200; ++round) {
        switch (next(7)) {
            case 0:
                terms.set_id(next(static_cast<std::uint32_t>(terms.ids().size())), some_id());
                expect_scan("set_id");
                break;
            case 1:
                terms.append_term(some_id(), 1, 2, 3);
                expect_scan("append_term");
                break;
            case 2:
                terms.keep_terms(static_cast<std::int32_t>(terms.rows()) - 1);
                expect_scan("keep_terms");
                break;
            case 3:  // a row that not every column holds is no row
                // The last row stops counting while xs is one short, so an id held only there must
                // give -1 until the column is whole again.
                terms.xs.pop_back();
                expect_scan("a shorter column");
                terms.xs.resize(terms.ids().size(), 0);
                expect_scan("the column made whole");
                break;
            case 4:  // count alone, below and above the columns
                terms.count = static_cast<std::int32_t>(next(400));
                expect_scan("count");
                // The count is put back so that the next round starts with count and columns in
                // agreement.
                terms.count = static_cast<std::int32_t>(terms.ids().size());
                break;
            case 5:
                // Now one id fills the table: it must give row 0 and every other probe -1.
                terms.set_all_ids(some_id());
                expect_scan("set_all_ids");
                for (std::size_t r = 0; r < terms.ids().size(); ++r)
                    terms.set_id(r, some_id());
                expect_scan("set_id in every row");
                break;
            default:  // a second change before the next lookup
                terms.set_id(next(static_cast<std::uint32_t>(terms.ids().size())), some_id());
                break;
        }
        // An emptied table is refilled with 50 rows, since the next round may draw a row number
        // below the row count or pop an entry from xs, and neither works with no rows.
        if (terms.rows() == 0) {
            terms.clear_terms();
            terms.resize_terms(50);
        }
    }
    terms.clear_terms();
    expect_scan("clear_terms");
}

TEST(TerminalTable, LookupMakesItsIndexAgainAfterRunningOutOfMemory)
{
    terminal_table terms;
    terms.append_term(5, 1, 10, 20);
    terms.append_term(9, 2, 30, 40);
    terms.append_term(5, 3, 50, 60);
    counting_allocator::fail_after(0);
    // Appending succeeded earlier and the lookup is what throws, because the index is built when a
    // row is first searched for.
    EXPECT_THROW((void)terms.find_row(9), std::bad_alloc);
    EXPECT_TRUE(counting_allocator::disarm());
    // The failed attempt must not pass for a finished index: 9 is found in row 1, and 5, held by
    // rows 0 and 2, gives row 0.
    EXPECT_EQ(terms.find_row(9), 1);
    EXPECT_EQ(terms.find_row(5), 0);
    EXPECT_EQ(terms.find_row(3), -1);
}
