// The editor script's text: physical lines broken before 80 columns, and the
// bare, quoted, number and flag arguments its commands are built from.
#pragma once

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

// The script being written; null when none is. Every operation of the script
// writer does nothing and returns false while it is null. It is opened in text
// mode, so a stored newline may take more than one byte.
extern std::FILE* script_file;

// The file position (as the file reports it) at which the physical line being
// written began; 0 at load. Meaningful only while script_file is open.
extern long long line_start;

// Whether a write to script_file failed since the script was opened, the C
// library's error number of the first failure (0 when it gave none), the file
// position the writes reached, and the bytes held in the script's buffer. The
// position counts the bytes written, each newline as the text mode stores it
// (two bytes on Windows): what the file would report once the buffer is handed
// to it, without asking it for every token. A fresh state holds nothing in the
// buffer, so resetting the state as a script is opened drops whatever an
// earlier script left there.
struct script_write_state {
    bool failed = false;
    int error = 0;
    long long position = 0;
    std::size_t buffered = 0;
};
extern script_write_state script_writes;

// The writes collect in a buffer of this many bytes, handed to script_file in
// one fwrite whenever it is full and by flush_script_buffer: with the texts no
// longer built per token, it saves 0.7 s of a 1,000,000-terminal script (4.4 s
// before), whose millions of tokens each went through the C library's stream.
constexpr std::size_t k_script_buffer_size = 64 * 1024;

// Hands the buffered bytes to script_file, recording a failure in
// script_writes. Whoever closes the script (or reads it back) calls it first;
// a script closed without it loses what the buffer held. False when a write
// has failed, now or before.
bool flush_script_buffer();

// A text handed to the writer, measured where it is given, so that the length
// of a literal is known at compile time rather than counted on every call
// (which took a fifteenth of the script's time). A null text is none.
struct script_text {
    script_text(const char* text) noexcept
        : view(text != nullptr ? std::string_view(text) : std::string_view()), given(text != nullptr)
    {
    }
    script_text(const std::string& text) noexcept : view(text), given(true) {}

    std::string_view view;
    bool given;
};

// Writes text at the end of script_file unchanged and unmeasured (the header,
// closing parentheses), recording a failure in script_writes. False when
// nothing could be written.
bool write_script_text(script_text text);

// Tests only: the script writes (each call that adds bytes to the script) that
// still succeed before every further one fails as if the disk were full;
// negative (the default) for no failure. Not part of the exported interface.
extern long long g_script_writes_before_failure;

// The longest a physical line may grow before a token is moved onto a new one.
constexpr long k_script_line_limit = 80;

// Writes text unchanged. When the line, measured from line_start to the end of
// text, would exceed k_script_line_limit, the continuation "_\n  " comes first
// and line_start moves to where it began; a token longer than the limit goes
// alone onto its own line. False when text is null or nothing was written.
bool emit_token(script_text text);

// True when text can stand inside a script string literal: every byte is
// printable ASCII (0x20 to 0x7E). A line break or any other control byte would
// end or corrupt the literal, and bytes above 0x7E read differently in another
// code page, so a text holding one is never written.
bool is_script_literal(const char* text) noexcept;

// Writes text as one string literal token: in double quotes, every double quote
// inside it doubled, so that the literal ends exactly where the text does.
// Then the separator, if any, unmeasured. False (nothing written) for a null
// text and for one that is no literal (is_script_literal).
bool emit_quoted(script_text text, script_text separator);

// The same for the text the pieces make one after the other, which need not be
// put together first.
bool emit_quoted_pieces(std::initializer_list<std::string_view> pieces, script_text separator);

// Room for any double as "%g" writes it ("-1.23457e+308", "-nan").
constexpr std::size_t k_number_text_size = 32;

// Writes x into text as printf's "%.6g" (that is "%g") does, without a
// terminating null; returns the length. The same bytes on every platform and
// in any locale: std::to_chars where the library has it for floating point,
// which the C++ standard defines as that printf form in the "C" locale (and
// which is three times faster), snprintf where it has not; plain six-digit
// numbers, most of the script's, on a path of their own.
std::size_t format_number(double x, char (&text)[k_number_text_size]);

// Writes x with "%g" as one token, then the separator, if any, unmeasured.
bool emit_number(double x, script_text separator);

// Writes the quoted key with ", ", then the quoted value with the separator
// (", " for a null one). False when the key or the value was not written.
bool emit_pair(script_text key, script_text value, script_text separator);

// Writes the quoted key with ", ", then "true" or "false" and the separator
// (", " for a null one) as one measured token.
bool emit_flag(script_text key, bool flag, script_text separator);

// Records the present position in line_start, then ends the physical line.
bool end_line();
