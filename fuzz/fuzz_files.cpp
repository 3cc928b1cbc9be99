/*
 * Gives each process its own scratch folder, named by process id so that parallel runs do not
 * overwrite each other's input files, and writes and removes files there by bare name.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "fuzz_support.h"

#if defined(_WIN32)
#include <process.h>
#define VRN_FUZZ_PID() _getpid()
#else
#include <unistd.h>
#define VRN_FUZZ_PID() getpid()
#endif

const std::string& fuzz_folder()
{
    static const std::string folder = [] {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("vrn-fuzz-" + std::to_string(VRN_FUZZ_PID()));
        std::filesystem::create_directories(path);
        // The trailing separator lets callers append a file name directly.
        return path.string() + static_cast<char>(std::filesystem::path::preferred_separator);
    }();
    return folder;
}

std::string fuzz_write(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz_folder() + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        fuzz_failure("cannot write " + path);
        return path;
    }
    // Empty input skips the write; opening with "wb" has already left an empty file.
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        fuzz_failure("cannot write " + path);
    std::fclose(file);
    return path;
}

void fuzz_remove(const std::string& name)
{
    // The error code overload keeps a failed removal from throwing; an absent file is no error.
    std::error_code ignored;
    std::filesystem::remove(fuzz_folder() + name, ignored);
}
