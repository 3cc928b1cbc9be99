// The import driver: from the host's path to a read and checked circuit. It
// stands above the readers and the checks it runs, and below the host interface.
#pragma once

class vrn_circuit;

// The messages of the path checks; they reach only the caller's buffer.
inline constexpr const char k_no_extension_message[] =
    "The circuit file does not contain\nan extension type.";
inline constexpr const char k_unsupported_extension_message[] = "The extension type is not supported.";
// A path of 512 characters or more is refused whole: cutting it would name another file.
inline constexpr const char k_path_too_long_message[] =
    "The circuit file path is longer than 511 characters.";
// Stands in for the message of a reader or check that failed without writing one.
inline constexpr const char k_silent_failure_message[] = "The circuit file could not be imported.";

// Imports the circuit file at path (not null) into circuit. The path is split
// into circuit_dir (up to and including the last "/", backslash or ":"),
// circuit_base and the extension (from the last "." of the file part on), the
// file is read by the reader of its extension (".ckt", ".spi" or ".sph",
// compared exactly) and the topology checks run in order; the first failure
// ends the import. True on success, with g_error_text empty. On failure
// error_text (at least 512 bytes) receives the message: the path messages above
// go there only and leave g_error_text empty, every other message is left in
// g_error_text as well. Allocation failure is thrown, not reported.
bool import_circuit_file(vrn_circuit& circuit, const char* path, char* error_text);

// Reads the optional source-type file beside a schematic (circuit_dir +
// circuit_base + ".src") into the source elements it names. True, also when
// there is no such file; false with "The source-type file could not be read."
// when a read of it failed.
bool read_source_types(vrn_circuit& circuit);
