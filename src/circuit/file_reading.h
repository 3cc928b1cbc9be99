// Reading circuit files: opening one (a directory is no file), reading through
// the C library, and telling a read error from the end of the file. Every
// reader of the library reads its files through these operations, so that an
// error part way (a network drive gone, a medium removed) is never taken for
// the end of the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The messages of a circuit file and of a source-type file that failed to be read.
inline constexpr const char k_circuit_read_error_message[] = "The circuit file could not be read.";
inline constexpr const char k_source_type_read_error_message[] = "The source-type file could not be read.";

// Opens path for reading as text; null when it cannot be opened or names a
// directory. Forgets any failed read recorded for an earlier file.
std::FILE* open_circuit_file(const char* path);

// std::fgets and std::fgetc of the circuit files.
char* read_text(char* buffer, int size, std::FILE* file) noexcept;
int read_char(std::FILE* file) noexcept;
// std::fread of bytes: fewer than size only at the end of the file or on a read
// error. Counts as one read, like each call above.
std::size_t read_block(char* buffer, std::size_t size, std::FILE* file) noexcept;

// True when a read of file failed since it was opened or last rewound (the
// error indicator, which std::rewind clears).
bool read_failed(std::FILE* file) noexcept;

// Tests only: the reads that still succeed before every further read fails as
// if the medium had gone; negative (the default) for no failure. Not part of
// the exported interface.
extern std::int64_t g_reads_before_failure;
