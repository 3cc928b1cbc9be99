// The store of .PARAM and .EXPRESSION names and the evaluation and substitution
// of quoted expressions in netlist lines. The circuit record owns the store
// (vrn_circuit::parameters); the operations below create it on first use with
// the intrinsic values time -1, temperature 20 and frequency 60, and it lives as
// long as the record, so a second import still sees the names of the first. The
// expression syntax is described in netlist/expression.h.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class vrn_circuit;

// One defined name.
struct vrn_parameter_entry {
    // The store's entry_count when the name was first defined.
    std::int32_t index = 0;
    // 1: a name defined by .PARAM or .EXPRESSION. Evaluations make no entry of
    // their own, so no other kind is ever stored.
    std::int32_t kind = 1;
    // The defining text, evaluated whenever the name is used.
    std::string value_text;
};

class vrn_parameter_store {
public:
    vrn_parameter_store(double temperature, double time, double frequency);
    ~vrn_parameter_store();

    vrn_parameter_store(const vrn_parameter_store&) = delete;
    vrn_parameter_store& operator=(const vrn_parameter_store&) = delete;

    // Defines name (exact, case-sensitive) with text; a known name keeps its
    // index and takes the new text.
    void define_parameter(std::string_view name, std::string_view text);

    // Evaluates text with every name defined so far. False (value untouched)
    // when the text cannot be evaluated; see netlist/expression.h.
    bool evaluate_expression(std::string_view text, double& value) const;
    // The same as a plain value: NaN when the text cannot be evaluated.
    double evaluate_expression(std::string_view text) const;

    // The defining text of name, the one an expression gets for it: names are
    // exact and case-sensitive, so "gain" does not find GAIN; null when there is
    // none.
    const std::string* definition(std::string_view name) const;

    // The defined names, ordered and matched by exact byte comparison.
    std::map<std::string, vrn_parameter_entry, std::less<>> entries;
    double intrinsic_temperature;
    double intrinsic_time;
    double intrinsic_frequency;
    // The number of names defined so far; a redefinition does not count.
    std::int32_t entry_count = 0;
};

// Defines name with text in the circuit's store, which is created first when
// the circuit has none.
void define_parameter(vrn_circuit& circuit, const char* name, const char* text);

// Evaluates text with the circuit's store (created first when the circuit has
// none) and writes the value with "%.16G" into a process-wide 512-byte buffer,
// valid until the next call. Null for a null text and when the text cannot be
// evaluated.
const char* evaluate_expression_text(vrn_circuit& circuit, const char* text);
// The same on the present circuit record (g_circuit); null when there is none.
const char* evaluate_expression_text(const char* text);

// Replaces, in place, every text between single quotes of line (a 512-byte
// buffer) by the value of the expression it holds, written with "%.16G". An
// unclosed quote takes the rest of the line as its expression. A line without
// a quote is left alone and creates no store. False, with the line unchanged,
// when an expression cannot be evaluated; the counting pass then reports
// "Invalid expression format in line: %s".
//
// A line whose values would make it longer than 511 characters is left
// unchanged as well, but the result is true and *too_long, when given, is set:
// the reader refuses such a line with its invalid-data message rather than cut
// a value off. *too_long is cleared otherwise.
bool substitute_expressions(vrn_circuit& circuit, char* line, bool* too_long = nullptr);
// The same on the present circuit record (g_circuit). Without one, a line with
// a quote cannot be evaluated and gives false.
bool substitute_expressions(char* line, bool* too_long = nullptr);
