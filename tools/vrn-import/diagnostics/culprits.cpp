/*
 * Works out which elements, probes and nodes a failed topology check is about by reading the
 * finished circuit record again. find_culprits wraps the record in a record_view, which keeps
 * indices within its tables, and the failure code picks the one finder that runs; that finder
 * appends names and node indices to the result. Two helpers serve the less direct cases: a count
 * of branch ends per node, shared by the dangling element and the probe-only node, and a
 * union-find over nodes for parts cut off from the ground. The loop of voltage sources is rebuilt
 * by a breadth-first search over the tree branches.
 */
#include "diagnostics/culprits.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <span>
#include <unordered_map>

#include "circuit/circuit.h"
#include "circuit/text.h"
#include "elements/element.h"
#include "elements/probes.h"
#include "topology/topology.h"

namespace {

// An index past the end of a table reads as a neutral value here, null or 0, so the finders need
// no bounds tests of their own. The view holds only a reference: the circuit must outlive it.
class record_view {
public:
    explicit record_view(const vrn_circuit& circuit) : circuit_(circuit)
    {
        // The stated count and the slots present may differ, so the smaller one bounds the loops:
        // a count of 5 over 3 slots gives 3 columns, a negative count gives 0.
        columns_ = circuit.element_count < 0 ? 0 : circuit.element_count;
        columns_ = std::min<std::int32_t>(columns_, static_cast<std::int32_t>(circuit.elements.size()));
    }

    std::int32_t columns() const { return columns_; }
    // Null stands both for an index out of range and for an empty slot, so one test in the caller
    // covers the two.
    const vrn_element* element(std::int32_t j) const
    {
        return j >= 0 && j < columns_ ? circuit_.elements[static_cast<std::size_t>(j)].get() : nullptr;
    }
    std::int32_t kind(std::int32_t j) const
    {
        const vrn_element* e = element(j);
        return e ? e->kind : 0;
    }
    // The windings fill the first slots, so this count is also the slot where the other elements
    // begin.
    std::int32_t windings() const { return std::clamp(circuit_.winding_element_count, 0, columns_); }
    std::int32_t cell(std::int32_t row, std::int32_t column) const
    {
        return row < circuit_.incidence.rows() ? circuit_.incidence_entry(row, column) : 0;
    }
    // Incidence rows that stand for nodes.
    std::int32_t rows() const
    {
        return std::min(circuit_.incidence.rows(), circuit_.node_count < 0 ? 0 : circuit_.node_count);
    }
    // Only the value 1 marks a tree branch to source_loop; an element without a flag reads as 0
    // and so counts as left out of the tree.
    std::int32_t tree_flag(std::int32_t j) const
    {
        return static_cast<std::size_t>(j) < circuit_.tree_flags.size()
                   ? circuit_.tree_flags[static_cast<std::size_t>(j)]
                   : 0;
    }

    void add(failure_culprits& out, std::int32_t j) const
    {
        if (const vrn_element* e = element(j))
            out.names.push_back(e->name);
    }

