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
#include "script/script_properties.h"
#include "script/script_text.h"

namespace {

// Editor kinds beyond the element kinds: a winding inductor is drawn as a
// winding, the zero-volt source of a current probe as an ammeter.
constexpr std::int32_t k_editor_winding = 0;
constexpr std::int32_t k_editor_ammeter = 9;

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


}  // namespace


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
