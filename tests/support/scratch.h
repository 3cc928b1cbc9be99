// Scratch file and folder names for tests that are unique per process and per
// test, so parallel test runs (ctest -j, several build folders) never share one.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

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

// A folder of its own for one test, made when the object is made and removed
// with everything in it when the object goes. Fixtures hold one as a member, so
// the folder outlives their TearDown: files the library still holds open are
// released before the folder is removed. A folder that cannot be removed fails
// the running test.
class scratch_folder {
public:
    explicit scratch_folder(const std::string& tag) : path_(scratch_path(tag))
    {
        std::filesystem::create_directories(path_);
    }

    ~scratch_folder()
    {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
        if (error)
            ADD_FAILURE() << "cannot remove " << path_.string() << ": " << error.message();
    }

    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // The path of the file name in the folder.
    std::filesystem::path file(const std::string& name) const { return path_ / name; }

    // Writes text byte for byte as the file name and returns the file's path.
    std::string write(const std::string& name, const std::string& text) const
    {
        const std::string path = file(name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

private:
    std::filesystem::path path_;
};

// A scratch file holding bytes, open for reading from its start (mode "r"
// reads it in text mode); closed and removed when the object goes.
class scratch_file {
public:
    scratch_file(const std::string& tag, const std::string& bytes, const char* mode = "rb")
        : path_(scratch_path(tag))
    {
        std::FILE* out = std::fopen(path_.c_str(), "wb");
        EXPECT_NE(out, nullptr);
        if (out != nullptr) {
            std::fwrite(bytes.data(), 1, bytes.size(), out);
            std::fclose(out);
        }
        file_ = std::fopen(path_.c_str(), mode);
        EXPECT_NE(file_, nullptr);
    }

    ~scratch_file()
    {
        if (file_ != nullptr)
            std::fclose(file_);
        std::remove(path_.c_str());
    }

    scratch_file(const scratch_file&) = delete;
    scratch_file& operator=(const scratch_file&) = delete;

    std::FILE* get() const { return file_; }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};