    const vrn_circuit& circuit() const { return circuit_; }

private:
    const vrn_circuit& circuit_;
    std::int32_t columns_ = 0;
};

// Stops at the first winding in slot order whose reserved name is taken, and reports the winding
// before the element that bears the name.
void reserved_name(const record_view& view, failure_culprits& out)
{
    if (view.windings() <= 0)
        return;
    // The first other element of each name, by the name's key.
    std::unordered_map<std::string, std::int32_t> first_named;
    // emplace leaves a key that is already there alone, so of several elements with one name the
    // lowest slot is kept.
    for (std::int32_t j = view.windings(); j < view.columns(); ++j)
        if (const vrn_element* e = view.element(j))
            first_named.emplace(name_key(e->name.c_str()), j);
    for (std::int32_t i = 0; i < view.windings(); ++i) {
        const vrn_element* winding = view.element(i);
        if (!winding)
            continue;
        // A winding L1 reserves the name VL1. Both sides go through name_key, so they compare
        // under the same rule.
        const auto found = first_named.find(name_key(("V" + winding->name).c_str()));
        if (found != first_named.end()) {
            view.add(out, i);
            view.add(out, found->second);
            return;
        }
    }
}

// Row 0 of the incidence matrix is the ground. Node 0 is reported even when no element touches it.
void ground_ends(const record_view& view, failure_culprits& out)
{
    out.nodes.push_back(0);
    for (std::int32_t j = 0; j < view.columns(); ++j)
        if (view.cell(0, j) != 0)
            view.add(out, j);
}

// The highest node that fewer than two branch ends touch, as the connection
// check finds it.
struct bad_node {
    std::int32_t node = -1;    // -1 when every node has two ends
    std::int32_t ends = 0;     // 0 or 1
    std::int32_t column = -1;  // the element of the single end
};

// Counts the ends at every node in one pass over the columns, then looks from the highest row
// down. With 2, 2, 1 and 2 ends at nodes 0 to 3, it returns node 2 with one end.
bad_node first_bad_node(const record_view& view)
{
    // The nonzero cells of every row, gathered column by column: a column has
    // at most two, one when both ends lie on one node.
    const std::int32_t rows = view.rows();
    std::vector<bad_node> found(static_cast<std::size_t>(rows));
    const auto count = [&](std::int32_t row, std::int32_t j) {
        // An end without a row among the nodes is not counted.
        if (row < 0 || row >= rows)
            return;
        ++found[static_cast<std::size_t>(row)].ends;
        // Each further end overwrites the column, so it names the culprit only while ends is 1;
        // with no ends it stays -1.
        found[static_cast<std::size_t>(row)].column = j;
    };
    for (std::int32_t j = 0; j < view.columns(); ++j) {
        const incidence_column cells = view.circuit().incidence.column(j);
        count(cells.minus, j);
        // An element with both ends on one node counts as a single end there, so a node it alone
        // touches is still found bad.
        if (cells.plus != cells.minus)
            count(cells.plus, j);
    }
    for (std::int32_t row = rows; row-- > 0;) {
        if (found[static_cast<std::size_t>(row)].ends < 2) {
            found[static_cast<std::size_t>(row)].node = row;
            return found[static_cast<std::size_t>(row)];
        }
    }
    return bad_node{};
}

void dangling_element(const record_view& view, failure_culprits& out)
{
    const bad_node bad = first_bad_node(view);
    // The first test drops both -1, no bad node, and 0, the ground, which ground_ends handles. A
    // node without ends belongs to probe_node.
    if (bad.node <= 0 || bad.ends != 1)
        return;
    out.nodes.push_back(bad.node);
    view.add(out, bad.column);
}

void probe_node(const record_view& view, failure_culprits& out)
{
    const bad_node bad = first_bad_node(view);
    const std::int32_t node = bad.node;
    if (node <= 0 || bad.ends != 0)
        return;
    out.nodes.push_back(node);
    for (const auto& probe : view.circuit().vprobes)
        if (probe && (probe->node1 == node || probe->node2 == node))
            out.names.push_back(probe->name);
}

// Groups of nodes joined by every element but the current sources, as the tree
// joins them.
class node_groups {
public:
    // Every node starts as its own group, being its own parent.
    explicit node_groups(std::size_t size) : parent_(size) { std::iota(parent_.begin(), parent_.end(), 0); }
    std::int32_t find(std::int32_t n)
    {
        // Halves the path while climbing: each node visited is hung on its grandparent. In a chain
        // 3, 2, 1, 0 with root 0, find(3) moves 3 under 1, goes on to 1 and ends at 0.
        while (parent_[static_cast<std::size_t>(n)] != n)
            n = parent_[static_cast<std::size_t>(n)] =
                parent_[static_cast<std::size_t>(parent_[static_cast<std::size_t>(n)])];
        return n;
    }
    void join(std::int32_t a, std::int32_t b) { parent_[static_cast<std::size_t>(find(a))] = find(b); }

private:
    std::vector<std::int32_t> parent_;
};

// Joins the nodes first and tests the elements afterwards, since a later element can still tie an
// earlier one to the ground. With V1 on nodes 0 and 1, I1 on 1 and 2 and R1 on 2 and 3, the groups
// are {0, 1} and {2, 3}: I1 and R1 are named, with nodes 2 and 3.
void cut_off_part(const record_view& view, failure_culprits& out)
{
    std::vector<std::int32_t> end_a;
    std::vector<std::int32_t> end_b;
    incidence_ends(view.circuit(), end_a, end_b);
    const std::int32_t past_last = view.circuit().node_count < 0 ? 0 : view.circuit().node_count;
    // The one extra group stands for ends off the node table. Nothing is joined to it, so with at
    // least one node in the table such an end counts as cut off from the ground.
    node_groups groups(static_cast<std::size_t>(past_last) + 1);
    const auto end_of = [&](const std::vector<std::int32_t>& ends, std::int32_t j) {
        return static_cast<std::size_t>(j) < ends.size() ? ends[static_cast<std::size_t>(j)] : past_last;
    };
    for (std::int32_t j = 0; j < view.columns(); ++j) {
        if (view.kind(j) == kind_current_source)
            continue;
        const std::int32_t a = end_of(end_a, j);
        const std::int32_t b = end_of(end_b, j);
        // An end off the node table joins nothing.
        if (a != past_last && b != past_last)
            groups.join(a, b);
    }
    // A set, because several elements can share a cut-off node; it also leaves the nodes in rising
    // order.
    std::set<std::int32_t> nodes;
    for (std::int32_t j = 0; j < view.columns(); ++j) {
        if (!view.element(j))
            continue;
        bool cut_off = false;
        for (const std::int32_t end : {end_of(end_a, j), end_of(end_b, j)}) {
            if (groups.find(end) != groups.find(0)) {
                cut_off = true;
                if (end != past_last)
                    nodes.insert(end);
            }
        }
        if (cut_off)
            view.add(out, j);
    }
    out.nodes.assign(nodes.begin(), nodes.end());
}

// The voltage source the tree left out, with the tree path between its ends.
void source_loop(const record_view& view, failure_culprits& out)
{
    std::int32_t link = -1;
    // Takes the lowest slot with a voltage source outside the tree; any further ones are not
    // looked at.
    for (std::int32_t k = 0; k < view.columns() && link < 0; ++k)
        if (view.element(k) && view.tree_flag(k) != 1 && view.kind(k) == kind_voltage_source)
            link = k;
    if (link < 0)
        return;
    std::vector<std::int32_t> end_a;
    std::vector<std::int32_t> end_b;
    incidence_ends(view.circuit(), end_a, end_b);
    const auto at = [](const std::vector<std::int32_t>& v, std::int32_t j) {
        return v[static_cast<std::size_t>(j)];
    };

    // A search over the tree branches from one end of the link to the other;
    // the tree has one path between them.
    const std::int32_t past_last = view.circuit().node_count < 0 ? 0 : view.circuit().node_count;
    const auto labels = static_cast<std::size_t>(past_last) + 1;
    // The tree branches at every node, each node's in element order.
    std::vector<std::int32_t> first(labels + 1, 0);
    // Runs twice, to count and then to fill, and both runs must visit the same ends in the same
    // order for the offsets to fit. A branch with both ends on one node is visited once.
    const auto each_tree_end = [&](auto visit) {
        for (std::int32_t j = 0; j < view.columns(); ++j) {
            if (view.tree_flag(j) != 1)
                continue;
            visit(at(end_a, j), j);
            if (at(end_b, j) != at(end_a, j))
                visit(at(end_b, j), j);
        }
    };
    // Counts go one place further on, so that the running sum turns them into start offsets. Tree
    // branches 1 (nodes 0 and 1) and 2 (nodes 1 and 2) give starts 0, 1, 3, 4 and the list 1, 1,
    // 2, 2: node 1 owns places 1 and 2.
    each_tree_end([&](std::int32_t node, std::int32_t) { ++first[static_cast<std::size_t>(node) + 1]; });
    for (std::size_t v = 0; v < labels; ++v)
        first[v + 1] += first[v];
    std::vector<std::int32_t> branches(static_cast<std::size_t>(first[labels]));
    // A separate write cursor per node, as first must keep the starts for the search.
    std::vector<std::int32_t> next(first.begin(), first.end() - 1);
    each_tree_end([&](std::int32_t node, std::int32_t j) {
        branches[static_cast<std::size_t>(next[static_cast<std::size_t>(node)]++)] = j;
    });

    // The branch each node was first reached by; the walk back below follows it.
    std::vector<std::int32_t> via(labels, -1);
    std::vector<bool> seen(labels, false);
    std::vector<std::int32_t> queue{at(end_a, link)};
    seen[static_cast<std::size_t>(at(end_a, link))] = true;
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const std::int32_t node = queue[q];
        for (std::int32_t e = first[static_cast<std::size_t>(node)];
             e < first[static_cast<std::size_t>(node) + 1]; ++e) {
            const std::int32_t j = branches[static_cast<std::size_t>(e)];
            const std::int32_t a = at(end_a, j);
            const std::int32_t b = at(end_b, j);
            const std::int32_t other = a == node ? b : b == node ? a : -1;
            if (other < 0 || seen[static_cast<std::size_t>(other)])
                continue;
            seen[static_cast<std::size_t>(other)] = true;
            via[static_cast<std::size_t>(other)] = j;
            queue.push_back(other);
        }
    }
    std::set<std::int32_t> loop{link};
    // Walks from the link's second end back to its first, where the search began. The set puts the
    // loop's elements in element order, the link among them.
    for (std::int32_t node = at(end_b, link); node != at(end_a, link);) {
        const std::int32_t j = via[static_cast<std::size_t>(node)];
        if (j < 0)
            return;  // the ends are not joined by the tree: no loop to show
        loop.insert(j);
        node = at(end_a, j) == node ? at(end_b, j) : at(end_a, j);
    }
    for (const std::int32_t j : loop)
        view.add(out, j);
}

