/*
 * Implements a controlled current source and two output probes. The source enters the branch
 * equations through its own evaluate, while the probes keep the inherited one and add a print line
 * and a reading. A voltage probe takes its reading from the circuit's node voltages; a current
 * probe finds its element by name.
 */
#include "elements/probes.h"

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "circuit/fixed_text.h"
#include "elements/element_lookup.h"

// ---- Voltage-controlled current source ----

vrn_vccs::vrn_vccs(const char* name_text, std::int32_t n1, std::int32_t n2, std::int32_t cpos,
                   std::int32_t cneg, double gain)
    : vrn_element(name_text, n1, n2, gain, nullptr, 0), control_pos(cpos), control_neg(cneg)
{
    kind = kind_vccs;
}

std::int32_t vrn_vccs::control_node_pos() const
{
    return control_pos;
}

std::int32_t vrn_vccs::control_node_neg() const
{
    return control_neg;
}

void vrn_vccs::set_control_node_pos(std::int32_t node)
{
    control_pos = node;
}

void vrn_vccs::set_control_node_neg(std::int32_t node)
{
    control_neg = node;
}

bool vrn_vccs::evaluate(double& source_term, double& coefficient)
{
    source_term = 0;
    // The control nodes do not enter this relation; a gain of 0.02 gives a coefficient of 50.
    coefficient = value != 0 ? 1 / value : g_resistance_limit;
    return true;
}

void vrn_vccs::write_line(std::string& out)
{
    out = format_text("%s %d %d %d %d %.16G", name.c_str(), node1, node2, control_pos, control_neg, value);
}

// ---- Voltage probe ----

vrn_vprobe::vrn_vprobe(const char* name_text, std::int32_t n1, std::int32_t n2)
    : vrn_element(name_text, n1, n2, 0, nullptr, 0)
{
    kind = kind_vprobe;
}

void vrn_vprobe::write_line(std::string& out)
{
    if (circuit != nullptr && circuit->reduced_line_form)
        out = format_text(".PRINT TRAN PROBE %s(t) V(%d)", name.c_str(), node1);
    else
        out = format_text(".PRINT TRAN PROBE %s(t) V(%d) V(%d)", name.c_str(), node1, node2);
}

bool vrn_vprobe::probe_value(double& probed)
{
    // With 5 at node1 and 2 at node2 this gives 3; swapping the nodes flips the sign.
    probed = node_voltage(node1) - node_voltage(node2);
    return true;
}

// ---- Current probe ----

vrn_iprobe::vrn_iprobe(const char* name_text, const char* probed)
    : vrn_element(name_text, 0, 0, 0, nullptr, 0), probed_element(cut_text(view_of(probed)))
{
    kind = kind_iprobe;
}

void vrn_iprobe::write_line(std::string& out)
{
    out = format_text(".PRINT TRAN PROBE %s(t) I(%s)", name.c_str(), probed_element.c_str());
}

bool vrn_iprobe::probe_value(double& probed)
{
    // Looked up again on each call, so no element pointer is held that could go stale when the
    // circuit changes.
    const vrn_element* element = find_named_element(circuit, probed_element.c_str());
    probed = element != nullptr ? element->current : 0;
    // False even when the element was found, so the result does not tell a missing element from a
    // current of 0.
    return false;
}
