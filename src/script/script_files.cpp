#include "script/script_files.h"

#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "circuit/error_text.h"

int g_script_folder_refusals = 0;

std::string error_words(int error)
{
    return error != 0 ? std::strerror(error) : "unknown error";
}

namespace {

// Numbers the partial files of this process; never reset, so a name is not
// taken twice by one process.
std::uint64_t partial_number = 0;

// Names tried before a writing gives up on a partial file of its own; only a
// folder full of leftovers of this process id gets that far.
constexpr int k_partial_attempts = 1000;

#if defined(_WIN32)
constexpr int k_refused = ERROR_ACCESS_DENIED;

// Moves tried before a refused one is given up (about a millisecond apart).
constexpr int k_move_attempts = 50;

unsigned long process_id()
{
    return GetCurrentProcessId();
}

int open_exclusive(const char* path)
{
    return _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT, _S_IREAD | _S_IWRITE);
}

std::FILE* open_stream(int descriptor)
{
    return _fdopen(descriptor, "w");
}

void close_descriptor(int descriptor)
{
    (void)_close(descriptor);
}

file_identity identity_of(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return {};
    return {true, info.dwVolumeSerialNumber,
            (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// Opens an existing file with access, sharing everything so that no other
// writing's move or the host's reading is refused meanwhile.
HANDLE open_existing(const char* path, DWORD access)
{
    return CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Deletes the file at path, just found to be earlier, checked again and
// deleted through one handle. 0 when deleted, else the system error; kept tells that another file
// stands there.
int delete_same(const char* path, const file_identity& earlier, bool& kept)
{
    if (g_script_folder_refusals >= 2)
        return k_refused;
    const HANDLE file = open_existing(path, DELETE | FILE_READ_ATTRIBUTES);
    if (file == INVALID_HANDLE_VALUE)
        return static_cast<int>(GetLastError());
    int error = 0;
    if (!(identity_of(file) == earlier)) {
        kept = true;
    } else {
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        if (!SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition))
            error = static_cast<int>(GetLastError());
    }
    CloseHandle(file);
    return error;
}

// Truncates the file at path to 0 bytes when it is earlier. 0 when done, else
// the system error; kept as above.
int empty_same(const char* path, const file_identity& earlier, bool& kept)
{
    if (g_script_folder_refusals >= 3)
        return k_refused;
    const HANDLE file = open_existing(path, GENERIC_WRITE | FILE_READ_ATTRIBUTES);
    if (file == INVALID_HANDLE_VALUE)
        return static_cast<int>(GetLastError());
    int error = 0;
    if (!(identity_of(file) == earlier))
        kept = true;
    else if (!SetEndOfFile(file))
        error = static_cast<int>(GetLastError());
    CloseHandle(file);
    return error;
}
#else
constexpr int k_refused = EACCES;

unsigned long process_id()
{
    return static_cast<unsigned long>(getpid());
}

int open_exclusive(const char* path)
{
    return open(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
}

std::FILE* open_stream(int descriptor)
{
    return fdopen(descriptor, "w");
}

void close_descriptor(int descriptor)
{
    (void)close(descriptor);
}

file_identity identity_of(const struct stat& status)
{
    if (!S_ISREG(status.st_mode))
        return {};
    return {true, static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// Removes the file at path, just found to be earlier. With a partial file of
// its own, the script is moved onto that name first and checked again there:
// what was moved is exactly what gets removed, and a script that turns out to
// be another writing's goes back under its name. 0 when removed, else the
// errno; kept tells that another file stands there.
int remove_same(const char* path, const file_identity& earlier, const char* own, bool& kept)
{
    if (g_script_folder_refusals >= 2)
        return k_refused;
    if (own == nullptr)
        return unlink(path) == 0 ? 0 : errno;
    if (rename(path, own) != 0)
        return errno;
    if (identify_file(own) == earlier)
        return unlink(own) == 0 ? 0 : errno;
    // Another writing's script arrived between the check and the move. A link
    // puts it back without replacing a script that has come since; should the
    // link not be possible, the move back does it.
    kept = true;
    if (link(own, path) != 0 && errno != EEXIST)
        (void)rename(own, path);
    return 0;
}

// Truncates the file at path to 0 bytes when it is earlier, checked and
// truncated through one descriptor (never through a symbolic link, never
// waiting on a pipe). 0 when done, else the errno; kept as above.
int empty_same(const char* path, const file_identity& earlier, bool& kept)
{
    if (g_script_folder_refusals >= 3)
        return k_refused;
    const int file = open(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return errno;
    int error = 0;
    struct stat status;
    if (fstat(file, &status) != 0)
        error = errno;
    else if (!(identity_of(status) == earlier))
        kept = true;
    else if (ftruncate(file, 0) != 0)
        error = errno;
    (void)close(file);
    return error;
}
#endif

}  // namespace

file_identity identify_file(const char* path) noexcept
{
#if defined(_WIN32)
    const HANDLE file = open_existing(path, FILE_READ_ATTRIBUTES);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    const file_identity identity = identity_of(file);
    CloseHandle(file);
    return identity;
#else
    struct stat status;
    if (lstat(path, &status) != 0)
        return {};
    return identity_of(status);
#endif
}

std::FILE* create_partial_file(const std::string& folder, std::string& path, std::string& error)
{
    for (int attempt = 0; attempt < k_partial_attempts; ++attempt) {
        path = folder + format_text("VeltrCkt.vbs.%lu-%llu.part", process_id(),
                                    static_cast<unsigned long long>(++partial_number));
        errno = 0;
        const int descriptor = g_script_folder_refusals >= 1 ? -1 : open_exclusive(path.c_str());
        const int open_error = g_script_folder_refusals >= 1 ? EACCES : errno;
        if (descriptor >= 0) {
            errno = 0;
            std::FILE* file = open_stream(descriptor);
            if (file != nullptr)
                return file;
            const int stream_error = errno;
            close_descriptor(descriptor);
            (void)std::remove(path.c_str());
            error = error_words(stream_error);
            return nullptr;
        }
        if (open_error != EEXIST) {
            error = error_words(open_error);
            return nullptr;
        }
    }
    error = error_words(EEXIST);
    return nullptr;
}

bool replace_file(const std::string& from, const std::string& to, std::string& reason)
{
#if defined(_WIN32)
    // While another writing's move onto the same name is under way (or a
    // reader has the script open without sharing its deletion), the system
    // refuses the move for a moment: it is tried again a few times, though
    // not over a folder, which no retry will replace.
    DWORD error = 0;
    for (int attempt = 0; attempt < k_move_attempts; ++attempt) {
        if (attempt > 0)
            Sleep(1);
        if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        error = GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)
            break;
        const DWORD attributes = GetFileAttributesA(to.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            break;
    }
    reason =
        format_text("cannot replace %s (system error %lu)", to.c_str(), static_cast<unsigned long>(error));
    return false;
#else
    errno = 0;
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    reason = format_text("cannot replace %s: %s", to.c_str(), error_words(errno).c_str());
    return false;
#endif
}

earlier_script retire_earlier_script(const char* target, const file_identity& earlier,
                                     const char* own) noexcept
{
    earlier_script result;
    const file_identity present = identify_file(target);
    if (!present.regular || !earlier.regular || !(present == earlier)) {
        // Nothing of the writing's own stands there: the earlier script is
        // gone, or was never there, or another writing's script replaced it.
        if (own != nullptr)
            (void)std::remove(own);
        result.what = present.regular ? earlier_script::kept : earlier_script::none;
        return result;
    }
    bool kept = false;
#if defined(_WIN32)
    if (own != nullptr)
        (void)DeleteFileA(own);
    result.remove_error = delete_same(target, earlier, kept);
#else
    result.remove_error = remove_same(target, earlier, own, kept);
    // Whatever the outcome, the partial file's name is this writing's to clear:
    // it holds the partial file, the script moved there, or nothing.
    if (own != nullptr)
        (void)unlink(own);
#endif
    if (kept) {
        result.what = earlier_script::kept;
        return result;
    }
    if (result.remove_error == 0) {
        result.what = earlier_script::removed;
        return result;
    }
    if (!identify_file(target).regular) {
        result.what = earlier_script::none;
        return result;
    }
    result.empty_error = empty_same(target, earlier, kept);
    result.what = kept                      ? earlier_script::kept
                  : result.empty_error == 0 ? earlier_script::emptied
                                            : earlier_script::stays;
    return result;
}

std::string system_error_words(int error)
{
#if defined(_WIN32)
    return format_text("system error %d", error);
#else
    return error_words(error);
#endif
}