// The first loop row that holds a strand winding first and otherwise only
// voltage sources.
void strand_loop(const record_view& view, failure_culprits& out)
{
    const vrn_circuit& circuit = view.circuit();
    const std::vector<int> hosts = host_windings_of(circuit, view.windings());
    for (std::size_t r = 0; r < circuit.loop_matrix.size(); ++r) {
        // The row's entries in element order, within the element slots.
        std::span<const loop_term> terms = circuit.loop_matrix.row(r);
        // Terms rise by element, so those beyond the slots sit at the end and can be trimmed from
        // there.
        while (!terms.empty() && terms.back().element >= view.columns())
            terms = terms.first(terms.size() - 1);
        if (!strand_source_loop(circuit, terms, view.windings(), hosts))
            continue;
        for (const loop_term& t : terms)
            view.add(out, t.element);
        return;
    }
}

// The check stored the link's slot in the failure itself, so nothing has to be searched for.
void lost_link(const record_view& view, failure_culprits& out)
{
    const std::int32_t link = view.circuit().failure.element;
    if (link >= 0 && link < view.columns())
        view.add(out, link);
}

}  // namespace

// A failure code without a case here, such as that of a successful import, gives an empty result.
failure_culprits find_culprits(const vrn_circuit& circuit)
{
    const record_view view(circuit);
    failure_culprits out;
    switch (circuit.failure.code) {
        case failure_code::back_emf_name_reserved:
            reserved_name(view, out);
            break;
        case failure_code::ground_improperly_connected:
            ground_ends(view, out);
            break;
        case failure_code::element_improperly_connected:
            dangling_element(view, out);
            break;
        case failure_code::voltage_probe_improperly_connected:
            probe_node(view, out);
            break;
        case failure_code::independent_subcircuits:
            cut_off_part(view, out);
            break;
        case failure_code::source_loop:
            source_loop(view, out);
            break;
        case failure_code::strand_winding_loop:
            strand_loop(view, out);
            break;
        case failure_code::cotree_loop_missing:
            lost_link(view, out);
            break;
        default:
            break;
    }
    return out;
}
