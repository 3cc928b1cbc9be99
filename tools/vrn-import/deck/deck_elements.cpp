// The elements' lines of the SPICE deck: each element with the values the
// library evaluates, its models and the circuit's couplings.
#include <cmath>
#include <cstdlib>

#include "circuit/text.h"
#include "deck/deck_writer.h"
#include "deck/source_forms.h"
#include "elements/bar.h"
#include "elements/capacitor.h"
#include "elements/coupling.h"
#include "elements/diode.h"
#include "elements/inductor.h"
#include "elements/source.h"
#include "elements/switches.h"

namespace deck {
namespace {

constexpr double k_placeholder_inductance = 1e-9;
// The junction capacitance every diode gets in the deck: enough for ngspice to
// integrate a diode bridge feeding a capacitor without its time step
// collapsing, small against the circuits' own capacitors.
constexpr double k_diode_capacitance = 1e-8;

// The element a current switch names as its control, found ignoring case.
const vrn_element* control_of(const vrn_circuit& circuit, const vrn_iswitch& current_switch)
{
    for (const auto& element : circuit.elements)
        if (element && compare_names(element->name.c_str(), current_switch.control_source.c_str()) == 0)
            return element.get();
    return nullptr;
}

// The contact resistance of a bar as a behavioural expression of time.
std::string bar_expression(const vrn_bar& bar, double degrees_per_second)
{
    const double hd = std::abs(bar.widb - bar.widc) / 2;
    const double hs = (bar.widb + bar.widc) / 2;
    const std::string d = "(" + number(degrees_per_second) + "*time-(" + number(bar.value) + "))";
    std::string delta = "abs(" + d + ")";
    if (bar.period != 0)
        delta = "abs(" + d + "-" + number(bar.period) + "*floor(" + d + "/" + number(bar.period) + "+0.5))";
    const std::string limit = number(g_resistance_limit);
    // The partial contact is at least the full contact's resistance, so a
    // contact resistance beyond the limit reads as the limit throughout: with
    // it kept within the limit first, the scaled resistance stays a number
    // unless the limit itself is near the double range, where it is the limit.
    const double r = std::min(bar.r, g_resistance_limit);
    const double scaled = r * (hs - hd);
    std::string partial = limit;
    if (hs > hd && std::isfinite(scaled))
        partial = "(" + delta + "<" + number(hs) + ")?min(" + limit + "," + number(scaled) + "/(" +
                  number(hs) + "-" + delta + ")):" + limit;
    const std::string full = number(r);
    return "(" + delta + "<=" + number(hd) + ")?" + full + ":(" + partial + ")";
}

// The initial current a host declaration gives a winding ("L<name> IC=<amps> <tag>").
double declared_current(const std::string& declaration)
{
    const std::size_t at = declaration.find(" IC=");
    return at == std::string::npos ? 0 : std::strtod(declaration.c_str() + at + 4, nullptr);
}

// A switch's model text: its threshold midway between the values that turn
// it on and off, its hysteresis half their distance, RON and ROFF kept
// within the resistance limit.
template <class switch_element>
std::string switch_model(const char* type, const char* threshold, const char* hysteresis, double on,
                         double off, const switch_element& element)
{
    return std::string(type) + "(" + threshold + "=" + number((on + off) / 2) + " " + hysteresis + "=" +
           number((on - off) / 2) + " RON=" + number(limited(element.ron)) +
           " ROFF=" + number(limited(element.roff)) + ")";
}

}  // namespace

char deck_writer::deck_letter(const vrn_element& element) const
{
    switch (element.kind) {
        case kind_inductor:
            return 'L';
        case kind_capacitor:
            return 'C';
        case kind_diode:
            return 'D';
        case kind_vswitch: {
            const auto& voltage_switch = static_cast<const vrn_vswitch&>(element);
            return voltage_switch.ron > 0 && voltage_switch.roff > 0 ? 'S' : 'R';
        }
        case kind_iswitch: {
            const auto& current_switch = static_cast<const vrn_iswitch&>(element);
            const vrn_element* control = control_of(circuit_, current_switch);
            return control && control->kind == kind_voltage_source && current_switch.ron > 0 &&
                           current_switch.roff > 0
                       ? 'W'
                       : 'R';
        }
        case kind_current_source:
        case kind_voltage_source:
            return source_form_of(static_cast<const vrn_source&>(element), settings_.speed_rpm).letter;
        case kind_vccs:
            return 'G';
        default:
            return 'R';  // resistors and commutator bars
    }
}

void deck_writer::resistor(vrn_element& resistor)
{
    double source_term = 0;
    double coefficient = 0;
    resistor.evaluate(source_term, coefficient);
    line(head(resistor) + " " + number(coefficient));
}

// A winding's initial current is the one its host declaration gives.
double deck_writer::initial_current(const vrn_element& inductor) const
{
    double initial = inductor.initial_value;
    for (std::int32_t i = 0; i < circuit_.winding_element_count; ++i)
        if (circuit_.elements[static_cast<std::size_t>(i)].get() == &inductor &&
            static_cast<std::size_t>(i) < circuit_.winding_descriptors.size())
            initial = declared_current(circuit_.winding_descriptors[static_cast<std::size_t>(i)]);
    return initial;
}

void deck_writer::inductor(vrn_inductor& inductor)
{
    double source_term = 0;
    double coefficient = 0;
    inductor.evaluate(source_term, coefficient);
    double henry = coefficient * g_time_step;
    if (!(henry > 0))
        henry = inductor.value * inductor.l;
    if (henry == 0) {
        comment(inductor.name + " is marked WINDING and has no inductance of its own here; " +
                number(k_placeholder_inductance) + " H stands in for it");
        henry = k_placeholder_inductance;
    }
    line(head(inductor) + " " + number(henry) + " IC=" + number(initial_current(inductor)));
    has_state_ = true;
}

void deck_writer::capacitor(vrn_capacitor& capacitor)
{
    double source_term = 0;
    double coefficient = 0;
    capacitor.evaluate(source_term, coefficient);
    const double farad = coefficient > 0 ? g_time_step / coefficient : capacitor.value * capacitor.c;
    line(head(capacitor) + " " + number(farad) + " IC=" + number(capacitor.initial_value));
    has_state_ = true;
}

void deck_writer::diode(const vrn_diode& diode)
{
    const std::string model = models_.use(
        diode.model_name, "D(IS=" + number(diode.is) + " RS=" + number(diode.rs) + " N=" + number(diode.n) +
                              " TT=0 CJO=" + number(k_diode_capacitance) + " EG=" + number(diode.eg) +
                              " XTI=" + number(diode.xti) + " BV=" + number(diode.bv) +
                              " IBV=" + number(diode.ibv) + " TNOM=" + number(diode.tnom) + ")");
    line(head(diode) + " " + model + " area=" + number(diode.value < 0 ? -diode.value : diode.value));
}

void deck_writer::source(const vrn_source& source)
{
    const source_form form = source_form_of(source, settings_.speed_rpm);
    if (!form.note.empty())
        comment(form.note);
    line(head(source) + " " + form.text);
}

// A bar follows the position at a given speed; at the standstill it is its
// contact resistance at position 0.
void deck_writer::bar(vrn_bar& bar)
{
    if (settings_.speed_rpm) {
        comment(bar.name + ": a commutator bar at " + number(bar.value) +
                " degrees, its contact resistance following the position");
        line(head(bar) + " R={" + bar_expression(bar, 6 * *settings_.speed_rpm) + "}");
        return;
    }
    double source_term = 0;
    double coefficient = 0;
    const double saved = g_position;
    g_position = 0;
    bar.evaluate(source_term, coefficient);
    g_position = saved;
    comment(bar.name + ": a commutator bar at " + number(bar.value) +
            " degrees, written as its contact resistance at position 0");
    line(head(bar) + " " + number(coefficient));
}

// A switch ngspice has no equal for: a comment that says why, and the switch
// as its present resistance.
void deck_writer::present_resistance(const vrn_element& element, const std::string& why)
{
    comment(element.name + ": " + why);
    line(head(element) + " " + number(limited(element.value)));
}

void deck_writer::vswitch(const vrn_vswitch& voltage_switch)
{
    if (deck_letter(voltage_switch) != 'S') {
        present_resistance(voltage_switch, "a switch with RON or ROFF 0, written as its present resistance");
        return;
    }
    const std::string model =
        models_.use(voltage_switch.model_name,
                    switch_model("SW", "VT", "VH", voltage_switch.von, voltage_switch.voff, voltage_switch));
    line(head(voltage_switch) + " " + node(voltage_switch.control_pos) + " " +
         node(voltage_switch.control_neg) + " " + model +
         (voltage_switch.initial_value > 0 ? " ON" : " OFF"));
}

void deck_writer::iswitch(const vrn_iswitch& current_switch)
{
    if (deck_letter(current_switch) != 'W') {
        present_resistance(
            current_switch,
            "a current switch controlled by " + current_switch.control_source +
                ", which is not a voltage source, or with RON or ROFF 0; written as its present resistance");
        return;
    }
    const std::string model =
        models_.use(current_switch.model_name,
                    switch_model("CSW", "IT", "IH", current_switch.ion, current_switch.ioff, current_switch));
    line(head(current_switch) + " " + deck_names_.at(control_of(circuit_, current_switch)) + " " + model +
         (current_switch.initial_value > 0 ? " ON" : " OFF"));
}

// The element's line, and after it the 0 V source that senses its current
// for a current probe.
void deck_writer::write_element(vrn_element& element)
{
    switch (element.kind) {
        case kind_resistor:
            resistor(element);
            break;
        case kind_inductor:
            inductor(static_cast<vrn_inductor&>(element));
            break;
        case kind_capacitor:
            capacitor(static_cast<vrn_capacitor&>(element));
            break;
        case kind_diode:
            diode(static_cast<const vrn_diode&>(element));
            break;
        case kind_vswitch:
            vswitch(static_cast<const vrn_vswitch&>(element));
            break;
        case kind_iswitch:
            iswitch(static_cast<const vrn_iswitch&>(element));
            break;
        case kind_current_source:
        case kind_voltage_source:
            source(static_cast<const vrn_source&>(element));
            break;
        case kind_vccs:
            line(head(element) + " " + node(element.control_node_pos()) + " " +
                 node(element.control_node_neg()) + " " + number(element.value));
            break;
        case kind_bar:
            bar(static_cast<vrn_bar&>(element));
            break;
        default:
            comment(element.name + ": an element of kind " + std::to_string(element.kind) +
                    " has no SPICE form");
            break;
    }
    const auto sensed_at = sense_.find(&element);
    if (sensed_at != sense_.end())
        line(sensed_at->second.source + " " + node(sensed_at->second.node) + " " + node(element.node2) +
             " DC 0");
}

void deck_writer::couplings()
{
    const auto inductor_named = [&](const std::string& name) -> const vrn_element* {
        for (const auto& element : circuit_.elements)
            if (element && element->kind == kind_inductor && element->name == name)
                return element.get();
        return nullptr;
    };
    for (const auto& coupling : circuit_.couplings) {
        if (!coupling)
            continue;
        const vrn_element* first = inductor_named(coupling->inductor1);
        const vrn_element* second = inductor_named(coupling->inductor2);
        if (first == nullptr || second == nullptr || first == second) {
            comment(coupling->name + " couples " + coupling->inductor1 + " and " + coupling->inductor2 +
                    ", which are not two inductors of the circuit; left out");
            continue;
        }
        std::string wanted = coupling->name;
        if (wanted.empty() || upper(wanted.substr(0, 1))[0] != 'K')
            wanted = "K" + wanted;
        const std::string name = names_.claim(wanted);
        if (name != wanted)
            comment(name + " stands for " + coupling->name + " of the circuit");
        line(name + " " + deck_names_.at(first) + " " + deck_names_.at(second) + " " +
             number(coupling->coupling_factor));
    }
}

}  // namespace deck
