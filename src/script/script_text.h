// The editor script's text: physical lines broken before 80 columns, and the
// bare, quoted, number and flag arguments its commands are built from.
#pragma once

#include <cstdio>

// The script being written; null when none is. Every operation of the script
// writer does nothing and returns false while it is null. It is opened in text
// mode, so a stored newline may take more than one byte.
extern std::FILE* script_file;

// The file position (as the file reports it) at which the physical line being
// written began; 0 at load. Meaningful only while script_file is open.
extern long long line_start;

// Whether a write to script_file failed since the script was opened, the C
// library's error number of the first failure (0 when it gave none), and the
// file position the writes reached: the bytes written, each newline counted as
// the text mode stores it (two bytes on Windows), which is what the file would
// report without being asked for every token.
struct script_write_state {
    bool failed = false;
    int error = 0;
    long long position = 0;
};
extern script_write_state script_writes;

// Writes text at the end of script_file unchanged and unmeasured (the header,
// closing parentheses), recording a failure in script_writes. False when
// nothing could be written.
bool write_script_text(const char* text);

// Tests only: the script writes that still succeed before every further one
// fails as if the disk were full; negative (the default) for no failure. Not
// part of the exported interface.
extern long long g_script_writes_before_failure;

// The longest a physical line may grow before a token is moved onto a new one.
constexpr long k_script_line_limit = 80;

// Writes text unchanged. When the line, measured from line_start to the end of
// text, would exceed k_script_line_limit, the continuation "_\n  " comes first
// and line_start moves to where it began; a token longer than the limit goes
// alone onto its own line. False when text is null or nothing was written.
bool emit_token(const char* text);

// True when text can stand inside a script string literal: every byte is
// printable ASCII (0x20 to 0x7E). A line break or any other control byte would
// end or corrupt the literal, and bytes above 0x7E read differently in another
// code page, so a text holding one is never written.
bool is_script_literal(const char* text) noexcept;

// Writes text as one string literal token: in double quotes, every double quote
// inside it doubled, so that the literal ends exactly where the text does.
// Then the separator, if any, unmeasured. False (nothing written) for a null
// text and for one that is no literal (is_script_literal).
bool emit_quoted(const char* text, const char* separator);

// Writes x with "%g" as one token, then the separator, if any, unmeasured.
bool emit_number(double x, const char* separator);

// Writes the quoted key with ", ", then the quoted value with the separator
// (", " for a null one). False when the key or the value was not written.
bool emit_pair(const char* key, const char* value, const char* separator);

// Writes the quoted key with ", ", then "true" or "false" and the separator
// (", " for a null one) as one measured token.
bool emit_flag(const char* key, bool flag, const char* separator);

// Records the present position in line_start, then ends the physical line.
bool end_line();
