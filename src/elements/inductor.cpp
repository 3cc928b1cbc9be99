/*
 * Models an inductor for one time step as a resistance with a series voltage built from the
 * initial current, and writes it as netlist text. The multipliers that parse_model stores feed
 * both evaluate and write_model. The circuit's initial-condition network changes the form that
 * evaluate and write_line give.
 */
#include "elements/inductor.h"

#include "circuit/circuit.h"
#include "elements/model_text.h"
#include "elements/passive_common.h"

vrn_inductor::vrn_inductor(const char* name_text, std::int32_t n1, std::int32_t n2, double v,
                           const char* model, double initial)
    : vrn_element(name_text, n1, n2, v, model, initial), previous_value(v)
{
    kind = kind_inductor;
}

void vrn_inductor::set_value(double x)
{
    previous_value = value;
    value = x;
}

bool vrn_inductor::parse_model(const char* text)
{
    const model_keyword keywords[] = {{"L", &l}, {"TC1", &tc1}, {"TC2", &tc2}, {"IL1", &il1}, {"IL2", &il2}};
    if (!apply_model_text(text, "L", keywords))
        return false;
    model_resolved = true;
    return true;
}

bool vrn_inductor::evaluate(double& source_term, double& coefficient)
{
    const double i0 = initial_value;
    if (circuit != nullptr && circuit->initial_condition_network) {
        coefficient = 1;
        source_term = i0;
        return in_tree;
    }
    const double current_factor = 1 + il1 * i0 + il2 * i0 * i0;
    const double inductance = value * l * current_factor * temperature_factor(tc1, tc2);
    coefficient = inductance / g_time_step;
    // With value 0.01, no model factors, a step of 0.001 and I0 of 2, the coefficient is 10 and
    // this is -20, so a current still at 2 gives 0 V.
    source_term = -i0 * coefficient;
    return true;
}

void vrn_inductor::write_model(std::string& out)
{
    write_model_text(out, model_name, "IND",
                     {{"L", l}, {"TC1", tc1}, {"TC2", tc2}, {"IL1", il1}, {"IL2", il2}});
}

void vrn_inductor::write_line(std::string& out)
{
    // Tested before the initial-condition case, so a co-tree inductor of value 0 becomes a voltage
    // source when both apply.
    if (circuit != nullptr && value == 0 && circuit->reduced_line_form) {
        write_zero_volt_line(out, *this);
        return;
    }
    if (circuit != nullptr && circuit->initial_condition_network && !in_tree) {
        write_line_start(out, "I", *this);
        out += ' ';
        append_g16(out, initial_value);
        return;
    }
    write_line_with_initial(out, *this);
}
