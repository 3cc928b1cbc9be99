// The words a SPICE deck is written in: its numbers, the names it gives and
// its .model lines.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace deck {

// Whether a number of the deck being written lay beyond the double range or
// was no number: counted from the deck's start (one deck is written at a time).
extern int g_numbers_out_of_range;

// A number as the deck writes it. ngspice takes no infinity and no NaN, so a
// value that arithmetic on an extreme waveform carried beyond the double range
// is written as the largest number of its sign, and one that is no number as
// 0; the deck then says so.
std::string number(double value);

std::string upper(std::string text);

// A resistance kept within the library's resistance limit and its inverse.
double limited(double resistance);

// The text with every byte outside printable ASCII shown as "?".
std::string printable(std::string text);

// Names a simulator reads: letters, digits and "_", unique ignoring case.
class deck_spellings {
public:
    // True when name is made of letters, digits and "_" only and is still free.
    bool is_plain(const std::string& name) const;

    // Marks name as used without taking it for anything.
    void reserve(const std::string& name) { taken_.insert(upper(name)); }

    // Takes the first free spelling of wanted: its bytes other than letters,
    // digits and "_" made "_" ("_" for an empty name), then "_2", "_3", ...
    // added until the spelling is free.
    std::string claim(const std::string& wanted);

private:
    std::set<std::string> taken_;
    std::map<std::string, int> next_number_;  // by upper-cased spelling: the next number to try
};

// One .model line per distinct model text, named after the model that the
// elements name.
class model_table {
public:
    // The model's name in the deck for the text "TYPE(PARAMETERS)".
    std::string use(const std::string& wanted, const std::string& type_and_parameters);
    const std::vector<std::string>& lines() const { return lines_; }

private:
    deck_spellings names_;
    std::map<std::string, std::string> by_text_;
    std::vector<std::string> lines_;
};

}  // namespace deck
