// Reads that fail part way: the k-th read of an import and every read after it
// fail, for k = 0, 1, 2, ... until an import completes. Each import under such a
// fault fails with the read-error message of the file it was reading (never
// with another message, never with success and data missing) or, when only a
// read it did not need failed, succeeds with the complete circuit; the next
// import, with reads working again, gives the complete circuit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "circuit/circuit.h"
#include "circuit/file_reading.h"
#include "fault_fixture.h"

namespace {

class ReadFailureTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        g_reads_before_failure = -1;
        ClearMemory(nullptr, nullptr);
    }
};

}  // namespace

TEST_F(ReadFailureTest, EveryReadThatFailsEndsTheImportWithTheReadMessage)
{
    for (const bundled_circuit& circuit : bundled_circuits()) {
        SCOPED_TRACE(circuit.file);
        const circuit_copy copy(circuit);
        char error[512];
        ASSERT_TRUE(copy.import(error)) << error;
        const std::string complete = copy.summary();
        bool source_types_failed = false;
        for (std::int64_t k = 0;; ++k) {
            SCOPED_TRACE("read " + std::to_string(k));
            g_reads_before_failure = k;
            const bool imported = copy.import(error);
            const bool reached = g_reads_before_failure == 0;
            g_reads_before_failure = -1;
            if (!reached) {
                // Every read succeeded: the import is the undisturbed one.
                ASSERT_TRUE(imported) << error;
                EXPECT_EQ(copy.summary(), complete);
                break;
            }
            if (imported) {
                // Only a read the import does not need failed (the line read
                // ahead after ".END"): the data is complete.
                EXPECT_EQ(copy.summary(), complete);
            } else {
                const bool in_source_types = std::strcmp(error, k_source_type_read_error_message) == 0;
                if (!in_source_types) {
                    EXPECT_STREQ(error, k_circuit_read_error_message);
                }
                ASSERT_NE(g_circuit, nullptr);
                EXPECT_EQ(g_circuit->failure.code, in_source_types ? failure_code::source_type_file_unreadable
                                                                   : failure_code::circuit_file_unreadable);
                source_types_failed = source_types_failed || in_source_types;
                char query[512] = "";
                EXPECT_FALSE(ImportCircuit(nullptr, query));
                EXPECT_STREQ(query, error);
            }
            expect_no_partial_script(copy);
            ASSERT_TRUE(copy.import(error)) << error;
            EXPECT_EQ(copy.summary(), complete);
            ASSERT_LT(k, 100000) << "the import never completes";
        }
        EXPECT_EQ(source_types_failed, !circuit.source_types.empty());
    }
}

// A directory where the circuit file should be cannot be opened; one where the
// source-type file should be is no source-type file.
TEST_F(ReadFailureTest, DirectoryIsNoCircuitFile)
{
    const scratch_folder dir("faults-directory");
    for (const char* name : {"net.spi", "net.sph", "drawing.ckt"})
        std::filesystem::create_directory(dir.file(name));
    const std::string spi = dir.file("net.spi").string();
    const std::string ckt = dir.file("drawing.ckt").string();
    char error[512];
    InitializeWinding(nullptr, 0);
    EXPECT_FALSE(ImportCircuit(spi.c_str(), error));
    EXPECT_EQ(std::string(error), "Project may be corrupt. Unable to\nopen netlist file\n'" + spi + "'.");
    EXPECT_FALSE(ImportCircuit(ckt.c_str(), error));
    EXPECT_EQ(std::string(error),
              "Project may be corrupt. Unable to\nopen Schematic Capture circuit file\n'" + ckt + "'.");

    const bundled_circuit schematic{"tests/script/data/rectifier.ckt", {}, ""};
    const circuit_copy copy(schematic);
    std::filesystem::create_directory(std::filesystem::path(copy.path()).replace_extension(".src"));
    EXPECT_TRUE(copy.import(error)) << error;
}
