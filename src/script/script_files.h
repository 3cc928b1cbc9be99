// The files of the editor script: the partial file a writing makes for itself,
// the move that puts it in place, and what a writing that ends short does with
// the script it was to replace.
//
// Several imports may write a script into one folder at the same time (two host
// processes, a batch run). Each writes its own partial file; the last move wins
// and leaves a complete script. A writing that ends short removes its own
// partial file and never a script another writing has put in place.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Which file a name stands for: a regular file's volume and file number. A
// script another writing puts in place under the same name is another file.
struct file_identity {
    bool regular = false;  // false: no file there, or not a regular one
    std::uint64_t volume = 0;
    std::uint64_t index = 0;

    bool operator==(const file_identity&) const = default;
};

// The file the path names now (not following a symbolic link on POSIX).
file_identity identify_file(const char* path) noexcept;

// Creates a partial file of this writing's own in folder (which ends with a
// separator), "VeltrCkt.vbs.<process id>-<n>.part" with n counting up in the
// process, exclusively: a name that already exists is never opened, the next
// number is tried. Opens it for writing in text mode. Null when none could be
// made, with the error words; path holds the last name tried.
std::FILE* create_partial_file(const std::string& folder, std::string& path, std::string& error);

// Moves the finished partial file over the script, which it replaces in one
// step (rename on POSIX, MoveFileExA with MOVEFILE_REPLACE_EXISTING on
// Windows): a reader sees the earlier script or the new one, never a part.
// False with the reason when it cannot.
bool replace_file(const std::string& from, const std::string& to, std::string& reason);

// What became of the script that stood in the folder when a writing began, once
// the writing ended short.
struct earlier_script {
    enum outcome {
        none,     // there was none, or it is gone, or its name is not a regular file
        removed,  // it was removed
        emptied,  // it could not be removed and was truncated to 0 bytes instead
        stays,    // it could be neither removed nor emptied
        kept,     // another writing's script has replaced it meanwhile: left alone
    };
    outcome what = none;
    int remove_error = 0;  // the system's error number of the failed removal
    int empty_error = 0;   // and of the failed truncation
};

// After a writing that ends short: removes its own partial file own (null when
// none was made), and removes the script at target when it is still the file
// earlier that stood there when the writing began, or empties it where it
// cannot be removed. A file that has replaced it since is left alone: the
// check and the removal are one step (POSIX: the script is first moved onto
// the writing's own partial file and checked there; Windows: the file is
// checked and deleted through one handle). Without a partial file of its own
// (none could be made) the check and the removal are two steps on POSIX; the
// folder then takes no new file in practice, so no other writing can put a
// script in place between them. Allocates nothing and throws nothing.
earlier_script retire_earlier_script(const char* target, const file_identity& earlier,
                                     const char* own) noexcept;

// The C library's words for an errno value; "unknown error" for 0.
std::string error_words(int error);

// The words of an error number of earlier_script: the C library's text on
// POSIX, "system error N" on Windows.
std::string system_error_words(int error);

// Tests only: what the script's folder refuses, as a folder without the write
// right does (permissions do not bind a test run as root): 1 the creation of a
// file, 2 that and the removal of one, 3 those and writes to its files. 0 (the
// default) for nothing. Not part of the exported interface.
extern int g_script_folder_refusals;
