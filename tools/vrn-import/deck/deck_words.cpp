// The numbers and names of a SPICE deck.
#include "deck/deck_words.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "circuit/text.h"
#include "elements/element.h"

namespace deck {

int g_numbers_out_of_range = 0;

std::string number(double value)
{
    if (!std::isfinite(value)) {
        ++g_numbers_out_of_range;
        return std::isnan(value) ? "0" : value > 0 ? "1.797693134862315E+308" : "-1.797693134862315E+308";
    }
    char text[40];
    std::snprintf(text, sizeof text, "%.16G", value);
    return text;
}

std::string upper(std::string text)
{
    upper_case(text.data());
    return text;
}

double limited(double resistance)
{
    return std::clamp(resistance, 1 / g_resistance_limit, g_resistance_limit);
}

std::string printable(std::string text)
{
    for (char& character : text)
        if (!is_printable(character))
            character = '?';
    return text;
}

namespace {

bool is_name_byte(char character)
{
    const auto byte = static_cast<unsigned char>(character);
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '_';
}

}  // namespace

bool deck_spellings::is_plain(const std::string& name) const
{
    return !name.empty() && std::all_of(name.begin(), name.end(), is_name_byte) &&
           taken_.count(upper(name)) == 0;
}

std::string deck_spellings::claim(const std::string& wanted)
{
    std::string name = wanted.empty() ? std::string("_") : wanted;
    for (char& character : name)
        if (!is_name_byte(character))
            character = '_';
    std::string unique = name;
    // The numbers below the one a spelling last got stay taken, since names
    // are never given back: the search goes on from there rather than
    // from 2 each time, which many names of one spelling would make slow.
    int& next = next_number_[upper(name)];
    if (next < 2)
        next = 2;
    if (taken_.count(upper(unique)) != 0) {
        do
            unique = name + "_" + std::to_string(next++);
        while (taken_.count(upper(unique)) != 0);
    }
    taken_.insert(upper(unique));
    return unique;
}

std::string model_table::use(const std::string& wanted, const std::string& type_and_parameters)
{
    const auto known = by_text_.find(type_and_parameters);
    if (known != by_text_.end())
        return known->second;
    const std::string name = names_.claim(wanted.empty() ? "M" : wanted);
    by_text_.emplace(type_and_parameters, name);
    lines_.push_back(".model " + name + " " + type_and_parameters);
    return name;
}

}  // namespace deck
