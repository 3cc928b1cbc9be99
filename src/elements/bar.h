// The commutator bar.
#pragma once

#include <cstdint>
#include <string>

#include "elements/element.h"

// A sliding contact between a bar at angular position value and a contact that
// moves with g_position. The resistance is R while the two widths overlap fully,
// grows in inverse proportion to the overlap as it shrinks, and is
// g_resistance_limit once they no longer touch; the arrangement repeats every
// period. Model type word "B"; "TYPE=TIME" marks a time bar, which is only
// written back. A model is refused when R is not positive, a width is negative,
// or the half sum of the widths exceeds the period.
class vrn_bar final : public vrn_element {
public:
    vrn_bar(const char* name, std::int32_t node1, std::int32_t node2, double value, const char* model_name,
            double initial_value);

    bool parse_model(const char* text) override;
    // Always true: source_term 0, coefficient the contact resistance. A period of
    // 0 (both widths 0) means no repetition: the distance is the plain offset.
    bool evaluate(double& source_term, double& coefficient) override;
    void write_model(std::string& out) override;
    // The reduced line form writes the resistor "R<name>" with the present
    // contact resistance.
    void write_line(std::string& out) override;

    std::int32_t bar_type = 2;  // 1 time (TYPE=TIME), 2 position
    double r = 0;               // R, contact resistance at full overlap
    double widb = 0;            // WIDB
    double widc = 0;            // WIDC
    double period = 360;        // T
};
