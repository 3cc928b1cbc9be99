// The lookups the editor script makes once per circuit: the current probe that
// measures a zero-volt source (drawn as an ammeter) and the element across a
// switch's control nodes (the element that controls it).
#include <cstdint>
#include <string>
#include <unordered_map>

#include "circuit/circuit.h"
#include "elements/elements.h"
#include "script/script_commands.h"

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
