#include "elements/capacitor.h"

#include "circuit/circuit.h"
#include "elements/model_text.h"
#include "elements/passive_common.h"

vrn_capacitor::vrn_capacitor(const char* name_text, std::int32_t n1, std::int32_t n2, double v,
                             const char* model, double initial)
    : vrn_element(name_text, n1, n2, v, model, initial), previous_value(v)
{
    kind = kind_capacitor;
}

void vrn_capacitor::set_value(double x)
{
    // Must run before the assignment below, or the old value is lost.
    previous_value = value;
    value = x;
}

bool vrn_capacitor::parse_model(const char* text)
{
    const model_keyword keywords[] = {{"C", &c}, {"TC1", &tc1}, {"TC2", &tc2}, {"VC1", &vc1}, {"VC2", &vc2}};
    // A refused text leaves the factors and model_resolved as they were.
    if (!apply_model_text(text, "C", keywords))
        return false;
    model_resolved = true;
    return true;
}

bool vrn_capacitor::evaluate(double& source_term, double& coefficient)
{
    const double u0 = initial_value;
    coefficient = 0;
    source_term = 0;
    // Written as a negation so that NaN also returns the zeros set above.
    if (!(value > 0))
        return true;
    if (circuit != nullptr && circuit->initial_condition_network) {
        source_term = u0;
        coefficient = in_tree ? 0 : 1;
        return true;
    }
    const double voltage_factor = 1 + vc1 * u0 + vc2 * u0 * u0;
    const double scale = c * voltage_factor * temperature_factor(tc1, tc2);
    if (scale == 0)
        return true;
    // A value of 1e-6 with scale 2 and a step of 0.001 gives 500.
    coefficient = g_time_step / value / scale;
    source_term = u0;
    return true;
}

void vrn_capacitor::write_model(std::string& out)
{
    write_model_text(out, model_name, "CAP",
                     {{"C", c}, {"TC1", tc1}, {"TC2", tc2}, {"VC1", vc1}, {"VC2", vc2}});
}

void vrn_capacitor::write_line(std::string& out)
{
    if (circuit != nullptr && value == 0 && circuit->reduced_line_form) {
        write_zero_volt_line(out, *this);
        return;
    }
    if (circuit != nullptr && circuit->initial_condition_network && in_tree) {
        write_line_start(out, "V", *this);
        out += ' ';
        append_g16(out, initial_value);
        return;
    }
    write_line_with_initial(out, *this);
}
