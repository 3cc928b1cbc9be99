// Scratch file and folder names for tests that are unique per process and per
// test, so parallel test runs (ctest -j, several build folders) never share one.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#if defined(_WIN32)
#include <process.h>
#define VRN_TEST_PID() _getpid()
#else
#include <unistd.h>
#define VRN_TEST_PID() getpid()
#endif

// A path in the temporary folder whose name holds tag, the running test's name,
// the process id and a counter.
inline std::string scratch_path(const std::string& tag)
{
    static std::atomic<int> counter{0};
    std::string test = "outside-test";
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        test = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : test)
        if (c == '/' || c == '\\')
            c = '_';
    const auto dir = std::filesystem::temp_directory_path();
    return (dir / ("vrn-" + tag + "-" + test + "-" + std::to_string(VRN_TEST_PID()) + "-" +
                   std::to_string(counter++)))
        .string();
}
