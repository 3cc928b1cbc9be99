// The winding file of --winding-file: its bounds, its reading line by line
// and its errors.
#include "cli/winding_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// The bounds of a winding file, so that a file that is no list of windings
// (a device, a file of another kind, a huge one) ends the run at once with a
// reason instead of filling the memory: a line holds at most a few SPECs'
// worth (a name has at most 511 characters, its parts a few dozen), the file
// at most 64 MiB, and a run declares at most a million windings, ten times
// the windings of the largest machine the benchmarks import.
constexpr std::size_t k_winding_line_max = 4096;                 // characters, the line end left out
constexpr std::uintmax_t k_winding_file_max = 64 * 1024 * 1024;  // bytes
constexpr std::size_t k_windings_max = 1000000;

// The error of a winding file that cannot be read, with the reason.
std::string winding_file_error(const std::string& path, const std::string& reason)
{
    return "cannot read the winding file '" + path + "': " + reason;
}

// The error of a line of a winding file: the file, the line and the reason.
std::string winding_line_error(const std::string& path, std::size_t line_number, const std::string& reason)
{
    return path + ":" + std::to_string(line_number) + ": " + reason;
}

std::string winding_line_too_long()
{
    return "the line is longer than " + std::to_string(k_winding_line_max) +
           " characters; a SPEC is a name of at most 511 characters and a few parts";
}

const char k_winding_file_too_large[] = "it is larger than 64 MiB, the most a winding file may hold";

// Why a winding file is refused before it is opened (a folder, a regular file
// beyond the bound), or empty when it may be read.
std::string winding_file_refusal(const std::string& path)
{
    // A folder opens for reading on some systems and fails only when read.
    std::error_code status_error;
    const std::filesystem::file_status status = std::filesystem::status(path, status_error);
    if (std::filesystem::is_directory(status))
        return "it is a folder";
    if (std::filesystem::is_regular_file(status)) {
        std::error_code size_error;
        const std::uintmax_t size = std::filesystem::file_size(path, size_error);
        if (!size_error && size > k_winding_file_max)
            return k_winding_file_too_large;
    }
    return {};
}

// Reads an open winding file a block at a time and hands take_line each line,
// its line feed left out, with its number. A line longer than the bound, a NUL
// byte and a file beyond the bound end the reading with error set; so does
// take_line returning false, which sets error itself.
template <class TakeLine>
bool read_winding_lines(std::FILE* file, const std::string& path, std::string& error, TakeLine take_line)
{
    std::size_t line_number = 1;
    std::string line;
    std::vector<char> block(65536);
    std::uintmax_t total = 0;
    errno = 0;
    for (;;) {
        const std::size_t got = std::fread(block.data(), 1, block.size(), file);
        total += got;
        if (total > k_winding_file_max) {
            error = winding_file_error(path, k_winding_file_too_large);
            return false;
        }
        const char* next = block.data();
        const char* const end = block.data() + got;
        while (next < end) {
            const char* feed =
                static_cast<const char*>(std::memchr(next, '\n', static_cast<std::size_t>(end - next)));
            const char* const stop = feed != nullptr ? feed : end;
            // The line may grow by one character past its bound, the carriage
            // return a line feed would take off; a byte more cannot be a declaration.
            const std::size_t room = k_winding_line_max + 1 - line.size();
            const std::size_t piece = std::min(room, static_cast<std::size_t>(stop - next));
            if (const void* nul = std::memchr(next, '\0', piece)) {
                const std::size_t column =
                    line.size() + static_cast<std::size_t>(static_cast<const char*>(nul) - next) + 1;
                error = winding_line_error(path, line_number,
                                           "the line holds a NUL byte at column " + std::to_string(column) +
                                               "; a winding file is text");
                return false;
            }
            if (piece < static_cast<std::size_t>(stop - next)) {
                error = winding_line_error(path, line_number, winding_line_too_long());
                return false;
            }
            line.append(next, piece);
            if (feed == nullptr)
                break;
            if (!take_line(line, line_number))
                return false;
            line.clear();
            ++line_number;
            next = feed + 1;
        }
        if (got < block.size())
            break;
    }
    if (std::ferror(file) != 0) {
        error = winding_file_error(path, errno != 0 ? std::strerror(errno) : "a read failed");
        return false;
    }
    // The last line needs no line feed.
    return line.empty() || take_line(line, line_number);
}

}  // namespace

bool take_winding_file(tool_options& options, std::string_view value, std::string& error)
{
    if (value.empty()) {
        error = "option '--winding-file' needs a file name";
        return false;
    }
    const std::string path(value);
    const auto unreadable = [&](const std::string& reason) {
        error = winding_file_error(path, reason);
        return false;
    };
    if (const std::string refusal = winding_file_refusal(path); !refusal.empty())
        return unreadable(refusal);
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return unreadable(errno != 0 ? std::strerror(errno) : "cannot be opened");
    options.winding_files.push_back(path);
    struct closer {
        void operator()(std::FILE* f) const noexcept { std::fclose(f); }
    };
    const std::unique_ptr<std::FILE, closer> held(file);

    std::string reason;
    return read_winding_lines(file, path, error, [&](std::string& line, std::size_t line_number) {
        const auto at_line = [&](const std::string& why) {
            error = winding_line_error(path, line_number, why);
            return false;
        };
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > k_winding_line_max)
            return at_line(winding_line_too_long());
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            return true;
        if (options.windings.size() >= k_windings_max)
            return at_line("more than " + std::to_string(k_windings_max) +
                           " windings, the most a run declares");
        winding_option winding;
        if (!parse_winding_declaration(line, winding, reason))
            return at_line(reason);
        options.windings.push_back(std::move(winding));
        return true;
    });
}
