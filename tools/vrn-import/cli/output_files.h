// The checks of a run's output files.
#pragma once

#include <string>

#include "cli/options.h"

// Refuses an output file of the run that is one of its inputs or another
// output: the circuit file, a winding file, for a schematic (.ckt) the
// source-type file the import reads beside it and the editor script it writes
// there (VeltrCkt.vbs, and VeltrCkt.vbs.<...>.part before it is in place), or the
// file of another output. Two existing files are compared by identity, which
// takes in another spelling of the path, a symbolic link and a hard link; a
// path that names no file yet is compared as it resolves, through its
// symbolic links. False with a one-line reason in error; nothing is opened.
bool check_output_files(const tool_options& options, std::string& error);
