#include "script/script_text.h"

#include <cerrno>
#include <cstring>
#include <string>

std::FILE* script_file = nullptr;
long long line_start = 0;
script_write_state script_writes;
long long g_script_writes_before_failure = -1;

namespace {

#if defined(_WIN32)
constexpr long long k_stored_newline = 2;  // "\r\n" in text mode
#else
constexpr long long k_stored_newline = 1;
#endif

// The bytes text takes in the file.
long long stored_length(const char* text) noexcept
{
    long long length = 0;
    for (const char* p = text; *p != '\0'; ++p)
        length += *p == '\n' ? k_stored_newline : 1;
    return length;
}

}  // namespace

bool write_script_text(const char* text)
{
    if (script_file == nullptr || text == nullptr)
        return false;
    bool written = false;
    if (g_script_writes_before_failure != 0) {
        if (g_script_writes_before_failure > 0)
            --g_script_writes_before_failure;
        errno = 0;
        written = std::fputs(text, script_file) >= 0;
        if (written)
            script_writes.position += stored_length(text);
    } else {
        errno = ENOSPC;
    }
    if (!written && !script_writes.failed) {
        script_writes.failed = true;
        script_writes.error = errno;
    }
    return written;
}

namespace {

bool write_raw(const char* text)
{
    return write_script_text(text);
}

// Writes the separator after a token that was written; a null separator is none.
bool finish_with(bool written, const char* separator)
{
    if (written && separator != nullptr)
        write_raw(separator);
    return written;
}

}  // namespace

bool emit_token(const char* text)
{
    if (script_file == nullptr || text == nullptr)
        return false;
    const long long position = script_writes.position;
    const auto length = static_cast<long long>(std::strlen(text));
    if (position - line_start + length > k_script_line_limit) {
        // The continuation belongs to the new line: its underscore, its stored
        // newline and its indent all count towards the next measurement.
        write_raw("_\n  ");
        line_start = position;
    }
    return write_raw(text);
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
    std::string quoted = "\"";
    for (const char* p = text; *p != '\0'; ++p) {
        quoted += *p;
        if (*p == '"')
            quoted += '"';
    }
    quoted += '"';
    return finish_with(emit_token(quoted.c_str()), separator);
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
    return write_raw("\n");
}
