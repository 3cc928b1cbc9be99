#include "netlist/element_lines.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "circuit/fixed_text.h"
#include "circuit/text.h"
#include "elements/elements.h"
#include "netlist/netlist_messages.h"

namespace {

// The first word of a text (up to its first NUL), as split_words finds it.
std::string_view first_word(const std::string& text) noexcept
{
    const char* p = text.c_str();
    while (is_space_char(*p))
        ++p;
    const char* end = p;
    while (*end != '\0' && !is_space_char(*end))
        ++end;
    const auto length = static_cast<std::size_t>(end - p);
    return {p, length < k_text_max ? length : k_text_max};
}

}  // namespace

std::int64_t element_counts::elements() const
{
    return inductors + current_sources + vccs + diodes + switches + resistors_and_bars + capacitors +
           voltage_sources;
}

netlist_read_state::netlist_read_state(vrn_circuit& read_into, bool sph_file)
    : circuit(read_into), sph_form(sph_file), layout(read_into)
{
    const std::size_t windings = circuit.winding_descriptors.size();
    first_winding.reserve(windings);
    winding_names.reserve(windings);
    for (std::size_t i = 0; i < windings; ++i) {
        const std::string_view first = first_word(circuit.winding_descriptors[i]);
        const name_table::lookup found = winding_names.find(first);
        if (found.index < 0) {
            (void)winding_names.add(first, found);
            first_winding.push_back(static_cast<std::int32_t>(i));
            if (!first.empty())
                winding_initial[upper_byte(first[0])] = true;
        }
    }
    winding_named.assign(windings, 0);
    winding_slot.assign(windings, -1);
}

std::int32_t netlist_read_state::winding_of(std::string_view name) const
{
    // Most names start with a letter no winding name starts with.
    if (first_winding.empty() || (!name.empty() && !winding_initial[upper_byte(name[0])]))
        return -1;
    // Mostly the windings come in the host's order: the name after the one
    // found last first.
    std::int32_t key = last_winding_name_ + 1;
    if (key >= winding_names.size() || !winding_names.is(key, name))
        key = winding_names.index_of(name);
    if (key < 0)
        return -1;
    last_winding_name_ = key;
    return first_winding[static_cast<std::size_t>(key)];
}

std::int64_t netlist_read_state::lay_out_blocks()
{
    const std::int64_t sizes[block_count] = {
        counts.windings,
        counts.current_sources,
        counts.vccs,
        counts.inductors - counts.windings,
        counts.diodes,
        counts.switches,
        counts.resistors_and_bars,
        counts.capacitors,
        counts.voltage_sources,
    };
    return layout.lay_out(sizes);
}

void netlist_read_state::lay_out_windings()
{
    std::int32_t next = 0;
    for (std::size_t i = 0; i < winding_named.size(); ++i)
        winding_slot[i] = winding_named[i] != 0 ? next++ : -1;
    nodes = std::make_unique<node_name_table>(static_cast<std::int32_t>(counts.elements()));
    // Room for every element's name.
    built_names.reserve(static_cast<std::size_t>(counts.elements()));
}

// ---- Counting pass ----

bool count_element_line(netlist_read_state& state, const line_words& words, const char* line)
{
    if (words.count < 4)
        return fail_invalid_data(line);
    const std::string_view name = words[1];
    if (name.size() < 2)
        return fail_device_name(words.c_str(1), failure_code::device_name_invalid, line);
    // A winding marker needs a name whose second character cannot start a value.
    if (words.count >= 5 && is_number_start(name[1]) && compare_names(words.c_str(5), "WINDING") == 0)
        return fail_device_name(words.c_str(1), failure_code::device_name_invalid, line);

    element_counts& counts = state.counts;
    const std::int32_t winding = state.winding_of(name);
    if (winding >= 0) {
        ++counts.windings;
        state.winding_named[static_cast<std::size_t>(winding)] = 1;
    }
    // An sph current source with the exact word DC only marks its nodes.
    if (state.sph_form && name[0] == 'I' && words[4] == "DC")
        return true;

    switch (name[0]) {
        case 'B':
        case 'R':
            ++counts.resistors_and_bars;
            break;
        case 'C':
            ++counts.capacitors;
            break;
        case 'D':
            ++counts.diodes;
            break;
        case 'G':
            ++counts.vccs;
            break;
        case 'I':
            ++counts.current_sources;
            break;
        case 'K':
            ++counts.couplings;
            break;
        case 'L':
            ++counts.inductors;
            break;
        case 'S':
        case 'W':
            ++counts.switches;
            break;
        case 'V':
            ++counts.voltage_sources;
            break;
        default:
            // Lower-case letters, subcircuit calls and every other kind.
            return fail_device_name(words.c_str(1), failure_code::device_name_unsupported, line);
    }
    if (state.sph_form) {
        // The control sources the element pass generates.
        if (name[0] == 'W' && name[1] == 'W')
            ++counts.voltage_sources;
        else if ((name[0] == 'S' && name[1] == 'S') || name[0] == 'G')
            ++counts.current_sources;
    }
    return true;
}

