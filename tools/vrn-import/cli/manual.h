// The manual page and the bash completion of vrn-import, both made from the
// option table so that neither can drift from the options the tool takes.
// The files installed (vrn-import.1, vrn-import.bash) are these texts; a test
// keeps them equal.
#pragma once

#include <string>

// The manual page in roff (man(7)) for the given version.
std::string manual_page(const std::string& version);

// A bash completion script: the options, the words an option's value may be,
// file names after a FILE option, and circuit files (.spi, .sph, .ckt).
std::string bash_completion();
