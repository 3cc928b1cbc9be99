// The model-text protocol shared by every modelled element kind: an upper-cased
// copy, an optional type word before "(", and KEY=value tokens up to the first ")".
#pragma once

#include <span>
#include <string>

#include "circuit/fixed_text.h"

// One model keyword and the field (or local) that receives its value.
struct model_keyword {
    const char* key;  // upper case; matched as a whole word
    double* target;
};


// Upper-cases a copy of text (cut to 511 characters) and takes its parameter
// list: the part after the first "(" up to the first ")", or, without "(", the
// whole text up to its first ")". When a word stands before the "(", it must
// equal type_word exactly; otherwise the result is false and list is left empty.
bool model_parameter_list(const char* text, const char* type_word, std::string& list);

// Applies every KEY=value token of an upper-cased parameter list from left to
// right: a KEY equal to one of the keywords stores the value (the last one given
// wins); tokens without "=", with nothing before it, or with an unknown KEY are
// ignored.
void apply_model_keywords(const std::string& list, std::span<const model_keyword> keywords);

// Both steps for a kind without a final step; true when the type word fits.
bool apply_model_text(const char* text, const char* type_word, std::span<const model_keyword> keywords);
