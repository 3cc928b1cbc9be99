// The process-wide message of the last failed import step and the helpers that write it.
#pragma once

#include <cstdarg>
#include <string>

#if defined(__MINGW32__)
// The MinGW runtime's C99 formatting (__USE_MINGW_ANSI_STDIO) understands %zu and %lld.
#define VRN_PRINTF(format_index, first_arg) __attribute__((format(gnu_printf, format_index, first_arg)))
#elif defined(__GNUC__)
#define VRN_PRINTF(format_index, first_arg) __attribute__((format(printf, format_index, first_arg)))
#else
#define VRN_PRINTF(format_index, first_arg)
#endif

// The message of the last failure of the import pipeline; empty (first byte 0)
// when there is none. A message holds at most 511 characters; a longer one is cut.
extern char g_error_text[512];

// Empties g_error_text.
void clear_error() noexcept;

// Replaces the message with a formatted one, cut to 511 characters, and returns
// false. Never pass g_error_text itself as an argument.
bool fail(const char* format, ...) noexcept VRN_PRINTF(1, 2);

// The same, but keeps a message that is already there, so the caller reports the
// first problem it meets rather than the last.
bool fail_first(const char* format, ...) noexcept VRN_PRINTF(1, 2);

// Formats into a string of whatever length the text needs (element lines and
// model texts, whose size grows with their values).
std::string format_text(const char* format, ...) VRN_PRINTF(1, 2);
std::string format_text_v(const char* format, std::va_list args);

// Appends a formatted text to out.
void append_text(std::string& out, const char* format, ...) VRN_PRINTF(2, 3);
