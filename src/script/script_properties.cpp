// The properties of the components the editor script draws: the values of an
// element, the waveform of a source, the state and control of a switch and the
// parameters of a diode or switch model, each written only when it differs
// from the editor's default.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "circuit/fixed_text.h"
#include "circuit/text.h"
#include "elements/elements.h"
#include "script/script_commands.h"
#include "script/script_properties.h"
#include "script/script_text.h"

namespace {

// PWL sources draw at most this many time-value pairs.
constexpr std::int32_t k_pwl_pairs_drawn = 20;

// One property read from a waveform text: its name, after the source letter when
// lettered, and whether it carries the source's unit.
struct waveform_property {
    // With the letter "V", the suffix "1" becomes the property V1 and "Freq" becomes VFreq; an
    // entry that is not lettered, such as Td1, keeps its name for both source kinds.
    const char* suffix;
    bool lettered;
    bool with_unit;
};

// The order of the entries is the order of the numbers in the waveform text: entry i names
// numbers[i]. Reordering or inserting an entry shifts every later number to the wrong property.
constexpr waveform_property k_exp_properties[] = {
    {"1", true, true},      {"2", true, true},     {"Td1", false, false},
    {"Tau1", false, false}, {"Td2", false, false}, {"Tau2", false, false},
};
constexpr waveform_property k_pulse_properties[] = {
    {"1", true, true},    {"2", true, true},    {"Td", false, false},     {"Tr", false, false},
    {"Tf", false, false}, {"Pw", false, false}, {"Period", false, false},
};
constexpr waveform_property k_sffm_properties[] = {
    {"0", true, true}, {"a", true, true}, {"Fc", false, false}, {"Mdi", false, false}, {"Fs", false, false},
};
constexpr waveform_property k_sin_properties[] = {
    {"0", true, true},    {"a", true, true},       {"Freq", true, false},
    {"Td", false, false}, {"Phase", false, false},
};

// The numbers of a waveform text after its opening parenthesis; the count read.
int read_waveform_numbers(const char* values, int wanted, double (&numbers)[7])
{
    // The caller passes null when the waveform text has no opening parenthesis, and a count of 0
    // then writes no property.
    if (values == nullptr)
        return 0;
    // Only two counts are supported: 7, and 5 for any other wanted. A longer table needs a larger
    // array and a longer format here.
    const int read = wanted == 7
                         ? std::sscanf(values, "%lf %lf %lf %lf %lf %lf %lf", &numbers[0], &numbers[1],
                                       &numbers[2], &numbers[3], &numbers[4], &numbers[5], &numbers[6])
                         : std::sscanf(values, "%lf %lf %lf %lf %lf", &numbers[0], &numbers[1], &numbers[2],
                                       &numbers[3], &numbers[4]);
    // sscanf returns the negative EOF when the text ends before the first number, which counts as
    // none read.
    return read > 0 ? read : 0;
}

template <std::size_t N>
void write_waveform_properties(script_item& component, const waveform_property (&properties)[N],
                               const double* numbers, int read, const char* letter, const char* unit)
{
    // Stops at the shorter of the table and the numbers read, so parameters missing from the end
    // of the text are left at the editor's defaults instead of being written as 0.
    for (std::size_t i = 0; i < N && static_cast<int>(i) < read; ++i) {
        const waveform_property& property = properties[i];
        const std::string name = property.lettered ? std::string(letter) + property.suffix : property.suffix;
        component.change_number_property(name.c_str(), numbers[i], property.with_unit ? unit : nullptr);
    }
}

// A DC source is written from its value. Every other waveform is taken from the text write_model
// produces and parsed back into numbers, so the tables above must follow the order of that text.
void write_source_properties(script_item& component, vrn_source& source, bool current_source)
{
    const char* letter = current_source ? "I" : "V";
    const char* unit = current_source ? "A" : "V";
    // Returns before the source type is looked at, so Type is written only for the other
    // waveforms.
    if (source.waveform == waveform_dc) {
        if (source.value != 0)
            component.change_number_property(letter, source.value, unit);
        return;
    }
    const std::int32_t type = source.source_type();
    if (type == source_position)
        component.change_property("Type", "POS");
    else if (type == source_speed)
        component.change_property("Type", "SPEED");

    std::string text;
    // Only what follows the first parenthesis is parsed. The pointers below point into text, which
    // must stay alive and unchanged until the switch is done.
    source.write_model(text);
    const char* open = std::strchr(text.c_str(), '(');
    const char* values = open != nullptr ? open + 1 : nullptr;
    double numbers[7] = {};
    switch (source.waveform) {
        case waveform_exp:
            // The inner call fills numbers before write_waveform_properties starts, since
            // arguments are evaluated before the body runs; the array itself is passed as a
            // pointer and so shows the new values.
            write_waveform_properties(component, k_exp_properties, numbers,
                                      read_waveform_numbers(values, 7, numbers), letter, unit);
            break;
        case waveform_pulse:
            write_waveform_properties(component, k_pulse_properties, numbers,
                                      read_waveform_numbers(values, 7, numbers), letter, unit);
            break;
        case waveform_sffm:
            write_waveform_properties(component, k_sffm_properties, numbers,
                                      read_waveform_numbers(values, 5, numbers), letter, unit);
            break;
        case waveform_sin:
            write_waveform_properties(component, k_sin_properties, numbers,
                                      read_waveform_numbers(values, 5, numbers), letter, unit);
            break;
        case waveform_pwl: {
            // A source with 25 points draws the first 20 pairs, one with 3 points draws 3.
            const std::int32_t pairs =
                source.point_count < k_pwl_pairs_drawn ? source.point_count : k_pwl_pairs_drawn;
            const char* pair = values;
            // Counts from 1 because i is part of the property name: the first pair becomes T1 and
            // V1, or T1 and I1 for a current source. The loop also ends early when the text runs
            // out of words.
            for (std::int32_t i = 1; pair != nullptr && i <= pairs; ++i) {
                double time = 0;
                double value = 0;
                const int read = std::sscanf(pair, "%lf %lf", &time, &value);
                // A time without a readable value is still written, while the value needs both
                // numbers.
                if (read >= 1)
                    component.change_number_property(format_text("T%d", i).c_str(), time, nullptr);
                if (read == 2)
                    component.change_number_property(format_text("%s%d", letter, i).c_str(), value, unit);
                // Steps over the two words of this pair: from "0 0 1 5" to "1 5".
                pair = token_at(pair, 2);
            }
            break;
        }
        default:
            break;
    }
}

// MOD, the initial state and the controlling element of a switch.
bool write_switch_properties(script_item& component, const script_lookups& lookups, const vrn_element& element,
                             std::int32_t editor_kind)
{
    if (!element.model_name.empty())
        component.change_property("MOD", element.model_name.c_str());
    if (element.initial_value != 0)
        component.change_property("IC", "ON");
    // Starts as true because the lookup sets it only for a voltage-controlled switch whose
    // controlling element it finds.
    bool same_orientation = true;
    const char* control = lookups.control_element_name(element, same_orientation);
    // MOD and IC are already written at this point; the false result tells the caller that the
    // control is missing.
    if (control == nullptr)
        return false;
    if (editor_kind == kind_iswitch)
        return component.change_property("ID_I", control);
    component.change_property("ID_V", control);
    // With control nodes 3 and 5, a controlling element running from 5 to 3 measures the opposite
    // sign, so the polarity is reversed.
    if (!same_orientation)
        component.change_property("CP", "NEG");
    return true;
}

// A parameter of the diode and switch models, written only when it lies far
// enough from the editor's default: relative compares v × scale with 1 (more
// than 0.1 % away), absolute compares v with reference (more than 0.001 away),
// exact writes any other value, positive any value above 0.
enum class default_test { relative, absolute, exact, positive };

struct model_parameter {
    const char* key;
    const char* property;
    const char* unit;
    default_test test;
    double reference;  // the scale for a relative test, else the default itself
};

// For a relative test the reference is the reciprocal of the default: 1e14 for IS stands for
// 1e-14, and 1000 for RON stands for 0.001. An RON of 0.01 gives |0.01 × 1000 - 1| = 9 and is
// written.
constexpr model_parameter k_model_parameters[] = {
    {"IS", "IS", "A", default_test::relative, 1e14},
    {"RS", "RS", "ohm", default_test::positive, 0},
    {"N", "N", nullptr, default_test::exact, 1},
    {"EG", "EG", "V", default_test::absolute, 1.11},
    {"XTI", "XTI", nullptr, default_test::exact, 3},
    {"BV", "BV", "V", default_test::relative, 1e-30},
    {"IBV", "IBV", "A", default_test::relative, 1000},
    {"TNOM", "TNOM", nullptr, default_test::absolute, 27},
    {"RON", "Ron", "ohm", default_test::relative, 1000},
    {"ROFF", "Roff", "ohm", default_test::relative, 1e-6},
};

bool differs_from_default(const model_parameter& parameter, double v)
{
    switch (parameter.test) {
        case default_test::relative:
            // Scaling to 1 keeps the tolerance meaningful for tiny and huge defaults; a plain
            // difference of 0.001 would never notice a change of IS from 1e-14 to 1e-12.
            return std::fabs(v * parameter.reference - 1) > 0.001;
        case default_test::absolute:
            return std::fabs(v - parameter.reference) > 0.001;
        case default_test::exact:
            return v != parameter.reference;
        case default_test::positive:
            return v > 0;
    }
    return false;
}

// The word at word_index of text alone, or the empty text when there is none.
std::string word_at(const char* text, int word_index)
{
    const char* at = token_at(text, word_index);
    if (at == nullptr)
        return "";
    char word[k_text_size];
    copy_first_word(at, word);
    return word;
}

}  // namespace

