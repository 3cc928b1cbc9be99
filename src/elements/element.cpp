/*
 * Supplies the state and default behaviour that the branch classes share. The constructor ties an
 * element to whatever g_circuit points to at that moment, so the circuit must be current before
 * its elements are built. Derived classes override the operations they need and otherwise fall
 * back to the neutral results here.
 */
#include "elements/element.h"

#include "circuit/circuit.h"
#include "circuit/fixed_text.h"

// Both temperatures start equal, so temperature_factor is 1 until one of them changes.
double g_temperature = 27;
double g_nominal_temperature = 27;
double g_time_step = 0.001;
double g_resistance_limit = 1e8;
double g_time = 0;
double g_position = 0;
double g_speed = 0;

vrn_element::vrn_element(const char* name_text, std::int32_t n1, std::int32_t n2, double v, const char* model,
                         double initial)
    : name(cut_text(view_of(name_text))),
      model_name(cut_text(view_of(model))),
      value(v),
      initial_value(initial),
      node1(n1),
      node2(n2),
      circuit(g_circuit)
{
}

void vrn_element::set_value(double x)
{
    value = x;
}

std::int32_t vrn_element::control_node_pos() const
{
    return 0;
}

std::int32_t vrn_element::control_node_neg() const
{
    return 0;
}

void vrn_element::set_control_node_pos(std::int32_t) {}

void vrn_element::set_control_node_neg(std::int32_t) {}

bool vrn_element::parse_model(const char*)
{
    // Accepts the text without reading it, and leaves model_resolved unchanged.
    return true;
}

bool vrn_element::evaluate(double& source_term, double& coefficient)
{
    source_term = 0;
    // The value acts as a plain resistance: 50 gives v = 50 * i.
    coefficient = value;
    return true;
}

void vrn_element::write_model(std::string&) {}

void vrn_element::write_line(std::string&) {}

std::int32_t vrn_element::source_type() const
{
    return 0;
}

void vrn_element::set_source_type(std::int32_t) {}

std::int32_t vrn_element::next_breakpoint(double&)
{
    return 0;
}

double vrn_element::node_voltage(std::int32_t index) const
{
    if (circuit == nullptr || index < 0)
        return 0;
    const auto& voltages = circuit->node_voltages;
    // With 3 voltages, index 2 is the last one read and index 3 gives 0.
    if (static_cast<std::size_t>(index) >= voltages.size())
        return 0;
    return voltages[static_cast<std::size_t>(index)];
}
