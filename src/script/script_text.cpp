#include "script/script_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

std::FILE* script_file = nullptr;
long long line_start = 0;
script_write_state script_writes;
long long g_script_writes_before_failure = -1;

namespace {

// Writes the length bytes at text, recording a failure in script_writes and
// the position the write reached.
bool write_bytes(const char* text, std::size_t length)
{
    bool written = false;
    if (g_script_writes_before_failure != 0) {
        if (g_script_writes_before_failure > 0)
            --g_script_writes_before_failure;
        errno = 0;
        written = std::fwrite(text, 1, length, script_file) == length;
        if (written) {
            script_writes.position += static_cast<long long>(length);
#if defined(_WIN32)
            // Text mode stores a newline as "\r\n".
            script_writes.position += std::count(text, text + length, '\n');
#endif
        }
    } else {
        errno = ENOSPC;
    }
    if (!written && !script_writes.failed) {
        script_writes.failed = true;
        script_writes.error = errno;
    }
    return written;
}

// emit_token for a text of length bytes.
bool emit_measured(const char* text, std::size_t length)
{
    if (script_writes.position - line_start + static_cast<long long>(length) > k_script_line_limit) {
        // The continuation belongs to the new line: its underscore, its stored
        // newline and its indent all count towards the next measurement.
        const long long position = script_writes.position;
        write_bytes("_\n  ", 4);
        line_start = position;
    }
    return write_bytes(text, length);
}

// Writes the separator after a token that was written; a null separator is none.
bool finish_with(bool written, const char* separator)
{
    if (written && separator != nullptr)
        write_script_text(separator);
    return written;
}

}  // namespace

bool write_script_text(const char* text)
{
    if (script_file == nullptr || text == nullptr)
        return false;
    return write_bytes(text, std::strlen(text));
}

bool emit_token(const char* text)
{
    if (script_file == nullptr || text == nullptr)
        return false;
    return emit_measured(text, std::strlen(text));
}

bool is_script_literal(const char* text) noexcept
{
    if (text == nullptr)
        return false;
    for (; *text != '\0'; ++text) {
        const auto b = static_cast<unsigned char>(*text);
        if (b < 0x20 || b > 0x7E)
            return false;
    }
    return true;
}

bool emit_quoted(const char* text, const char* separator)
{
    if (script_file == nullptr || !is_script_literal(text))
        return false;
    std::string quoted;
    quoted.reserve(std::strlen(text) + 2);
    quoted += '"';
    for (const char* p = text; *p != '\0'; ++p) {
        quoted += *p;
        if (*p == '"')
            quoted += '"';
    }
    quoted += '"';
    return finish_with(emit_measured(quoted.data(), quoted.size()), separator);
}

bool emit_number(double x, const char* separator)
{
    if (script_file == nullptr)
        return false;
    char number[64];
    std::snprintf(number, sizeof number, "%g", x);
    return finish_with(emit_token(number), separator);
}

bool emit_pair(const char* key, const char* value, const char* separator)
{
    if (!emit_quoted(key, ", "))
        return false;
    return emit_quoted(value, separator != nullptr ? separator : ", ");
}

bool emit_flag(const char* key, bool flag, const char* separator)
{
    if (!emit_quoted(key, ", "))
        return false;
    const std::string token =
        std::string(flag ? "true" : "false") + (separator != nullptr ? separator : ", ");
    return emit_token(token.c_str());
}

bool end_line()
{
    if (script_file == nullptr)
        return false;
    line_start = script_writes.position;
    return write_script_text("\n");
}
