// Allocations that fail: the k-th allocation of an import fails, for k = 0, 1,
// 2, ... until an import completes. Nothing escapes the exported functions; the
// import fails with "Out of memory." (or, when the failure hit nothing the
// import needed, succeeds with the complete circuit), leaves no partial script,
// and the next import gives the complete circuit. Then many host cycles on the
// bundled circuits leave no block alive behind them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "fault_fixture.h"
#include "support/counting_allocator.h"

namespace {

class AllocationFailureTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        counting_allocator::disarm();
        ClearMemory(nullptr, nullptr);
    }
};

}  // namespace

TEST_F(AllocationFailureTest, EveryFailedAllocationEndsTheImportWithOutOfMemory)
{
    for (const bundled_circuit& circuit : bundled_circuits()) {
        SCOPED_TRACE(circuit.file);
        const circuit_copy copy(circuit);
        char error[512];
        ASSERT_TRUE(copy.import(error)) << error;
        const std::string complete = copy.summary();
        std::vector<winding_record> records = copy.winding_records();
        for (std::int64_t k = 0;; ++k) {
            SCOPED_TRACE("allocation " + std::to_string(k));
            InitializeWinding(records.empty() ? nullptr : records.data(),
                              static_cast<std::int32_t>(records.size()));
            counting_allocator::fail_after(k);
            const bool imported = ImportCircuit(copy.path().c_str(), error);
            const bool failed = counting_allocator::disarm();
            if (imported) {
                EXPECT_EQ(copy.summary(), complete);
                if (!failed)
                    break;
            } else {
                ASSERT_TRUE(failed) << error;
                EXPECT_STREQ(error, "Out of memory.");
                ASSERT_NE(g_circuit, nullptr);
                EXPECT_EQ(g_circuit->failure.code, failure_code::out_of_memory);
            }
            expect_no_partial_script(copy);
            ASSERT_TRUE(copy.import(error)) << error;
            EXPECT_EQ(copy.summary(), complete);
            ASSERT_LT(k, 1000000) << "the import never completes";
        }
    }
}

// The queries after an import, each allocation of them failing in turn: a list
// comes back whole or empty, GetSourceType answers false when it had to give
// up, and the next queries answer in full.
TEST_F(AllocationFailureTest, QueriesThatRunOutOfMemoryGiveEmptyLists)
{
    const circuit_copy copy(bundled_circuits().front());
    char error[512];
    ASSERT_TRUE(copy.import(error)) << error;
    const std::string complete = copy.summary();
    using list_query = void (*)(name_entry**, std::int32_t*);
    for (list_query query :
         {list_query{GetInductorName}, list_query{GetCurrentProbe}, list_query{GetVoltageProbe}}) {
        for (std::int64_t k = 0;; ++k) {
            name_entry* names = nullptr;
            std::int32_t count = -1;
            counting_allocator::fail_after(k);
            query(&names, &count);
            const bool failed = counting_allocator::disarm();
            if (failed) {
                EXPECT_EQ(names, nullptr);
                EXPECT_EQ(count, 0);
            }
            ClearProbeMemory(reinterpret_cast<void**>(&names), nullptr);
            if (!failed)
                break;
        }
    }
    for (std::int64_t k = 0;; ++k) {
        source_type_record* sources = nullptr;
        std::int32_t count = 0;
        counting_allocator::fail_after(k);
        const bool merged = GetSourceType(&sources, &count);
        const bool failed = counting_allocator::disarm();
        if (failed) {
            EXPECT_FALSE(merged);
            EXPECT_EQ(sources, nullptr);
            EXPECT_EQ(count, 0);
        }
        ClearProbeMemory(reinterpret_cast<void**>(&sources), nullptr);
        if (!failed)
            break;
    }
    EXPECT_EQ(copy.summary(), complete);
}

// InitializeWinding, ImportCircuit, every query and ClearMemory, over and over
// on the bundled circuits in turn: after every round the same blocks are alive
// as after the first, so nothing piles up.
TEST_F(AllocationFailureTest, HostCyclesKeepMemoryFlat)
{
    std::vector<std::unique_ptr<circuit_copy>> copies;
    for (const bundled_circuit& circuit : bundled_circuits())
        copies.push_back(std::make_unique<circuit_copy>(circuit));
    std::vector<std::string> complete;
    std::int64_t baseline = -1;
    const int cycles = 10000;
    for (int cycle = 0; cycle < cycles;) {
        for (std::size_t i = 0; i < copies.size() && cycle < cycles; ++i, ++cycle) {
            char error[512];
            ASSERT_TRUE(copies[i]->import(error)) << error;
            const std::string summary = copies[i]->summary();  // every query
            if (complete.size() <= i)
                complete.push_back(summary);
            else if (summary != complete[i])
                FAIL() << "cycle " << cycle << " of " << copies.size() << " answered differently";
            ClearMemory(nullptr, nullptr);
        }
        if (baseline < 0)
            baseline = counting_allocator::g_live_blocks;
        ASSERT_EQ(counting_allocator::g_live_blocks, baseline) << "after cycle " << cycle;
    }
}