// ---- Element pass ----

namespace {

// One element line under construction.
struct element_line {
    netlist_read_state& state;
    const line_words& words;
    const char* working;  // after substitution: values and texts are taken from here
    const char* line;     // as read: messages quote this
    std::int32_t a = 0;   // node numbers of words 2 and 3
    std::int32_t b = 0;
    name_table::lookup name_found;  // where the name of word 1 was looked for among the built names
};

// Records the name of a built element among the built names.
void add_built_name(element_line& pending, const std::string& name)
{
    // The element of a line is placed before any control source it makes, so
    // nothing was added since its name was looked for.
    if (name == pending.words[1])
        (void)pending.state.built_names.add(name, pending.name_found);
    else
        (void)pending.state.built_names.intern(name);
}

// Puts element into the next free slot of block; fails when the block is full,
// which only a file changed since the counting pass can cause.
bool place(element_line& pending, element_block block, std::unique_ptr<vrn_element> element)
{
    vrn_element* stored = pending.state.layout.place(block, std::move(element));
    if (stored == nullptr)
        return fail_changed_file(pending.line);
    stored->circuit = &pending.state.circuit;
    add_built_name(pending, stored->name);
    if (!stored->model_name.empty())
        ++pending.state.named_models;
    return true;
}

// The text of word k to the end of the working line; empty when there is none.
const char* text_from(const element_line& pending, int k)
{
    const char* text = token_at(pending.working, k - 1);
    return text ? text : "";
}

// A switch starts on when the rest of the line from word 7 is exactly "ON".
double switch_state_from_word7(const element_line& pending)
{
    const char* rest = token_at(pending.working, 6);
    return rest != nullptr && compare_names(rest, "ON") == 0 ? 1.0 : 0.0;
}

// The next generated control source name, "IC%d" or "VC%d".
std::string next_control_name(element_line& pending, char letter)
{
    char name[32];
    std::snprintf(name, sizeof name, "%cC%d", letter, static_cast<int>(pending.state.control_counter));
    if (pending.state.control_counter < std::numeric_limits<std::int32_t>::max())
        ++pending.state.control_counter;
    return name;
}

// A generated 0 A or 0 V control source between c+ and c-, whose nodes join the
// circuit's node table.
bool place_control_source(element_line& pending, const std::string& name, std::int32_t cp, std::int32_t cn)
{
    const element_block block = name[0] == 'V' ? block_voltage_sources : block_current_sources;
    if (!place(pending, block, std::make_unique<vrn_source>(name.c_str(), cp, cn, 0.0)))
        return false;
    return pending.state.circuit.add_nodes(cp, cn);
}

// The control node pair of words 4 and 5; false with the invalid-data message
// when the node-name table refuses either.
bool control_nodes(element_line& pending, std::int32_t& cp, std::int32_t& cn)
{
    cp = pending.state.nodes->node_index(pending.words[4]);
    cn = pending.state.nodes->node_index(pending.words[5]);
    if (cp == -1 || cn == -1)
        return fail_invalid_data(pending.line);
    return true;
}

// Value and IC= of an R, L or C line: word 4 must be positive, and an "IC=" in
// word 5 gives the initial value from its fourth character on.
bool positive_value(element_line& pending, double& value, double& initial)
{
    value = parse_value(pending.words.c_str(4));
    if (!(value > 0))
        return fail_zero_value(pending.line);
    if (pending.words[5].find("IC=") != std::string_view::npos)
        initial = parse_value(pending.words.c_str(5) + 3);
    return true;
}

bool build_resistor(element_line& pending)
{
    const double value = parse_value(pending.words.c_str(4));
    if (!(value > 0))
        return fail_zero_value(pending.line);
    return place(
        pending, block_resistors,
        std::make_unique<vrn_resistor>(pending.words.c_str(1), pending.a, pending.b, value, nullptr, 0.0));
}

bool build_inductor(element_line& pending)
{
    double value = 0;
    double initial = 0;
    if (!positive_value(pending, value, initial))
        return false;
    const char* name = pending.words.c_str(1);
    netlist_read_state& state = pending.state;
    const std::int32_t winding = state.winding_of(pending.words[1]);
    if (winding < 0) {
        // An inductor marked WINDING that stands for no host winding carries no
        // inductance of its own.
        if (compare_names(pending.words.c_str(5), "WINDING") == 0)
            value = 0;
        return place(pending, block_inductors,
                     std::make_unique<vrn_inductor>(name, pending.a, pending.b, value, nullptr, initial));
    }
    // A winding's initial current comes from the host, not from an IC= here.
    const std::int32_t slot = state.winding_slot[static_cast<std::size_t>(winding)];
    vrn_circuit& circuit = state.circuit;
    if (slot < 0 || slot >= state.layout.size(block_windings))
        return fail_changed_file(pending.line);
    auto& target = circuit.elements[static_cast<std::size_t>(slot)];
    // Two lines for one winding (their names differ only in case) would share
    // the slot.
    if (target)
        return fail_device_name(name, failure_code::device_name_redefined, pending.line);
    target = std::make_unique<vrn_inductor>(name, pending.a, pending.b, value, nullptr, 0.0);
    target->circuit = &circuit;
    add_built_name(pending, target->name);
    state.layout.count_placed(block_windings);
    if (static_cast<std::size_t>(winding) < circuit.winding_found.size())
        circuit.winding_found[static_cast<std::size_t>(winding)] = 1;
    return true;
}

// A capacitor reads its value and IC= like an inductor; the WINDING marker means
// nothing to it and leaves its value alone.
bool build_capacitor(element_line& pending)
{
    double value = 0;
    double initial = 0;
    if (!positive_value(pending, value, initial))
        return false;
    return place(pending, block_capacitors,
                 std::make_unique<vrn_capacitor>(pending.words.c_str(1), pending.a, pending.b, value, nullptr,
                                                 initial));
}

bool build_diode(element_line& pending)
{
    double area = 1;
    if (is_number_start(pending.words.at(5, 0)))
        area = parse_value(pending.words.c_str(5));
    if (!(area > 0))
        return fail_zero_value(pending.line);
    return place(pending, block_diodes,
                 std::make_unique<vrn_diode>(pending.words.c_str(1), pending.a, pending.b, area,
                                             pending.words.c_str(4), 0.0));
}

bool build_bar(element_line& pending)
{
    if (pending.words.count < 5)
        return fail_invalid_data(pending.line);
    const double position = parse_value(pending.words.c_str(4));
    return place(pending, block_resistors,
                 std::make_unique<vrn_bar>(pending.words.c_str(1), pending.a, pending.b, position,
                                           pending.words.c_str(5), 0.0));
}

bool build_coupling(element_line& pending)
{
    vrn_circuit& circuit = pending.state.circuit;
    const double coefficient = parse_value(pending.words.c_str(4));
    if (circuit.couplings.full())
        return fail_changed_file(pending.line);
    auto coupling = std::make_unique<vrn_coupling>(pending.words.c_str(1), pending.words.c_str(2),
                                                   pending.words.c_str(3), coefficient);
    coupling->circuit = &circuit;
    (void)circuit.couplings.append(std::move(coupling));
    return true;
}

bool build_vccs(element_line& pending)
{
    if (pending.words.count < 6)
        return fail_invalid_data(pending.line);
    const double gain = parse_value(pending.words.c_str(6));
    if (gain == 0)
        return fail_zero_value(pending.line);
    std::int32_t cp = 0;
    std::int32_t cn = 0;
    if (!control_nodes(pending, cp, cn))
        return false;
    if (!place(pending, block_vccs,
               std::make_unique<vrn_vccs>(pending.words.c_str(1), pending.a, pending.b, cp, cn, gain)))
        return false;
    if (!pending.state.sph_form)
        return true;
    return place_control_source(pending, next_control_name(pending, 'I'), cp, cn);
}

bool build_source(element_line& pending)
{
    const char* name = pending.words.c_str(1);
    const element_block block = name[0] == 'V' ? block_voltage_sources : block_current_sources;
    if (!place(pending, block, std::make_unique<vrn_source>(name, pending.a, pending.b, 0.0)))
        return false;
    const element_layout& layout = pending.state.layout;
    vrn_element& source =
        *pending.state.circuit
             .elements[static_cast<std::size_t>(layout.start(block) + layout.used(block) - 1)];
    const char* text = text_from(pending, 4);
    if (!source.parse_model(text))
        return fail_invalid_data(pending.line);
    // A current source connects the ground only when its text is not "DC 0".
    if (!pending.state.ground_found && std::strstr(text, "DC 0") == nullptr &&
        (pending.a == 0 || pending.b == 0))
        pending.state.ground_found = true;
    return true;
}

bool build_vswitch(element_line& pending)
{
    if (pending.words.count < 6)
        return fail_invalid_data(pending.line);
    const double state = switch_state_from_word7(pending);
    const char* model = pending.words.c_str(6);
    if (pending.state.sph_form && pending.words.at(1, 1) != 'S') {
        // Word 4 names the controller, word 5 its polarity: resolved once every
        // element and voltage probe exists. Until then the name holds the line.
        return place(
            pending, block_switches,
            std::make_unique<vrn_vswitch>(pending.working, pending.a, pending.b, -1, -1, model, state));
    }
    std::int32_t cp = 0;
    std::int32_t cn = 0;
    if (!control_nodes(pending, cp, cn))
        return false;
    if (!place(pending, block_switches,
               std::make_unique<vrn_vswitch>(pending.words.c_str(1), pending.a, pending.b, cp, cn, model,
                                             state)))
        return false;
    if (!pending.state.sph_form)
        return true;
    return place_control_source(pending, next_control_name(pending, 'I'), cp, cn);
}

bool build_iswitch(element_line& pending)
{
    if (pending.words.count < 5)
        return fail_invalid_data(pending.line);
    const char* name = pending.words.c_str(1);
    if (pending.state.sph_form && pending.words.at(1, 1) == 'W') {
        // Controlled by a generated 0 V source between words 4 and 5.
        std::int32_t cp = 0;
        std::int32_t cn = 0;
        if (!control_nodes(pending, cp, cn))
            return false;
        const double state = switch_state_from_word7(pending);
        const std::string control = next_control_name(pending, 'V');
        if (!place(pending, block_switches,
                   std::make_unique<vrn_iswitch>(name, pending.a, pending.b, control.c_str(),
                                                 pending.words.c_str(6), state)))
            return false;
        return place_control_source(pending, control, cp, cn);
    }
    const double state = compare_names(pending.words.c_str(6), "ON") == 0 ? 1.0 : 0.0;
    return place(pending, block_switches,
                 std::make_unique<vrn_iswitch>(name, pending.a, pending.b, pending.words.c_str(4),
                                               pending.words.c_str(5), state));
}

bool build_by_letter(element_line& pending)
{
    switch (pending.words.at(1, 0)) {
        case 'R':
            return build_resistor(pending);
        case 'L':
            return build_inductor(pending);
        case 'C':
            return build_capacitor(pending);
        case 'D':
            return build_diode(pending);
        case 'B':
            return build_bar(pending);
        case 'K':
            return build_coupling(pending);
        case 'G':
            return build_vccs(pending);
        case 'I':
            // The sph marker line: its nodes are registered, nothing is built.
            if (pending.state.sph_form && pending.words[4] == "DC")
                return true;
            return build_source(pending);
        case 'V':
            return build_source(pending);
        case 'S':
            return build_vswitch(pending);
        case 'W':
            return build_iswitch(pending);
        default:
            // The counting pass refused every other first character.
            return fail_device_name(pending.words.c_str(1), failure_code::device_name_unsupported, pending.line);
    }
}

}  // namespace

