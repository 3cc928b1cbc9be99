// The linear resistor.
#pragma once

#include <cstdint>
#include <string>

#include "elements/element.h"

// A resistor whose model multiplies the nominal value by R and by a temperature
// factor: 1 + TC1*dT + TC2*dT^2, or 1.01^(TCE*dT) when TCE is positive, with dT
// the present temperature minus the nominal one. Model type word "R".
class vrn_resistor final : public vrn_element {
public:
    vrn_resistor(const char* name, std::int32_t node1, std::int32_t node2, double value,
                 const char* model_name, double initial_value);

    bool parse_model(const char* text) override;
    // Always true: source_term 0, coefficient the resistance.
    bool evaluate(double& source_term, double& coefficient) override;
    void write_model(std::string& out) override;
    // A resistor of value 0 is written as the 0 V source "V<name>" while the
    // circuit writes the reduced line form.
    void write_line(std::string& out) override;

    double r = 1;    // R, multiplier of value
    double tc1 = 0;  // TC1, per degree
    double tc2 = 0;  // TC2, per degree squared
    double tce = 0;  // TCE, exponential; used instead of TC1 and TC2 when positive
};
