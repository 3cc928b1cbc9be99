// A source of the circuit as the SPICE deck writes it.
#pragma once

#include <optional>
#include <string>

class vrn_source;

namespace deck {

// A source's deck form: its letter ("V", "I" or "B" for a behavioural source)
// and the text after its nodes.
struct source_form {
    char letter = 'V';
    std::string text;
    std::string note;  // a comment on how it was written; empty when none
};

// The form that gives ngspice the source's values for t >= 0, at the given
// constant speed (none: the rotor stands still).
source_form source_form_of(const vrn_source& source, const std::optional<double>& rpm);

}  // namespace deck