bool build_element_line(netlist_read_state& state, const line_words& words, const char* working,
                        const char* line)
{
    if (words.count < 4)
        return fail_invalid_data(line);
    element_line pending{state, words, working, line, 0, 0, {}};
    const char letter = words.at(1, 0);
    if (letter != 'K') {
        // Coupling lines name inductors, not nodes.
        pending.a = state.nodes->node_index(words[2]);
        pending.b = state.nodes->node_index(words[3]);
        if (pending.a == -1 || pending.b == -1 || pending.a == pending.b)
            return fail_invalid_data(line);
        if (!state.circuit.add_nodes(pending.a, pending.b))
            return false;
        if (!state.ground_found && letter != 'I' && (pending.a == 0 || pending.b == 0))
            state.ground_found = true;
    }
    pending.name_found = state.built_names.find(words[1]);
    if (pending.name_found.index >= 0)
        return fail_device_name(words.c_str(1), failure_code::device_name_redefined, line);
    if (words[1].size() < 2)
        return fail_device_name(words.c_str(1), failure_code::device_name_invalid, line);
    return build_by_letter(pending);
}

// ---- Finishing steps of the sph form ----

bool resolve_switch_controls(vrn_circuit& circuit)
{
    // The first slot of every element name and of every voltage probe name,
    // exactly as stored, kept as the names change below: the answers of
    // find_element and find_vprobe without a search per switch.
    std::unordered_map<std::string, std::size_t> first_element;
    std::unordered_map<std::string, std::size_t> first_vprobe;
    bool indexed = false;
    const auto index = [&] {
        for (std::size_t i = 0; i < circuit.elements.size(); ++i)
            if (circuit.elements[i])
                first_element.emplace(circuit.elements[i]->name, i);
        for (std::size_t i = 0; i < circuit.vprobes.size(); ++i)
            if (circuit.vprobes[i])
                first_vprobe.emplace(circuit.vprobes[i]->name, i);
        indexed = true;
    };
    for (std::size_t k = 0; k < circuit.elements.size(); ++k) {
        auto& element = circuit.elements[k];
        if (!element || element->name.empty() || element->name[0] != 'S' || element->control_node_pos() >= 0)
            continue;
        if (!indexed)
            index();
        // Copy the stored line first: the element's name changes below.
        const std::string stored = element->name;
        const line_words words = split_words(stored.c_str(), 5);
        const vrn_element* controller = nullptr;
        const std::string controller_name(words[4]);
        const auto as_element = first_element.find(controller_name);
        if (as_element != first_element.end()) {
            controller = circuit.elements[as_element->second].get();
        } else {
            const auto as_vprobe = first_vprobe.find(controller_name);
            if (as_vprobe != first_vprobe.end())
                controller = circuit.vprobes[as_vprobe->second].get();
        }
        if (controller == nullptr)
            return fail_device_name(words.c_str(4), failure_code::device_name_undefined, stored.c_str());
        std::int32_t cp = controller->node1;
        std::int32_t cn = controller->node2;
        if (compare_names(words.c_str(5), "NEG") == 0)
            std::swap(cp, cn);
        element->name = words[1];
        // The stored line held blanks, so no word ever named it; the new name
        // is found at this slot unless an earlier slot carries it too.
        const auto [renamed, added] = first_element.try_emplace(element->name, k);
        if (!added && k < renamed->second)
            renamed->second = k;
        element->set_control_node_pos(cp);
        element->set_control_node_neg(cn);
    }
    return true;
}

bool check_control_sources(vrn_circuit& circuit)
{
    for (std::size_t slot = 0; slot < circuit.elements.size(); ++slot) {
        const auto& element = circuit.elements[slot];
        if (!element || element->name.empty() || element->name[0] != 'W')
            continue;
        double source_term = 0;
        double coefficient = 0;
        if (!element->evaluate(source_term, coefficient)) {
            std::string written;
            element->write_line(written);
            return fail_element(failure_code::control_source_missing, static_cast<std::int32_t>(slot),
                                "Error in netlist file.\nInvalid control source in line: \n%s",
                                written.c_str());
        }
    }
    return true;
}
