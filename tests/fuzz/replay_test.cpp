// Every stored input of the fuzz targets, replayed as an ordinary test in every
// build: the seed corpus of each target and every input that once broke a
// promise (fuzz/regressions). A broken promise fails the input's test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz_support.h"
#include "vrncircuit/vrncircuit.h"

void fuzz_failure(const std::string& what)
{
    ADD_FAILURE() << what;
}

namespace {

// The stored inputs of a target, in name order.
std::vector<std::filesystem::path> inputs_of(const std::string& target)
{
    std::vector<std::filesystem::path> files;
    const std::filesystem::path fuzz = std::filesystem::path(VRN_SOURCE_DIR) / "fuzz";
    for (const char* folder : {"corpus", "regressions"}) {
        const std::filesystem::path dir = fuzz / folder / target;
        if (!std::filesystem::is_directory(dir))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void replay(const std::string& target, int (*run)(const std::uint8_t*, std::size_t))
{
    const std::vector<std::filesystem::path> files = inputs_of(target);
    EXPECT_FALSE(files.empty()) << "no stored inputs for " << target;
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
}

// The files the inputs became go with the test run.
class fuzz_folder_removal : public ::testing::Environment {
public:
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(fuzz_folder(), ignored);
    }
};

const ::testing::Environment* const k_removal = ::testing::AddGlobalTestEnvironment(new fuzz_folder_removal);

}  // namespace

TEST(FuzzReplay, NetlistInputs)
{
    replay("netlist", fuzz_netlist);
}

TEST(FuzzReplay, ExpressionInputs)
{
    replay("expression", fuzz_expression);
}

TEST(FuzzReplay, SchematicInputs)
{
    replay("schematic", fuzz_schematic);
}
