/*
 * Models two switches as resistances steered by a control quantity, a node voltage difference or
 * another element's current. parse_model turns the model text into two thresholds and a starting
 * resistance in value; evaluate then reads the control quantity and passes it with them to the
 * shared switch_resistance. evaluate stores nothing, so between the thresholds the answer is value
 * as it stands. The reduced line form goes through evaluate too, so the written resistor agrees
 * with the evaluation.
 */
#include "elements/switches.h"

#include <cmath>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "circuit/fixed_text.h"
#include "circuit/text.h"
#include "elements/element_lookup.h"
#include "elements/model_text.h"
#include "elements/passive_common.h"

namespace {

// r kept within 1/g_resistance_limit and g_resistance_limit.
double limit_resistance(double r)
{
    const double low = 1 / g_resistance_limit;
    if (r < low)
        return low;
    if (r > g_resistance_limit)
        return g_resistance_limit;
    return r;
}

// The resistance a switch presents for control quantity c with thresholds
// (off, on), kept within 1/g_resistance_limit and g_resistance_limit.
double switch_resistance(double c, double off, double on, double ron, double roff, double present)
{
    // Starting from present gives the band between the thresholds its result: with off 1.5 and on
    // 2.5, a c of 2, or of exactly 2.5, passes every branch and keeps it.
    double r = present;
    // The zero cases come first because they ignore the thresholds. With ron 0 the resistance is
    // proportional to c, and a negative product is raised to the lower limit at the end; with roff
    // 0 it falls as c grows, and the test for c above 0 keeps the division from meeting zero.
    if (ron == 0)
        r = c * roff;
    else if (roff == 0)
        r = c > 0 ? ron / c : g_resistance_limit;
    else if (c < off)
        r = roff;
    else if (c > on)
        r = ron;
    return limit_resistance(r);
}

}  // namespace

// ---- Voltage-controlled switch ----

vrn_vswitch::vrn_vswitch(const char* name_text, std::int32_t n1, std::int32_t n2, std::int32_t cpos,
                         std::int32_t cneg, const char* model, double initial)
    : vrn_element(name_text, n1, n2, 0, model, initial), control_pos(cpos), control_neg(cneg)
{
    kind = kind_vswitch;
}

std::int32_t vrn_vswitch::control_node_pos() const
{
    return control_pos;
}

std::int32_t vrn_vswitch::control_node_neg() const
{
    return control_neg;
}

void vrn_vswitch::set_control_node_pos(std::int32_t node)
{
    control_pos = node;
}

void vrn_vswitch::set_control_node_neg(std::int32_t node)
{
    control_neg = node;
}

bool vrn_vswitch::parse_model(const char* text)
{
    double vt = 0;
    double vh = 0;
    const model_keyword keywords[] = {{"ROFF", &roff}, {"RON", &ron}, {"VOFF", &voff},
                                      {"VON", &von},   {"VT", &vt},   {"VH", &vh}};
    if (!apply_model_text(text, "SW", keywords))
        return false;
    // The sign of VH is dropped, so VON cannot end up below VOFF here: VT=2 VH=-0.5 gives VON 2.5
    // and VOFF 1.5.
    const double h = std::fabs(vh);
    // vt and vh stay 0 when the text does not give them, which leaves thresholds written as VON
    // and VOFF in force.
    if (vt > 0 || h > 0) {
        von = vt + h;
        voff = vt - h;
    }
    value = initial_value > 0 ? ron : roff;
    if (ron == 0 || roff == 0)
        value = g_resistance_limit;
    model_resolved = true;
    return true;
}

bool vrn_vswitch::evaluate(double& source_term, double& coefficient)
{
    source_term = 0;
    const double c = node_voltage(control_pos) - node_voltage(control_neg);
    coefficient = switch_resistance(c, voff, von, ron, roff, value);
    return true;
}

void vrn_vswitch::write_model(std::string& out)
{
    // Inverts the threshold arithmetic of parse_model: VOFF 1.5 and VON 2.5 are written as VT=2
    // VH=0.5, also when the model text gave VON and VOFF themselves.
    out = format_text(".MODEL %s SW(VT=%.16G VH=%.16G RON=%.16G ROFF=%.16G )", model_name.c_str(),
                      (voff + von) / 2, (von - voff) / 2, ron, roff);
}

void vrn_vswitch::write_line(std::string& out)
{
    if (circuit != nullptr && circuit->reduced_line_form) {
        double source_term = 0;
        double coefficient = 0;
        evaluate(source_term, coefficient);
        write_resistance_line(out, *this, coefficient);
        return;
    }
    out = format_text("%s %d %d %d %d %s %s", name.c_str(), node1, node2, control_pos, control_neg,
                      model_name.c_str(), initial_value > 0 ? "ON" : "OFF");
}

// ---- Current-controlled switch ----

vrn_iswitch::vrn_iswitch(const char* name_text, std::int32_t n1, std::int32_t n2, const char* control,
                         const char* model, double initial)
    : vrn_element(name_text, n1, n2, 0, model, initial), control_source(cut_text(view_of(control)))
{
    kind = kind_iswitch;
}

bool vrn_iswitch::parse_model(const char* text)
{
    double it = 0;
    double ih = 0;
    const model_keyword keywords[] = {{"ROFF", &roff}, {"RON", &ron}, {"IOFF", &ioff},
                                      {"ION", &ion},   {"IT", &it},   {"IH", &ih}};
    if (!apply_model_text(text, "CSW", keywords))
        return false;
    const double h = std::fabs(ih);
    if (it > 0 || h > 0) {
        ion = it + h;
        ioff = it - h;
    }
    // Only IOFF and ION written directly can arrive in this order; IOFF=2 with ION left at 0 makes
    // both 2, and write_model then gives IH=0 rather than a negative one.
    if (ion < ioff)
        ion = ioff;
    value = initial_value > 0 ? ron : roff;
    model_resolved = true;
    return true;
}

bool vrn_iswitch::evaluate(double& source_term, double& coefficient)
{
    source_term = 0;
    // The control element is looked up by name at each evaluation, so no pointer to it has to be
    // kept valid.
    const vrn_element* control = find_named_element(circuit, control_source.c_str());
    if (control == nullptr)
        return false;
    coefficient = switch_resistance(control->current, ioff, ion, ron, roff, value);
    return true;
}

void vrn_iswitch::write_model(std::string& out)
{
    out = format_text(".MODEL %s CSW(IT=%.16G IH=%.16G RON=%.16G ROFF=%.16G )", model_name.c_str(),
                      (ioff + ion) / 2, (ion - ioff) / 2, ron, roff);
}

void vrn_iswitch::write_line(std::string& out)
{
    if (circuit != nullptr && circuit->reduced_line_form) {
        double source_term = 0;
        double coefficient = 0;
        // A failed evaluate leaves coefficient at 0, hence the fallback to value.
        if (!evaluate(source_term, coefficient))
            coefficient = limit_resistance(value);
        write_resistance_line(out, *this, coefficient);
        return;
    }
    out = format_text("%s %d %d %s %s %s", name.c_str(), node1, node2, control_source.c_str(),
                      model_name.c_str(), initial_value > 0 ? "ON" : "OFF");
}
