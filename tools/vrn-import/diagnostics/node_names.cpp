#include "diagnostics/node_names.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "circuit/circuit.h"
#include "circuit/name_table.h"
#include "circuit/text.h"
#include "elements/element.h"

namespace {

// The record's elements by exact name, for the element lines to find their
// element: the first slot of each name, and whether a line has claimed it.
// An element a line has claimed is gone: a later line of its name finds
// nothing.
class element_index {
public:
    explicit element_index(const vrn_circuit& circuit) : elements_(circuit.elements)
    {
        names_.reserve(elements_.size());
        for (std::size_t slot = 0; slot < elements_.size(); ++slot) {
            if (elements_[slot] == nullptr)
                continue;
            const name_table::lookup found = names_.find(elements_[slot]->name);
            if (found.index < 0) {
                (void)names_.add(elements_[slot]->name, found);
                first_slot_.push_back(slot);
            }
        }
        claimed_.assign(first_slot_.size(), 0);
    }

    // The element of name that no line has claimed yet, which it claims;
    // null when there is none.
    const vrn_element* claim(std::string_view name)
    {
        const std::int32_t index = names_.index_of(name);
        if (index < 0 || claimed_[static_cast<std::size_t>(index)] != 0)
            return nullptr;
        claimed_[static_cast<std::size_t>(index)] = 1;
        return elements_[first_slot_[static_cast<std::size_t>(index)]].get();
    }

private:
    const decltype(vrn_circuit::elements)& elements_;
    name_table names_{false};
    std::vector<std::size_t> first_slot_;  // per name
    std::vector<std::uint8_t> claimed_;    // per name
};

}  // namespace

std::vector<std::string> find_node_names(const vrn_circuit& circuit, const netlist_scan* scan,
                                         const split_statements* statements)
{
    std::int32_t count = std::max<std::int32_t>(circuit.node_count, 0);
    for (const auto& element : circuit.elements)
        if (element != nullptr)
            count = std::max({count, element->node1 + 1, element->node2 + 1});
    std::vector<std::string> names(static_cast<std::size_t>(count));
    if (names.empty())
        return names;  // nothing was read
    names[0] = "0";

    if (scan != nullptr && statements != nullptr) {
        // Every element line's node names in file order, so that the first
        // spelling of a name is the one kept, with the control sources the sph
        // form makes for G, SS and WW lines after their line, named as the
        // reader names them ("IC%d", "VC%d", numbered in file order). A second
        // line of the same element name was refused by the reader: it finds
        // its element claimed.
        element_index elements(circuit);
        const auto name_nodes = [&](std::string_view element_name, const auto& node1, const auto& node2) {
            const vrn_element* element = elements.claim(element_name);
            if (element == nullptr)
                return;
            const auto name = [&](std::int32_t node, const auto& text) {
                if (node > 0 && node < count && names[static_cast<std::size_t>(node)].empty())
                    names[static_cast<std::size_t>(node)] = text;
            };
            name(element->node1, node1);
            name(element->node2, node2);
        };
        int control_counter = 0;
        char control_name[16];
        for (std::size_t i = 0; i < statements->words.size(); ++i) {
            const auto& words = statements->words[i];
            if (words.size() < 3 || words[0][0] == '.' || words[0][0] == 'K')
                continue;
            name_nodes(words[0], words[1], words[2]);
            if (!scan->sph_form || words[0].size() < 2 || words.size() < 5)
                continue;
            const char letter = words[0][0];
            const char* control = nullptr;
            if (letter == 'G' || (letter == 'S' && words[0][1] == 'S'))
                control = "IC";
            else if (letter == 'W' && words[0][1] == 'W')
                control = "VC";
            if (control == nullptr)
                continue;
            const int length =
                std::snprintf(control_name, sizeof control_name, "%s%d", control, control_counter++);
            name_nodes(std::string_view(control_name, static_cast<std::size_t>(length)), words[3], words[4]);
        }
    }
    for (std::size_t i = 1; i < names.size(); ++i)
        if (names[i].empty())
            names[i] = std::to_string(i);
    return names;
}