// The properties of an element that differ from the editor's defaults.
bool write_element_properties(script_item& component, const script_lookups& lookups, vrn_element& element,
                              std::int32_t editor_kind)
{
    // The kind the element is drawn as selects the properties, not element.kind. Only the switch
    // branch can return false; a kind without a case writes nothing and still returns true.
    switch (editor_kind) {
        case kind_resistor:
            if (element.value != 0)
                component.change_number_property("R", element.value, "ohm");
            break;
        case kind_inductor:
            if (element.value != 0)
                component.change_number_property("L", element.value, "H");
            if (element.initial_value != 0)
                component.change_number_property("IC", element.initial_value, "A");
            break;
        case kind_capacitor:
            if (element.value != 0)
                component.change_number_property("C", element.value, "F");
            if (element.initial_value != 0)
                component.change_number_property("IC", element.initial_value, "V");
            break;
        case kind_diode:
            if (!element.model_name.empty())
                component.change_property("MOD", element.model_name.c_str());
            // The value of a diode is its area factor, whose default is 1, so unlike the values
            // above a 0 is written.
            if (element.value != 1)
                component.change_number_property("AREA", element.value, nullptr);
            break;
        case kind_iswitch:
        case kind_vswitch:
            return write_switch_properties(component, lookups, element, editor_kind);
        case kind_current_source:
        case kind_voltage_source:
            if (auto* source = dynamic_cast<vrn_source*>(&element))
                write_source_properties(component, *source, editor_kind == kind_current_source);
            break;
        default:
            break;
    }
    return true;
}

