// The capacitor.
#pragma once

#include <cstdint>
#include <string>

#include "elements/element.h"

// A capacitor evaluated as a backward-Euler companion over one time step. Its
// model multiplies the value by C, by 1 + VC1*U0 + VC2*U0^2 in the initial
// voltage U0 (initial_value) and by the temperature factor 1 + TC1*dT + TC2*dT^2.
// Model type word "C".
class vrn_capacitor final : public vrn_element {
public:
    vrn_capacitor(const char* name, std::int32_t node1, std::int32_t node2, double value,
                  const char* model_name, double initial_value);

    // Keeps the replaced value in previous_value.
    void set_value(double x) override;
    bool parse_model(const char* text) override;
    // v = U0 + dt * i / C_eff; always true. A value not greater than 0 gives 0
    // and 0. In the initial-condition network: source term U0, coefficient 0 for
    // a tree capacitor (a voltage source of U0) and 1 otherwise. A model whose
    // factors make C_eff 0 is treated like a capacitor without value: 0 and 0.
    bool evaluate(double& source_term, double& coefficient) override;
    void write_model(std::string& out) override;
    // Value 0 in the reduced line form: the 0 V source "V<name>". In the
    // initial-condition network a tree capacitor is the voltage source "V<name>"
    // of U0.
    void write_line(std::string& out) override;

    double c = 1;               // C, multiplier of value
    double vc1 = 0;             // VC1, per volt of the initial voltage
    double vc2 = 0;             // VC2, per volt squared
    double tc1 = 0;             // TC1, per degree
    double tc2 = 0;             // TC2, per degree squared
    double previous_value = 0;  // the value before the last set_value
};
