// Dense node renumbering and the connection check that builds the incidence matrix.
#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "circuit/text.h"
#include "elements/element.h"
#include "elements/probes.h"
#include "circuit/name_table.h"
#include "topology/topology.h"

namespace {

// Maps file node numbers to their dense index: the position of the first
// occurrence in the node table, or node_count for a number that is not in it.
class node_map {
public:
    explicit node_map(const vrn_circuit& circuit) : past_last_(circuit.node_count)
    {
        const std::size_t count =
            circuit.node_count < 0
                ? 0
                : std::min(circuit.node_ids.size(), static_cast<std::size_t>(circuit.node_count));
        const auto ids = circuit.node_ids.begin();
        // A netlist's node numbers are the node names' numbers 0, 1, 2, ...: a
        // table by number then serves; other numbers go through a hash index.
        const bool small = std::all_of(ids, ids + static_cast<std::ptrdiff_t>(count), [&](std::int32_t id) {
            return id >= 0 && static_cast<std::size_t>(id) < 2 * count + 16;
        });
        if (small) {
            dense_.assign(2 * count + 16, past_last_);
            for (std::size_t i = count; i-- > 0;)  // the first occurrence wins
                dense_[static_cast<std::size_t>(ids[static_cast<std::ptrdiff_t>(i)])] =
                    static_cast<std::int32_t>(i);
            return;
        }
        index_.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            index_.emplace(circuit.node_ids[i], static_cast<std::int32_t>(i));  // keeps the first occurrence
    }

    std::int32_t operator()(std::int32_t number) const
    {
        if (!dense_.empty())
            return number >= 0 && static_cast<std::size_t>(number) < dense_.size()
                       ? dense_[static_cast<std::size_t>(number)]
                       : past_last_;
        const auto found = index_.find(number);
        return found == index_.end() ? past_last_ : found->second;
    }

private:
    std::vector<std::int32_t> dense_;  // by number, when every number is small
    std::unordered_map<std::int32_t, std::int32_t> index_;
    std::int32_t past_last_;
};

// The row of an element end, or -1 when the end lies outside the node table.
std::int32_t dense_end(std::int32_t node, std::int32_t node_count)
{
    return node >= 0 && node < node_count ? node : -1;
}

// The element in column j, or none past the table's end.
const vrn_element* element_at(const vrn_circuit& circuit, std::int32_t j)
{
    return static_cast<std::size_t>(j) < circuit.elements.size()
               ? circuit.elements[static_cast<std::size_t>(j)].get()
               : nullptr;
}

// The back-EMF source of a winding takes the name "V" + the winding
// inductor's name when the circuit is written out, so no other element may
// carry it. The name is formed in full, without the 511-character cut. Only
// another name that starts with V (in either case) can equal such a name,
// and does exactly when compare_names finds the rest of it equal to the
// winding inductor's name: each winding compares the rest of those few
// names, or with many of them looks its name up among their rests by key,
// which two names share exactly when compare_names finds them equal.
bool check_back_emf_names(const vrn_circuit& circuit, std::int32_t columns)
{
    const std::int32_t windings = std::clamp(circuit.winding_element_count, 0, columns);
    // A name as compare_names reads it: up to its first NUL.
    const auto c_text = [](std::string_view name) { return name.substr(0, name.find('\0')); };
    std::vector<const char*> rests;  // of the other names that start with V
    for (std::int32_t j = windings; j < columns; ++j) {
        const vrn_element* other = element_at(circuit, j);
        if (other && (other->name.c_str()[0] == 'V' || other->name.c_str()[0] == 'v'))
            rests.push_back(other->name.c_str() + 1);
    }
    constexpr std::size_t k_compared_rests = 8;
    name_table rest_keys(true);  // compared as compare_names compares
    if (rests.size() > k_compared_rests) {
        rest_keys.reserve(rests.size());
        for (const char* rest : rests)
            rest_keys.intern(std::string_view(rest));
    }
    const auto taken = [&](const std::string& name) {
        if (rests.size() > k_compared_rests)
            return rest_keys.index_of(c_text(name)) >= 0;
        return std::any_of(rests.begin(), rests.end(),
                           [&](const char* rest) { return compare_names(name.c_str(), rest) == 0; });
    };
    for (std::int32_t i = 0; i < windings && !rests.empty(); ++i) {
        const vrn_element* winding = element_at(circuit, i);
        if (winding && taken(winding->name))
            return fail_element(failure_code::back_emf_name_reserved, i,
                                "Element name %s is reserved for winding back EMF.",
                                ("V" + winding->name).c_str());
    }
    return true;
}

// Per node: how many cells of its row hold a nonzero entry, and the highest
// such column.
struct node_ends {
    std::vector<std::int32_t> ends_at;
    std::vector<std::int32_t> last_column;
};

// Fills the incidence matrix of rows nodes and columns elements, and gathers
// each node's ends while it does, because the only cells an element can make
// nonzero are those of its two ends.
node_ends fill_incidence(vrn_circuit& circuit, std::int32_t rows, std::int32_t columns)
{
    circuit.incidence.assign(rows, columns);
    node_ends ends{std::vector<std::int32_t>(static_cast<std::size_t>(rows), 0),
                   std::vector<std::int32_t>(static_cast<std::size_t>(rows), -1)};
    for (std::int32_t j = 0; j < columns; ++j) {
        const vrn_element* element = element_at(circuit, j);
        if (!element)
            continue;
        // An end outside the node table has no row: the element stays out of the
        // matrix there, and the tree check later finds it unconnected.
        const std::int32_t a = dense_end(element->node1, rows);
        const std::int32_t b = dense_end(element->node2, rows);
        circuit.incidence.set_column(j, a, b);
        // Both ends on one node leave a single nonzero cell, the -1.
        for (const std::int32_t node : {a, a == b ? -1 : b}) {
            if (node < 0)
                continue;
            ++ends.ends_at[static_cast<std::size_t>(node)];
            ends.last_column[static_cast<std::size_t>(node)] = j;
        }
    }
    return ends;
}

}  // namespace

