/*
 * Computes a resistance from the value, a model multiplier and a temperature factor, and writes
 * the element and its model as netlist text. evaluate reads the temperatures on each call, so a
 * changed g_temperature takes effect at the next evaluation.
 */
#include "elements/resistor.h"

#include <cmath>

#include "circuit/circuit.h"
#include "elements/model_text.h"
#include "elements/passive_common.h"

vrn_resistor::vrn_resistor(const char* name_text, std::int32_t n1, std::int32_t n2, double v,
                           const char* model, double initial)
    : vrn_element(name_text, n1, n2, v, model, initial)
{
    kind = kind_resistor;
}

bool vrn_resistor::parse_model(const char* text)
{
    const model_keyword keywords[] = {{"R", &r}, {"TC1", &tc1}, {"TC2", &tc2}, {"TCE", &tce}};
    // A refused type word leaves the multipliers and model_resolved as they were.
    if (!apply_model_text(text, "R", keywords))
        return false;
    model_resolved = true;
    return true;
}

bool vrn_resistor::evaluate(double& source_term, double& coefficient)
{
    source_term = 0;
    // Value 100 with r 1, tce 2 and 10 degrees above nominal gives 100 * 1.01^20, about 122.
    if (tce > 0)
        coefficient = value * r * std::pow(1.01, tce * temperature_difference());
    else
        coefficient = value * r * temperature_factor(tc1, tc2);
    return true;
}

void vrn_resistor::write_model(std::string& out)
{
    write_model_text(out, model_name, "RES", {{"R", r}, {"TC1", tc1}, {"TC2", tc2}, {"TCE", tce}});
}

void vrn_resistor::write_line(std::string& out)
{
    if (value == 0 && circuit != nullptr && circuit->reduced_line_form) {
        write_zero_volt_line(out, *this);
        return;
    }
    write_line_start(out, "", *this);
    out += ' ';
    out += model_name.c_str();
    out += ' ';
    append_g16(out, value);
}
