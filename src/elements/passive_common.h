// Helpers shared by the element classes: the temperature factor of the resistor,
// inductor and capacitor, and the pieces of the lines the elements write.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "circuit/error_text.h"
#include "circuit/text.h"
#include "elements/element.h"

// The present temperature minus the nominal one.
inline double temperature_difference()
{
    return g_temperature - g_nominal_temperature;
}

// 1 + tc1*dT + tc2*dT^2 at the present temperature.
inline double temperature_factor(double tc1, double tc2)
{
    const double dt = temperature_difference();
    return 1 + tc1 * dt + tc2 * dt * dt;
}

// Replaces out with "<prefix><name> <node1> <node2>", as "%s%s %d %d" writes it.
inline void write_line_start(std::string& out, const char* prefix, const vrn_element& element)
{
    out.clear();
    out += prefix;
    out += element.name.c_str();
    out += ' ';
    append_int(out, element.node1);
    out += ' ';
    append_int(out, element.node2);
}

// Replaces out with "V<name> <node1> <node2> 0": the zero-volt source that
// stands for an element of value 0 in the reduced line form.
inline void write_zero_volt_line(std::string& out, const vrn_element& element)
{
    write_line_start(out, "V", element);
    out += " 0";
}

// Replaces out with "R<name> <node1> <node2> <resistance>" (the resistance as
// "%.16G" writes it): an element that acts as a resistance in the reduced
// line form.
inline void write_resistance_line(std::string& out, const vrn_element& element, double resistance)
{
    out = format_text("R%s %d %d %.16G", element.name.c_str(), element.node1, element.node2, resistance);
}

// Replaces out with "<name> <node1> <node2> <model> <value> IC=<initial>", the
// full line of an inductor or capacitor, each number as "%.16G" writes it.
inline void write_line_with_initial(std::string& out, const vrn_element& element)
{
    write_line_start(out, "", element);
    out += ' ';
    out += element.model_name.c_str();
    out += ' ';
    append_g16(out, element.value);
    out += " IC=";
    append_g16(out, element.initial_value);
}

// Replaces out with ".MODEL <model> <type>(K1=v1 K2=v2 ... )", each value as
// "%.16G" writes it.
inline void write_model_text(std::string& out, const std::string& model, const char* type,
                             std::initializer_list<std::pair<const char*, double>> values)
{
    out.clear();
    out += ".MODEL ";
    out += model.c_str();
    out += ' ';
    out += type;
    out += '(';
    for (const auto& [key, value] : values) {
        out += key;
        out += '=';
        append_g16(out, value);
        out += ' ';
    }
    out += ')';
}