// Reads a model line by position: word 1 is the name, word 2 starts the kind, and the parameters
// follow the parenthesis, as in ".model M1 SW(VT=2 VH=1)".
bool script_item::write_model_component(const char* text)
{
    if (script_file == nullptr)
        return false;
    const char* kind_word = token_at(text, 2);
    if (kind_word == nullptr)
        return false;
    char kind[k_text_size] = "";
    char parameters[k_text_size] = "";
    split_at(kind_word, kind, parameters, '(');
    const bool diode = std::strcmp(kind, "D") == 0;
    const bool voltage_switch = std::strcmp(kind, "SW") == 0;
    const bool current_switch = std::strcmp(kind, "CSW") == 0;
    // Leaves before the component is created, so an unsupported kind adds nothing to the script.
    if (!diode && !voltage_switch && !current_switch)
        return false;

    script_item component(diode ? "DIODE_Model" : voltage_switch ? "SW_VModel" : "SW_IModel", circuit);
    component.create_component(where, 0, 0);
    component.change_property("DeviceName", word_at(text, 1).c_str());

    double threshold = 0;
    double hysteresis = 0;
    // The first empty word ends the parameters; a word that does not parse as a key and value is
    // skipped without ending the loop.
    for (int word_index = 0;; ++word_index) {
        const std::string word = word_at(parameters, word_index);
        if (word.empty())
            break;
        char key[k_text_size] = "";
        double v = 0;
        if (!parse_key_value(word.c_str(), key, v))
            continue;
        // Threshold and hysteresis are only collected here, since each switching level needs both
        // and they may come in either order. Both spellings are accepted for either switch kind,
        // and the last one wins.
        if (std::strcmp(key, "VT") == 0 || std::strcmp(key, "IT") == 0) {
            threshold = v;
            continue;
        }
        if (std::strcmp(key, "VH") == 0 || std::strcmp(key, "IH") == 0) {
            hysteresis = v;
            continue;
        }
        // One table serves diodes and switches alike; a key it does not list is dropped.
        for (const model_parameter& parameter : k_model_parameters) {
            if (std::strcmp(key, parameter.key) == 0) {
                if (differs_from_default(parameter, v))
                    component.change_number_property(parameter.property, v, parameter.unit);
                break;
            }
        }
    }
    if (diode)
        return true;
    // A negative hysteresis would put the on level below the off level. The component and its
    // other properties have been written by then.
    if (hysteresis < 0)
        return false;
    // The levels lie half the hysteresis either side of the threshold: VT=2 and VH=1 give Von 2.5
    // and Voff 1.5.
    const double half = hysteresis * 0.5;
    const double on = threshold + half;
    const double off = threshold - half;
    const char* letter = voltage_switch ? "V" : "I";
    const char* unit = voltage_switch ? "V" : "A";
    // A level of exactly 0 is left out: VT=0.5 and VH=1 give 1 and 0, so only Von is written.
    if (on != 0)
        component.change_number_property(format_text("%son", letter).c_str(), on, unit);
    if (off != 0)
        component.change_number_property(format_text("%soff", letter).c_str(), off, unit);
    return true;
}
