// The inductor, which also stands for the host's windings.
#pragma once

#include <cstdint>
#include <string>

#include "elements/element.h"

// An inductor evaluated as a backward-Euler companion over one time step. Its
// model multiplies the value by L, by 1 + IL1*I0 + IL2*I0^2 in the initial
// current I0 (initial_value) and by the temperature factor 1 + TC1*dT + TC2*dT^2.
// Model type word "L".
class vrn_inductor final : public vrn_element {
public:
    vrn_inductor(const char* name, std::int32_t node1, std::int32_t node2, double value,
                 const char* model_name, double initial_value);

    // Keeps the replaced value in previous_value.
    void set_value(double x) override;
    bool parse_model(const char* text) override;
    // v = L_eff/dt * (i - I0). In the initial-condition network the inductor
    // is 1 ohm with source term I0, and the result is in_tree: a co-tree inductor
    // acts as a current source of I0.
    bool evaluate(double& source_term, double& coefficient) override;
    void write_model(std::string& out) override;
    // Value 0 in the reduced line form: the 0 V source "V<name>" (a winding's back
    // EMF). In the initial-condition network a co-tree inductor is the current
    // source "I<name>" of I0.
    void write_line(std::string& out) override;

    double l = 1;               // L, multiplier of value
    double il1 = 0;             // IL1, per ampere of the initial current
    double il2 = 0;             // IL2, per ampere squared
    double tc1 = 0;             // TC1, per degree
    double tc2 = 0;             // TC2, per degree squared
    double previous_value = 0;  // the value before the last set_value
};
