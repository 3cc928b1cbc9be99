#include "diagnostics/node_names.h"

#include <algorithm>
#include <unordered_map>

#include "circuit/circuit.h"
#include "circuit/text.h"
#include "elements/element.h"

namespace {

// The node names of one element as its line gives them.
struct named_pair {
    std::string element;
    std::string node1;
    std::string node2;
};

// Every element line's node names in file order, with the control sources the
// sph form makes for G, SS and WW lines after their line, named as the reader
// names them ("IC%d", "VC%d", numbered in file order).
std::vector<named_pair> named_pairs(const netlist_scan& scan, const split_statements& statements)
{
    std::vector<named_pair> pairs;
    pairs.reserve(statements.words.size());
    int control_counter = 0;
    for (const std::vector<std::string>& words : statements.words) {
        if (words.size() < 3 || words[0][0] == '.' || words[0][0] == 'K')
            continue;
        pairs.push_back({words[0], words[1], words[2]});
        if (!scan.sph_form || words[0].size() < 2 || words.size() < 5)
            continue;
        const char letter = words[0][0];
        if (letter == 'G' || (letter == 'S' && words[0][1] == 'S'))
            pairs.push_back({"IC" + std::to_string(control_counter++), words[3], words[4]});
        else if (letter == 'W' && words[0][1] == 'W')
            pairs.push_back({"VC" + std::to_string(control_counter++), words[3], words[4]});
    }
    return pairs;
}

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
        // In file order, so that the first spelling of a name is the one kept.
        // A second line of the same element name was refused by the reader:
        // the first element of each exact name is taken out of by_name when
        // its line names its nodes, so that a later line of the name finds
        // nothing.
        std::unordered_map<std::string, const vrn_element*> by_name;
        by_name.reserve(circuit.elements.size());
        for (const auto& e : circuit.elements)
            if (e != nullptr)
                by_name.emplace(e->name, e.get());
        for (const named_pair& pair : named_pairs(*scan, *statements)) {
            const auto element = by_name.find(pair.element);
            if (element == by_name.end())
                continue;
            const auto name = [&](std::int32_t node, const std::string& text) {
                if (node > 0 && node < count && names[static_cast<std::size_t>(node)].empty())
                    names[static_cast<std::size_t>(node)] = text;
            };
            name(element->second->node1, pair.node1);
            name(element->second->node2, pair.node2);
            by_name.erase(element);
        }
    }
    for (std::size_t i = 1; i < names.size(); ++i)
        if (names[i].empty())
            names[i] = std::to_string(i);
    return names;
}
