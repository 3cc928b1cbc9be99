// Which editor component each object of the circuit becomes, where it goes, how
// it is turned, and which of its properties differ from the editor's defaults.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <unordered_set>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "circuit/fixed_text.h"
#include "circuit/text.h"
#include "elements/elements.h"
#include "schematic/geometry.h"
#include "script/script_commands.h"
#include "script/script_text.h"

namespace {

// Editor kinds beyond the element kinds: a winding inductor is drawn as a
// winding, the zero-volt source of a current probe as an ammeter.
constexpr std::int32_t k_editor_winding = 0;
constexpr std::int32_t k_editor_ammeter = 9;

// PWL sources draw at most this many time-value pairs.
constexpr std::int32_t k_pwl_pairs_drawn = 20;

// Shifted positions stay within the drawing's 32-bit range.
std::int32_t clamp_to_int32(std::int64_t v)
{
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// The placement of a part drawn beside the terminal at (x, y) and turned by
// quarter quarter-turns: unturned it stands at y - offset, and one, two and
// three turns put it at x + offset, y + offset and x - offset; three turns are
// drawn with code -1. Any other rotation leaves the part on the terminal with
// its own code.
placement turned_beside(std::int32_t x, std::int32_t y, std::int32_t quarter, std::int64_t offset)
{
    std::int64_t px = x;
    std::int64_t py = y;
    std::int32_t code = quarter;
    switch (quarter) {
        case 0:
            py -= offset;
            break;
        case 1:
            px += offset;
            break;
        case 2:
            py += offset;
            break;
        case 3:
            px -= offset;
            code = -1;
            break;
        default:
            break;
    }
    placement at;
    at.x = clamp_to_int32(px);
    at.y = clamp_to_int32(py);
    at.angle_code = code;
    return at;
}

// Element and coupling names are written without their kind letter (R12 gives 12).
const char* without_letter(const std::string& text)
{
    return text.empty() ? "" : text.c_str() + 1;
}

std::string component_name(std::int32_t editor_kind, const vrn_element& element)
{
    switch (editor_kind) {
        case k_editor_winding:
            return "Winding";
        case kind_resistor:
            return "Res";
        case kind_inductor:
            return "Ind";
        case kind_capacitor:
            return "Cap";
        case kind_diode:
            return "DIODE";
        case kind_iswitch:
            return "SW_I";
        case kind_vswitch:
            return "SW_V";
        case kind_current_source:
        case kind_voltage_source: {
            const auto* source = dynamic_cast<const vrn_source*>(&element);
            const std::int32_t waveform = source != nullptr ? source->waveform : waveform_dc;
            return std::string(editor_kind == kind_current_source ? "I" : "V") +
                   names_of_waveform(waveform).editor_name;
        }
        case k_editor_ammeter:
            return "Ammeter";
        default:
            return "";
    }
}

// One property read from a waveform text: its name, after the source letter when
// lettered, and whether it carries the source's unit.
struct waveform_property {
    const char* suffix;
    bool lettered;
    bool with_unit;
};

constexpr waveform_property k_exp_properties[] = {
    {"1", true, true},      {"2", true, true},     {"Td1", false, false},
    {"Tau1", false, false}, {"Td2", false, false}, {"Tau2", false, false},
};
constexpr waveform_property k_pulse_properties[] = {
    {"1", true, true},    {"2", true, true},    {"Td", false, false},     {"Tr", false, false},
    {"Tf", false, false}, {"Pw", false, false}, {"Period", false, false},
};
constexpr waveform_property k_sffm_properties[] = {
    {"0", true, true}, {"a", true, true}, {"Fc", false, false}, {"Mdi", false, false}, {"Fs", false, false},
};
constexpr waveform_property k_sin_properties[] = {
    {"0", true, true},    {"a", true, true},       {"Freq", true, false},
    {"Td", false, false}, {"Phase", false, false},
};

// The numbers of a waveform text after its opening parenthesis; the count read.
int read_waveform_numbers(const char* values, int wanted, double (&numbers)[7])
{
    if (values == nullptr)
        return 0;
    const int read = wanted == 7
                         ? std::sscanf(values, "%lf %lf %lf %lf %lf %lf %lf", &numbers[0], &numbers[1],
                                       &numbers[2], &numbers[3], &numbers[4], &numbers[5], &numbers[6])
                         : std::sscanf(values, "%lf %lf %lf %lf %lf", &numbers[0], &numbers[1], &numbers[2],
                                       &numbers[3], &numbers[4]);
    return read > 0 ? read : 0;
}

template <std::size_t N>
void write_waveform_properties(script_item& component, const waveform_property (&properties)[N],
                               const double* numbers, int read, const char* letter, const char* unit)
{
    for (std::size_t i = 0; i < N && static_cast<int>(i) < read; ++i) {
        const waveform_property& property = properties[i];
        const std::string name = property.lettered ? std::string(letter) + property.suffix : property.suffix;
        component.change_number_property(name.c_str(), numbers[i], property.with_unit ? unit : nullptr);
    }
}

void write_source_properties(script_item& component, vrn_source& source, bool current_source)
{
    const char* letter = current_source ? "I" : "V";
    const char* unit = current_source ? "A" : "V";
    if (source.waveform == waveform_dc) {
        if (source.value != 0)
            component.change_number_property(letter, source.value, unit);
        return;
    }
    const std::int32_t type = source.source_type();
    if (type == source_position)
        component.change_property("Type", "POS");
    else if (type == source_speed)
        component.change_property("Type", "SPEED");

    std::string text;
    source.write_model(text);
    const char* open = std::strchr(text.c_str(), '(');
    const char* values = open != nullptr ? open + 1 : nullptr;
    double numbers[7] = {};
    switch (source.waveform) {
        case waveform_exp:
            write_waveform_properties(component, k_exp_properties, numbers,
                                      read_waveform_numbers(values, 7, numbers), letter, unit);
            break;
        case waveform_pulse:
            write_waveform_properties(component, k_pulse_properties, numbers,
                                      read_waveform_numbers(values, 7, numbers), letter, unit);
            break;
        case waveform_sffm:
            write_waveform_properties(component, k_sffm_properties, numbers,
                                      read_waveform_numbers(values, 5, numbers), letter, unit);
            break;
        case waveform_sin:
            write_waveform_properties(component, k_sin_properties, numbers,
                                      read_waveform_numbers(values, 5, numbers), letter, unit);
            break;
        case waveform_pwl: {
            const std::int32_t pairs =
                source.point_count < k_pwl_pairs_drawn ? source.point_count : k_pwl_pairs_drawn;
            const char* pair = values;
            for (std::int32_t i = 1; pair != nullptr && i <= pairs; ++i) {
                double time = 0;
                double value = 0;
                const int read = std::sscanf(pair, "%lf %lf", &time, &value);
                if (read >= 1)
                    component.change_number_property(format_text("T%d", i).c_str(), time, nullptr);
                if (read == 2)
                    component.change_number_property(format_text("%s%d", letter, i).c_str(), value, unit);
                pair = token_at(pair, 2);
            }
            break;
        }
        default:
            break;
    }
}

// MOD, the initial state and the controlling element of a switch.
bool write_switch_properties(script_item& component, const script_lookups& lookups, const vrn_element& element,
                             std::int32_t editor_kind)
{
    if (!element.model_name.empty())
        component.change_property("MOD", element.model_name.c_str());
    if (element.initial_value != 0)
        component.change_property("IC", "ON");
    bool same_orientation = true;
    const char* control = lookups.control_element_name(element, same_orientation);
    if (control == nullptr)
        return false;
    if (editor_kind == kind_iswitch)
        return component.change_property("ID_I", control);
    component.change_property("ID_V", control);
    if (!same_orientation)
        component.change_property("CP", "NEG");
    return true;
}

// A parameter of the diode and switch models, written only when it lies far
// enough from the editor's default: relative compares v × scale with 1 (more
// than 0.1 % away), absolute compares v with reference (more than 0.001 away),
// exact writes any other value, positive any value above 0.
enum class default_test { relative, absolute, exact, positive };

struct model_parameter {
    const char* key;
    const char* property;
    const char* unit;
    default_test test;
    double reference;  // the scale for a relative test, else the default itself
};

constexpr model_parameter k_model_parameters[] = {
    {"IS", "IS", "A", default_test::relative, 1e14},
    {"RS", "RS", "ohm", default_test::positive, 0},
    {"N", "N", nullptr, default_test::exact, 1},
    {"EG", "EG", "V", default_test::absolute, 1.11},
    {"XTI", "XTI", nullptr, default_test::exact, 3},
    {"BV", "BV", "V", default_test::relative, 1e-30},
    {"IBV", "IBV", "A", default_test::relative, 1000},
    {"TNOM", "TNOM", nullptr, default_test::absolute, 27},
    {"RON", "Ron", "ohm", default_test::relative, 1000},
    {"ROFF", "Roff", "ohm", default_test::relative, 1e-6},
};

bool differs_from_default(const model_parameter& parameter, double v)
{
    switch (parameter.test) {
        case default_test::relative:
            return std::fabs(v * parameter.reference - 1) > 0.001;
        case default_test::absolute:
            return std::fabs(v - parameter.reference) > 0.001;
        case default_test::exact:
            return v != parameter.reference;
        case default_test::positive:
            return v > 0;
    }
    return false;
}

// Word n of text alone, or the empty text when there is none.
std::string word_at(const char* text, int n)
{
    const char* at = token_at(text, n);
    if (at == nullptr)
        return "";
    char word[k_text_size];
    copy_first_word(at, word);
    return word;
}

}  // namespace

namespace {

// The key of an unordered pair of nodes: the smaller in the high half.
std::uint64_t node_pair_key(std::int32_t a, std::int32_t b) noexcept
{
    const auto low = static_cast<std::uint32_t>(a < b ? b : a);
    const auto high = static_cast<std::uint32_t>(a < b ? a : b);
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

}  // namespace

script_lookups::script_lookups(const vrn_circuit& circuit)
{
    for (const auto& iprobe : circuit.iprobes)
        if (iprobe != nullptr)
            probes_.emplace(iprobe->probed_element, iprobe.get());
    for (const auto& slot : circuit.elements)
        if (slot != nullptr && slot->kind == kind_vswitch)
            spans_.emplace(node_pair_key(slot->control_node_pos(), slot->control_node_neg()), spanning{});
    if (spans_.empty())
        return;
    // A current source across the control nodes is the best match, then the
    // last voltage source, then whatever else spans them first.
    for (const auto& slot : circuit.elements) {
        const vrn_element* candidate = slot.get();
        if (candidate == nullptr)
            continue;
        const auto span = spans_.find(node_pair_key(candidate->node1, candidate->node2));
        if (span == spans_.end())
            continue;
        spanning& across = span->second;
        const char first = candidate->name.empty() ? '\0' : candidate->name[0];
        if (first == 'I' && across.first_current == nullptr)
            across.first_current = candidate;
        if (first == 'V')
            across.last_voltage = candidate;
        if (across.first == nullptr)
            across.first = candidate;
    }
}

bool script_lookups::is_ammeter(const vrn_element& element) const
{
    if (element.kind != kind_voltage_source || element.value != 0)
        return false;
    const auto [first, last] = probes_.equal_range(element.name);
    for (auto probe = first; probe != last; ++probe)
        if (probe->second->terminal1 == element.terminal1 && probe->second->terminal2 == element.terminal2)
            return true;
    return false;
}

const char* script_lookups::control_element_name(const vrn_element& element, bool& same_orientation) const
{
    if (element.kind == kind_iswitch) {
        const auto* current_switch = dynamic_cast<const vrn_iswitch*>(&element);
        if (current_switch == nullptr || current_switch->control_source.empty())
            return nullptr;
        return current_switch->control_source.c_str();
    }
    if (element.kind != kind_vswitch)
        return nullptr;
    const std::int32_t a = element.control_node_pos();
    const std::int32_t b = element.control_node_neg();
    const auto span = spans_.find(node_pair_key(a, b));
    if (span == spans_.end())
        return nullptr;
    const spanning& across = span->second;
    const vrn_element* found = across.first_current != nullptr  ? across.first_current
                               : across.last_voltage != nullptr ? across.last_voltage
                                                                : across.first;
    if (found == nullptr)
        return nullptr;
    // The orientation reported is that of the element named, so that the
    // switch senses the control voltage with the right sign.
    same_orientation = found->node1 == a && found->node2 == b;
    return found->name.c_str();
}

namespace {

// Every text a component of this element writes can be a script literal: its
// name, its model name and the name of the element that controls it.
bool element_texts_are_literals(const script_lookups& lookups, const vrn_element& element)
{
    if (!is_script_literal(element.name.c_str()) || !is_script_literal(element.model_name.c_str()))
        return false;
    bool same_orientation = true;
    const char* control = lookups.control_element_name(element, same_orientation);
    return control == nullptr || is_script_literal(control);
}

bool coupling_texts_are_literals(const vrn_coupling& coupling)
{
    return is_script_literal(coupling.name.c_str()) && is_script_literal(coupling.inductor1.c_str()) &&
           is_script_literal(coupling.inductor2.c_str());
}

}  // namespace

bool script_item::is_ammeter(const vrn_element& element) const
{
    if (circuit == nullptr)
        return false;
    return lookups != nullptr ? lookups->is_ammeter(element) : script_lookups(*circuit).is_ammeter(element);
}

const char* script_item::control_element_name(const vrn_element& element, bool& same_orientation) const
{
    if (circuit == nullptr)
        return nullptr;
    return lookups != nullptr ? lookups->control_element_name(element, same_orientation)
                              : script_lookups(*circuit).control_element_name(element, same_orientation);
}

namespace {

// The editor kind an element is drawn as: a winding inductor as a winding, the
// zero-volt source of a current probe as an ammeter, any other element as its
// own kind.
std::int32_t editor_kind_of(const vrn_circuit& circuit, const script_lookups& lookups, std::int32_t index,
                            const vrn_element& element)
{
    if (index < circuit.winding_element_count)
        return k_editor_winding;
    if (lookups.is_ammeter(element))
        return k_editor_ammeter;
    return element.kind;
}

// Sources and ammeters point along their symbol's axis a quarter turn back.
bool is_source_like(std::int32_t editor_kind)
{
    return editor_kind == kind_current_source || editor_kind == kind_voltage_source ||
           editor_kind == k_editor_ammeter;
}

// Where a component between terminals (x1, y1) and (x2, y2) goes: its centre
// midway with the orientation code of the direction from the first terminal to
// the second, and the lead that covers the rest of the way to each terminal.
struct component_place {
    placement centre;
    std::int64_t lead = 0;
    // The direction the leads run in: the line between the two terminals, which
    // for sources and ammeters lies a quarter turn on from their code.
    std::int32_t lead_direction = 0;
};

component_place place_component(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                std::int32_t grid, bool source_like)
{
    // Wide arithmetic: the centre and length of terminals far apart stay exact.
    const std::int64_t mx = (static_cast<std::int64_t>(x1) + x2) / 2;
    const std::int64_t my = (static_cast<std::int64_t>(y1) + y2) / 2;
    const std::int64_t span =
        x1 != x2 ? static_cast<std::int64_t>(x2) - x1 : static_cast<std::int64_t>(y2) - y1;
    const std::int64_t length = span < 0 ? -span : span;

    std::int32_t code = source_like ? -1 : 0;
    if (y2 > y1)
        code += 1;
    if (x1 > x2)
        code += 2;
    if (y1 > y2)
        code += 3;
    if (code == 3)
        code = -1;

    component_place place;
    place.centre.x = static_cast<std::int32_t>(mx);
    place.centre.y = static_cast<std::int32_t>(my);
    place.centre.angle_code = code;
    // The component spans four grid steps about its centre.
    place.lead = length / 2 - 2 * static_cast<std::int64_t>(grid);
    place.lead_direction = source_like ? code + 1 : code;
    return place;
}

// The properties of an element that differ from the editor's defaults.
bool write_element_properties(script_item& component, const script_lookups& lookups, vrn_element& element,
                              std::int32_t editor_kind)
{
    switch (editor_kind) {
        case kind_resistor:
            if (element.value != 0)
                component.change_number_property("R", element.value, "ohm");
            break;
        case kind_inductor:
            if (element.value != 0)
                component.change_number_property("L", element.value, "H");
            if (element.initial_value != 0)
                component.change_number_property("IC", element.initial_value, "A");
            break;
        case kind_capacitor:
            if (element.value != 0)
                component.change_number_property("C", element.value, "F");
            if (element.initial_value != 0)
                component.change_number_property("IC", element.initial_value, "V");
            break;
        case kind_diode:
            if (!element.model_name.empty())
                component.change_property("MOD", element.model_name.c_str());
            if (element.value != 1)
                component.change_number_property("AREA", element.value, nullptr);
            break;
        case kind_iswitch:
        case kind_vswitch:
            return write_switch_properties(component, lookups, element, editor_kind);
        case kind_current_source:
        case kind_voltage_source:
            if (auto* source = dynamic_cast<vrn_source*>(&element))
                write_source_properties(component, *source, editor_kind == kind_current_source);
            break;
        default:
            break;
    }
    return true;
}

}  // namespace

bool script_item::write_element_component(std::int32_t index)
{
    if (script_file == nullptr || circuit == nullptr || index < 0 ||
        index >= static_cast<std::int32_t>(circuit->elements.size()))
        return false;
    // The component takes its item id now, even when the element turns out not
    // to be drawn.
    script_item component(nullptr, circuit);
    vrn_element* element = circuit->elements[index].get();
    if (element == nullptr)
        return false;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
    if (!find_terminal(*circuit, element->terminal1, x1, y1) ||
        !find_terminal(*circuit, element->terminal2, x2, y2))
        return false;
    if (element->kind > k_editor_ammeter)
        return false;
    // An element with a text that cannot be a literal is left out whole, so
    // that none of its commands stands half written.
    std::optional<script_lookups> own_lookups;
    const script_lookups& ask = lookups != nullptr ? *lookups : own_lookups.emplace(*circuit);
    if (!element_texts_are_literals(ask, *element))
        return false;

    const std::int32_t editor_kind = editor_kind_of(*circuit, ask, index, *element);
    const component_place place = place_component(x1, y1, x2, y2, grid_unit, is_source_like(editor_kind));
    component.name = component_name(editor_kind, *element);
    component.create_component(place.centre, clamp_to_int32(-place.lead), place.lead_direction);
    component.change_property("Name", without_letter(element->name));
    return write_element_properties(component, ask, *element, editor_kind);
}

bool script_item::write_voltmeter(const vrn_vprobe& probe)
{
    if (script_file == nullptr || circuit == nullptr)
        return false;
    script_item component("VoltmeterG", circuit);
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (!find_terminal(*circuit, probe.terminal1, x, y) || !is_script_literal(probe.name.c_str()))
        return false;
    // The second terminal slot of a voltage probe holds its rotation in degrees.
    // The meter stands two grid units from its terminal, on the side opposite
    // to where a ground goes.
    const placement at = turned_beside(x, y, probe.terminal2 / 90, -2 * static_cast<std::int64_t>(grid_unit));
    component.create_component(at, 0, 0);
    component.change_property("Name", probe.name.c_str());
    return true;
}

bool script_item::write_ground(const terminal_pair& ground)
{
    if (script_file == nullptr || circuit == nullptr)
        return false;
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (!find_terminal(*circuit, ground.first, x, y))
        return false;
    // The second slot of a ground holds its rotation in degrees; the ground
    // stands one grid unit from its terminal.
    where = turned_beside(x, y, ground.second / 90, grid_unit);
    return create_ground(where, 0);
}

bool script_item::write_wire(const terminal_pair& ends)
{
    if (script_file == nullptr || circuit == nullptr)
        return false;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
    if (!find_terminal(*circuit, ends.first, x1, y1) || !find_terminal(*circuit, ends.second, x2, y2))
        return false;
    const std::int64_t xs[2] = {x1, x2};
    const std::int64_t ys[2] = {y1, y2};
    return create_wire(xs, ys, 2);
}

bool script_item::write_models_and_couplings()
{
    if (script_file == nullptr || circuit == nullptr)
        return false;
    std::int32_t max_x = 0;
    std::int32_t max_y = 0;
    std::int32_t min_x = 0;
    std::int32_t min_y = 0;
    if (!terms_max(*circuit, max_x, max_y) || !terms_min(*circuit, min_x, min_y))
        return false;
    const std::int64_t g = circuit->grid_step > 0 ? circuit->grid_step : 1;
    // The first grid line at least five steps right of the drawing.
    std::int64_t x = (max_x / g + 5) * g;
    const std::int64_t top = max_y - 2 * g;
    std::int64_t y = top;

    // A model is drawn once, for the first element that names it.
    std::unordered_set<std::string> seen;
    for (const auto& slot : circuit->elements) {
        vrn_element* element = slot.get();
        // A model whose name cannot be a literal is left out; the others are drawn.
        if (element == nullptr || element->model_name.empty() ||
            !is_script_literal(element->model_name.c_str()))
            continue;
        if (!seen.insert(element->model_name).second)
            continue;
        std::string text;
        element->write_model(text);
        where = placement{clamp_to_int32(x), clamp_to_int32(y), 0, false};
        // A model the editor cannot draw (a resistor, inductor or capacitor
        // model, or a switch model with a negative hysteresis) ends the whole
        // step: the models after it and every coupling stay undrawn.
        if (!write_model_component(text.c_str()))
            return false;
        y -= 6 * g;
        if (y < min_y) {
            x += 6 * g;
            y = top;
        }
    }

    for (const auto& slot : circuit->couplings) {
        const vrn_coupling* coupling = slot.get();
        if (coupling == nullptr || !coupling_texts_are_literals(*coupling))
            continue;
        where = placement{clamp_to_int32(x), clamp_to_int32(y), 0, false};
        write_coupling(*coupling);
        y -= 8 * g;
        if (y - 4 * g < min_y) {
            x += 6 * g;
            y = top;
        }
    }
    return true;
}

bool script_item::write_model_component(const char* text)
{
    if (script_file == nullptr)
        return false;
    const char* kind_word = token_at(text, 2);
    if (kind_word == nullptr)
        return false;
    char kind[k_text_size] = "";
    char parameters[k_text_size] = "";
    split_at(kind_word, kind, parameters, '(');
    const bool diode = std::strcmp(kind, "D") == 0;
    const bool voltage_switch = std::strcmp(kind, "SW") == 0;
    const bool current_switch = std::strcmp(kind, "CSW") == 0;
    if (!diode && !voltage_switch && !current_switch)
        return false;

    script_item component(diode ? "DIODE_Model" : voltage_switch ? "SW_VModel" : "SW_IModel", circuit);
    component.create_component(where, 0, 0);
    component.change_property("DeviceName", word_at(text, 1).c_str());

    double threshold = 0;
    double hysteresis = 0;
    for (int n = 0;; ++n) {
        const std::string word = word_at(parameters, n);
        if (word.empty())
            break;
        char key[k_text_size] = "";
        double v = 0;
        if (!parse_key_value(word.c_str(), key, v))
            continue;
        if (std::strcmp(key, "VT") == 0 || std::strcmp(key, "IT") == 0) {
            threshold = v;
            continue;
        }
        if (std::strcmp(key, "VH") == 0 || std::strcmp(key, "IH") == 0) {
            hysteresis = v;
            continue;
        }
        for (const model_parameter& parameter : k_model_parameters) {
            if (std::strcmp(key, parameter.key) == 0) {
                if (differs_from_default(parameter, v))
                    component.change_number_property(parameter.property, v, parameter.unit);
                break;
            }
        }
    }
    if (diode)
        return true;
    if (hysteresis < 0)
        return false;
    const double half = hysteresis * 0.5;
    const double on = threshold + half;
    const double off = threshold - half;
    const char* letter = voltage_switch ? "V" : "I";
    const char* unit = voltage_switch ? "V" : "A";
    if (on != 0)
        component.change_number_property(format_text("%son", letter).c_str(), on, unit);
    if (off != 0)
        component.change_number_property(format_text("%soff", letter).c_str(), off, unit);
    return true;
}

bool script_item::write_coupling(const vrn_coupling& coupling)
{
    if (script_file == nullptr)
        return false;
    script_item component("IndM", circuit);
    component.create_component(where, 0, 0);
    component.change_property("Name", without_letter(coupling.name));
    component.change_property("ID_L1", without_letter(coupling.inductor1));
    component.change_property("ID_L2", without_letter(coupling.inductor2));
    return component.change_number_property("K", coupling.coupling_factor, nullptr);
}
