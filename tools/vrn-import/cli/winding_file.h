// The winding file of --winding-file.
#pragma once

#include <string>
#include <string_view>

#include "cli/options.h"

// Takes the windings a file lists, one winding declaration per line, as if each were given
// with --winding where the option stands. A field model of thousands of
// windings outgrows a command line (Windows takes 32,767 characters in all),
// and a file of them is what a solver's own windings export would give.
// Blank lines and lines whose first non-blank character is '#' are skipped;
// a line feed ends a line, with or without a carriage return before it. The
// file is read a block at a time and each line checked as it ends, so that
// nothing larger than a line is ever held of it.
bool take_winding_file(tool_options& options, std::string_view value, std::string& error);
