#include "diagnostics/winding_warnings.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "circuit/circuit.h"
#include "circuit/name_table.h"
#include "circuit/text.h"
#include "elements/element.h"

namespace {

// A declared winding: its inductor, the first word of the descriptor
// "L%s IC=%G %d" the library matches (a view of the descriptor), and the
// numbers of the names looked up for it.
struct declared_winding {
    std::string_view inductor;
    std::int32_t inductor_name = -1;
    std::int32_t name_without_l = -1;  // only for an inductor whose name starts with an L
};

bool has_leading_l(const declared_winding& winding)
{
    return winding.inductor.size() >= 3 && (winding.inductor[1] == 'L' || winding.inductor[1] == 'l');
}

// The names a winding check looks up (a winding's inductor, and its name
// when it starts with an L), found by any spelling, each with the first
// winding declared with it and the first line whose element has it: one
// pass over the lines rather than a search of them per winding.
struct looked_up_names {
    name_table names{true};
    std::vector<std::int32_t> first_winding;  // per name: -1 for none
    std::vector<std::int32_t> line;           // per name: its first line, 0 for none

    std::int32_t intern(std::string_view name)
    {
        const name_table::lookup found = names.find(name);
        if (found.index >= 0)
            return found.index;
        first_winding.push_back(-1);
        line.push_back(0);
        return names.add(name, found);
    }

    // Notes that an element of the given name stands on line.
    void meet(std::string_view element, std::int32_t at_line)
    {
        const std::int32_t index = names.index_of(element);
        if (index >= 0 && line[static_cast<std::size_t>(index)] == 0)
            line[static_cast<std::size_t>(index)] = at_line;
    }
};

std::vector<declared_winding> declare_windings(const vrn_circuit& circuit, looked_up_names& looked_up)
{
    std::vector<declared_winding> windings;
    windings.reserve(circuit.winding_descriptors.size());
    looked_up.names.reserve(2 * circuit.winding_descriptors.size());
    for (const std::string& descriptor : circuit.winding_descriptors) {
        declared_winding winding;
        winding.inductor = std::string_view(descriptor).substr(0, descriptor.find_first_of(" \t"));
        winding.inductor_name = looked_up.intern(winding.inductor);
        std::int32_t& first = looked_up.first_winding[static_cast<std::size_t>(winding.inductor_name)];
        if (first < 0)
            first = static_cast<std::int32_t>(windings.size());
        if (has_leading_l(winding))
            winding.name_without_l = looked_up.intern(winding.inductor.substr(1));
        windings.push_back(winding);
    }
    return windings;
}

// The first word of text, as the reader splits it.
std::string_view first_word(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && is_space_char(text[start]))
        ++start;
    std::size_t end = start;
    while (end < text.size() && !is_space_char(text[end]))
        ++end;
    return text.substr(start, end - start);
}

// The element names as the reader meets them, each with its line; without a
// netlist, the elements of the record, which name no line (-1).
void meet_element_names(const vrn_circuit& circuit, const netlist_scan* scan,
                        const split_statements* statements, looked_up_names& looked_up)
{
    if (scan == nullptr) {
        for (const auto& element : circuit.elements)
            if (element != nullptr)
                looked_up.meet(element->name, -1);
        return;
    }
    const bool split = statements != nullptr && statements->texts.size() == scan->statements.size();
    for (std::size_t i = 0; i < scan->statements.size(); ++i) {
        const scanned_line& statement = scan->statements[i];
        std::string_view word;
        if (split && statements->texts[i].data() == statement.text.data()) {
            // The text as read, split already.
            const word_span words = statements->words[i];
            if (!words.empty())
                word = words[0];
        } else {
            word = first_word(statement.text);
        }
        if (!word.empty() && word[0] != '.')
            looked_up.meet(word, statement.line);
    }
}

// The warning of winding number index, when it has one.
void add_winding_warning(const std::vector<declared_winding>& windings, std::size_t index,
                         const looked_up_names& looked_up, std::vector<netlist_warning>& out)
{
    const declared_winding& winding = windings[index];
    const auto inductor_number = static_cast<std::size_t>(winding.inductor_name);
    const std::int32_t first_winding = looked_up.first_winding[inductor_number];
    // Only the first winding of a name stands for its inductor.
    const bool first = first_winding == static_cast<std::int32_t>(index);
    if (first && looked_up.line[inductor_number] != 0)
        return;  // found: nothing to say
    const std::string inductor(winding.inductor);
    const std::string name = inductor.substr(1);
    if (!first) {
        const std::string earlier(windings[static_cast<std::size_t>(first_winding)].inductor.substr(1));
        out.push_back({0, "winding-twice",
                       "the winding " + name + " is declared again after " + earlier +
                           " (names are compared without regard to case): the inductor stands for the "
                           "first declaration only, so this one is never found",
                       0, std::string()});
        return;
    }
    const std::int32_t meant =
        winding.name_without_l >= 0 ? looked_up.line[static_cast<std::size_t>(winding.name_without_l)] : 0;
    if (meant != 0)
        out.push_back({std::max(meant, 0), "winding-leading-l",
                       "the winding " + name +
                           " is declared with the L of its inductor, so the circuit is "
                           "searched for " +
                           inductor + "; declare it as " + name.substr(1) + " for the inductor " + name,
                       0, name});
    else
        out.push_back({0, "winding-not-found",
                       "the winding " + name + " is declared, but the circuit has no inductor " + inductor, 0,
                       std::string()});
}

}  // namespace

std::vector<netlist_warning> find_winding_warnings(const vrn_circuit& circuit, const netlist_scan* scan,
                                                   const split_statements* statements)
{
    std::vector<netlist_warning> out;
    if (circuit.winding_descriptors.empty())
        return out;  // nothing to look up
    looked_up_names looked_up;
    const std::vector<declared_winding> windings = declare_windings(circuit, looked_up);
    meet_element_names(circuit, scan, statements, looked_up);
    for (std::size_t i = 0; i < windings.size(); ++i)
        add_winding_warning(windings, i, looked_up, out);
    return out;
}
