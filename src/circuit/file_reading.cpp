#include "circuit/file_reading.h"

#include <filesystem>
#include <new>
#include <system_error>

std::int64_t g_reads_before_failure = -1;

namespace {

// The file on which the last made-up failure happened; a real failure sets the
// file's own error indicator instead.
std::FILE* g_failed_file = nullptr;

// Counts one read; true when it is to fail.
bool read_fails(std::FILE* file) noexcept
{
    if (g_reads_before_failure < 0)
        return false;
    if (g_reads_before_failure > 0) {
        --g_reads_before_failure;
        return false;
    }
    g_failed_file = file;
    return true;
}

}  // namespace

std::FILE* open_circuit_file(const char* path)
{
    g_failed_file = nullptr;
    if (path == nullptr)
        return nullptr;
    // Some C libraries open a directory for reading and only fail its reads. A
    // name the file system library cannot convert is left to the C library.
    try {
        std::error_code error;
        if (std::filesystem::is_directory(std::filesystem::path(path), error))
            return nullptr;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
    }
    return std::fopen(path, "r");
}

char* read_text(char* buffer, int size, std::FILE* file) noexcept
{
    if (read_fails(file))
        return nullptr;
    return std::fgets(buffer, size, file);
}

int read_char(std::FILE* file) noexcept
{
    if (read_fails(file))
        return EOF;
    return std::fgetc(file);
}

std::size_t read_block(char* buffer, std::size_t size, std::FILE* file) noexcept
{
    if (read_fails(file))
        return 0;
    return std::fread(buffer, 1, size, file);
}

bool read_failed(std::FILE* file) noexcept
{
    if (file == nullptr)
        return false;
    return std::ferror(file) != 0 || file == g_failed_file;
}
