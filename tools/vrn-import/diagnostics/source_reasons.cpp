/*
 * Explains, for each source whose waveform is not DC, where its type code comes from. A type set
 * by the host's source-type file takes precedence; without one the reason is worked out from the
 * type code, the source text and the waveform's period. The replay of that file returns its
 * results keyed by element slot, and the reason search looks them up by the same slot, so both
 * need the circuit with its elements in the same order. Neither changes the circuit.
 */
#include "diagnostics/source_reasons.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/fixed_text.h"
#include "circuit/text.h"
#include "diagnostics/netlist_scan.h"
#include "elements/source.h"

namespace {

std::string number_text(double value)
{
    // %g keeps six significant digits, so a period of 1/60 reads 0.0166667. The rounding affects
    // the wording only, as the divides-360 test gets the unrounded value.
    char text[40];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// What the period of a waveform is called in a reason.
std::string period_words(const vrn_source& source)
{
    switch (source.waveform) {
        case waveform_pulse:
            return "PULSE period " + number_text(source.position_period());
        case waveform_pwl:
            return "PWL span " + number_text(source.position_period());
        case waveform_sin:
            return "SIN period " + number_text(source.position_period()) + " (1/FREQ)";
        default:
            return std::string();
    }
}

std::string reason_for(const vrn_source& source, const std::string* text)
{
    // A plain substring search that respects case; a null text holds no keyword.
    const auto has = [&](const char* word) {
        return text != nullptr && text->find(word) != std::string::npos;
    };
    const std::string period = period_words(source);
    switch (source.type_code) {
        case source_speed:
            return "SPEED in the text";
        case source_position:
            // Tested before POSITION because the order decides the wording: TYPE=POSITION contains
            // both words and is reported as TYPE=POS.
            if (has("TYPE=POS"))
                return "TYPE=POS in the text";
            if (has("POSITION"))
                return "POSITION in the text";
            if (is_position_period(source.position_period()))
                return period + " divides 360";
            return "position";
        case source_time: {
            std::string reason = "time: no TYPE=POS, POSITION or SPEED in the text";
            // An empty period marks a waveform that has none to report, so the clause is left out.
            // A PULSE of period 0.02 adds ", and the PULSE period 0.02 does not divide 360".
            if (!period.empty())
                reason += ", and the " + period + " does not divide 360";
            return reason;
        }
        default:
            return "type " + std::to_string(source.type_code);
    }
}

// A data line of the source-type file: a name, then an integer that fits the
// 32-bit range.
bool source_type_line(const std::string& line, std::string& name, std::int32_t& type)
{
    const std::vector<std::string> words = line_words_of(line);
    if (words.empty())
        return false;
    // Set before the integer is read, so name may have changed even when the result is false.
    name = words[0];
    const char* rest = line.c_str() + line.find(words[0]) + words[0].size();
    return leading_int32(rest, type);
}

}  // namespace

const vrn_source* as_source(const vrn_element* element)
{
    static_assert(std::is_final_v<vrn_source>, "a source subclass would need a cast through the hierarchy");
    // A source always carries one of the two source kinds (its constructor
    // gives it one, and the kind never changes): most elements are told apart
    // without their type.
    if (element == nullptr || (element->kind != kind_current_source && element->kind != kind_voltage_source))
        return nullptr;
    // The null test above must come first, since typeid of a dereferenced null pointer throws.
    // Equal types make the static_cast valid.
    return typeid(*element) == typeid(vrn_source) ? static_cast<const vrn_source*>(element) : nullptr;
}

const char* waveform_keyword(const vrn_source& source)
{
    return names_of_waveform(source.waveform).keyword;
}

std::vector<source_reason> find_source_reasons(const vrn_circuit& circuit,
                                               const std::map<std::string, std::string>& texts,
                                               const std::map<std::int32_t, host_source_type>& host_types,
                                               const std::string& src_file)
{
    std::vector<source_reason> reasons;
    for (std::size_t i = 0; i < circuit.elements.size(); ++i) {
        const auto* source = as_source(circuit.elements[i].get());
        if (source == nullptr || source->waveform == waveform_dc)
            continue;
        source_reason reason{source->name, source->type_code, std::string()};
        const auto host = host_types.find(static_cast<std::int32_t>(i));
        if (host != host_types.end()) {
            reason.reason = "host type " + std::to_string(host->second.type) + " from " + src_file +
                            " line " + std::to_string(host->second.line);
        } else {
            // Looked up by exact spelling, unlike the replay, which ignores case.
            const auto text = texts.find(source->name);
            reason.reason = reason_for(*source, text == texts.end() ? nullptr : &text->second);
        }
        reasons.push_back(std::move(reason));
    }
    return reasons;
}

std::map<std::int32_t, host_source_type> replay_source_types(const vrn_circuit& circuit,
                                                             const std::string& path)
{
    std::map<std::int32_t, host_source_type> types;
    // unique_ptr skips its deleter for a null pointer, so a failed fopen does not reach fclose.
    struct closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    // Read as the import reads it, piece for piece with the library's own line
    // reading, counting the physical lines.
    std::unique_ptr<std::FILE, closer> file(std::fopen(path.c_str(), "r"));
    if (!file)
        return types;
    // A waveform source always has a nonzero type before the file is read.
    std::vector<std::int32_t> present(circuit.elements.size(), 0);
    // Only zero or nonzero matters here: 1 stands for "can still be matched", not for a real type.
    // DC sources and other elements stay 0 and cannot match.
    for (std::size_t i = 0; i < circuit.elements.size(); ++i) {
        const auto* source = as_source(circuit.elements[i].get());
        present[i] = source != nullptr && source->waveform != waveform_dc ? 1 : 0;
    }
    char buffer[k_text_size];
    line_position position;
    while (read_line(file.get(), buffer, nullptr, &position) != nullptr) {
        const scanned_line line{position.line_number(), buffer, false};
        if (line.text == "E_SrcType")
            break;
        std::string name;
        std::int32_t type = 0;
        if (!source_type_line(std::string(line.text), name, type))
            continue;
        // With two sources named VA, the lines "VA 2" and "VA 5" both set the first one, leaving
        // it at 5. After "VA 0" the first no longer matches, so a further "VA 3" sets the second.
        // The break keeps one line from setting both.
        for (std::size_t i = 0; i < circuit.elements.size(); ++i) {
            const vrn_element* element = circuit.elements[i].get();
            if (present[i] != 0 && compare_names(element->name.c_str(), name.c_str()) == 0) {
                present[i] = type;
                types[static_cast<std::int32_t>(i)] = {type, line.line};
                break;
            }
        }
    }
    return types;
}