void renumber_nodes(vrn_circuit& circuit)
{
    const node_map map(circuit);
    for (auto& element : circuit.elements) {
        if (!element)
            continue;
        element->node1 = map(element->node1);
        element->node2 = map(element->node2);
        element->set_control_node_pos(map(element->control_node_pos()));
        element->set_control_node_neg(map(element->control_node_neg()));
    }
    for (auto& probe : circuit.vprobes) {
        if (!probe)
            continue;
        probe->node1 = map(probe->node1);
        probe->node2 = map(probe->node2);
    }
    // A second renumbering then maps every index onto itself. The table is
    // made anew, so that add_nodes indexes the new numbers.
    std::vector<std::int32_t> dense(
        static_cast<std::size_t>(circuit.node_count < 0 ? 0 : circuit.node_count));
    std::iota(dense.begin(), dense.end(), std::int32_t{0});
    circuit.node_ids = std::move(dense);
}

bool check_connections(vrn_circuit& circuit)
{
    const std::int32_t columns = circuit.element_count < 0 ? 0 : circuit.element_count;
    if (!circuit.allow_back_emf_names && !check_back_emf_names(circuit, columns))
        return false;

    const std::int32_t rows = circuit.node_count < 0 ? 0 : circuit.node_count;
    const node_ends ends = fill_incidence(circuit, rows, columns);

    // From the highest index down, so that a failure names the node that was
    // added to the node table last.
    for (std::int32_t node = rows - 1; node >= 0; --node) {
        const std::int32_t ends_at = ends.ends_at[static_cast<std::size_t>(node)];
        if (ends_at >= 2)
            continue;
        if (node == 0)
            return fail(failure_code::ground_improperly_connected,
                        "The ground is improperly connected to the circuit.");
        if (ends_at == 1) {
            const std::int32_t column = ends.last_column[static_cast<std::size_t>(node)];
            return fail_element(failure_code::element_improperly_connected, column,
                                "The element '%s' is improperly\nconnected to the circuit.",
                                element_at(circuit, column)->name.c_str());
        }
        return fail(failure_code::voltage_probe_improperly_connected,
                    "One or more voltage probes are\nimproperly connected to the circuit.");
    }
    return true;
}
