/*
 * Formats printf-style text along two paths. Failures pass through write_message, which stores the
 * code on the present record, if there is one, and the cut text in the process-wide buffer;
 * returning false lets a caller report and give up in one statement. Other texts pass through
 * format_text_v, which returns a string of full length.
 */
#include "circuit/error_text.h"

#include <cstdio>
#include <cstring>

#include "circuit/circuit.h"

char g_error_text[512] = {};

void clear_error() noexcept
{
    g_error_text[0] = '\0';
    if (g_circuit != nullptr)
        g_circuit->failure = failure_record{};
}

namespace {

// Writes the message and its failure: the one place that writes g_error_text.
void write_message(failure_record failure, const char* format, std::va_list args) noexcept
{
    if (g_circuit != nullptr)
        g_circuit->failure = failure;
    // Format into a local buffer first, so a message may quote an earlier one.
    char text[sizeof g_error_text];
    const int n = std::vsnprintf(text, sizeof text, format, args);
    // A formatting error leaves an empty message, while the code stored above stays on the record.
    if (n < 0)
        text[0] = '\0';
    std::memcpy(g_error_text, text, sizeof text);
    g_error_text[sizeof g_error_text - 1] = '\0';
}

}  // namespace

bool fail(failure_code code, const char* format, ...) noexcept
{
    std::va_list args;
    va_start(args, format);
    write_message({code, -1}, format, args);
    va_end(args);
    return false;
}

bool fail_element(failure_code code, std::int32_t element, const char* format, ...) noexcept
{
    std::va_list args;
    va_start(args, format);
    write_message({code, element}, format, args);
    va_end(args);
    return false;
}

bool fail_first(failure_code code, const char* format, ...) noexcept
{
    // The text decides, not the record's code, so this also works when there is no record.
    if (g_error_text[0] != '\0')
        return false;
    std::va_list args;
    va_start(args, format);
    write_message({code, -1}, format, args);
    va_end(args);
    return false;
}

std::string format_text_v(const char* format, std::va_list args)
{
    std::va_list copy;
    // The first pass uses up the list it is given; args must stay fresh for the second.
    va_copy(copy, args);
    char small[256];
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0)
        return std::string();
    // n leaves out the terminator: 255 characters still fit here, 256 take the second pass.
    if (static_cast<std::size_t>(n) < sizeof small)
        return std::string(small, static_cast<std::size_t>(n));
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

std::string format_text(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::string text = format_text_v(format, args);
    va_end(args);
    return text;
}

void append_text(std::string& out, const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    // The text is complete before out changes, so an argument may point into out.
    out += format_text_v(format, args);
    va_end(args);
}
