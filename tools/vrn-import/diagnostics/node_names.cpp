#include "diagnostics/node_names.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "circuit/circuit.h"
#include "circuit/text.h"
#include "elements/element.h"

namespace {

// The record's elements by exact name, for the element lines to find their
// element: an open-addressing table of views of the record's names (the
// record outlives it), filled in slot order so that the first element of a
// name is the one found. An element a line has named is taken: a later line
// of its name finds nothing.
class element_index {
public:
    explicit element_index(const vrn_circuit& circuit)
    {
        std::size_t size = 16;
        while (size < 2 * circuit.elements.size())
            size *= 2;
        slots_.resize(size);
        for (const auto& e : circuit.elements) {
            if (e == nullptr)
                continue;
            slot& s = find_slot(e->name);
            if (s.element == nullptr && !s.taken)
                s = {e->name, e.get(), false};
        }
    }

    // The element of name that no line has taken yet, which it takes; null
    // when there is none.
    const vrn_element* take(std::string_view name)
    {
        slot& s = find_slot(name);
        if (s.element == nullptr || s.taken)
            return nullptr;
        s.taken = true;
        return s.element;
    }

private:
    struct slot {
        std::string_view name;
        const vrn_element* element = nullptr;
        bool taken = false;
    };

    // FNV-1a: element names are short, and a table of them needs no more.
    static std::size_t hash_of(std::string_view name)
    {
        std::uint64_t h = 14695981039346656037ull;
        for (const char c : name)
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }

    // The slot of name, or the empty slot where it would go.
    slot& find_slot(std::string_view name)
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash_of(name) & mask;; i = (i + 1) & mask)
            if (slots_[i].element == nullptr || slots_[i].name == name)
                return slots_[i];
    }

    std::vector<slot> slots_;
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
        // its element taken.
        element_index elements(circuit);
        const auto name_nodes = [&](std::string_view element_name, const auto& node1, const auto& node2) {
            const vrn_element* element = elements.take(element_name);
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
