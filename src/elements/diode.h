// The diode.
#pragma once

#include <cstdint>
#include <string>

#include "elements/element.h"

// A junction diode with area factor |value|. It evaluates as a resistance with a
// series voltage: the limited model (the circuit's diode_alt_model flag) follows
// the present branch current along the diode curve and its breakdown branch; the
// exponential model linearises the curve at the present diode voltage. TT and
// CJO are kept and written but do not enter the evaluation. Model type word "D".
class vrn_diode final : public vrn_element {
public:
    vrn_diode(const char* name, std::int32_t node1, std::int32_t node2, double value, const char* model_name,
              double initial_value);

    bool parse_model(const char* text) override;
    // Always true. The diode voltage is read from the circuit's node voltages; a
    // circuit without them reads 0. An area of 0 leaves out the series
    // resistance and gives the off resistance, as no junction conducts.
    bool evaluate(double& source_term, double& coefficient) override;
    // Every parameter with "%G".
    void write_model(std::string& out) override;
    // The area is written as |value| in the reduced line form. A negative second
    // value makes the diode the 0 V source "V<name>" while circuit_mode is not 0.
    void write_line(std::string& out) override;

    double is = 1e-14;   // IS, saturation current
    double rs = 0;       // RS, series resistance
    double n = 1;        // N, emission coefficient
    double bv = 1e30;    // BV, reverse breakdown voltage
    double ibv = 0.001;  // IBV, current at the breakdown voltage
    double eg = 1.11;    // EG, energy gap
    double xti = 3;      // XTI, saturation-current temperature exponent
    double tnom = 27;    // TNOM, degrees Celsius
    double tt = 1e-10;   // TT, transit time
    double cjo = 1e-12;  // CJO, zero-bias junction capacitance
};
