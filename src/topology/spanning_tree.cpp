// The spanning tree of the circuit and the source-loop and cut-set checks made on it.
#include <algorithm>
#include <numeric>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "elements/element.h"
#include "topology/topology.h"

namespace {

// Groups of joined nodes. Only whether two nodes share a group matters to the
// tree, so a union-find gives the same tree and the same verdict as relabelling
// every element end at each merge, in close to linear time.
class node_groups {
public:
    explicit node_groups(std::size_t size) : parent_(size), size_(size, 1)
    {
        std::iota(parent_.begin(), parent_.end(), std::int32_t{0});
    }

    std::int32_t find(std::int32_t node)
    {
        std::int32_t root = node;
        while (parent_[static_cast<std::size_t>(root)] != root)
            root = parent_[static_cast<std::size_t>(root)];
        while (parent_[static_cast<std::size_t>(node)] != root) {
            const std::int32_t next = parent_[static_cast<std::size_t>(node)];
            parent_[static_cast<std::size_t>(node)] = root;
            node = next;
        }
        return root;
    }

    // Joins the groups of a and b; false when they are one group already.
    bool join(std::int32_t a, std::int32_t b)
    {
        a = find(a);
        b = find(b);
        if (a == b)
            return false;
        if (size_[static_cast<std::size_t>(a)] < size_[static_cast<std::size_t>(b)])
            std::swap(a, b);
        parent_[static_cast<std::size_t>(b)] = a;
        size_[static_cast<std::size_t>(a)] += size_[static_cast<std::size_t>(b)];
        return true;
    }

private:
    std::vector<std::int32_t> parent_;
    std::vector<std::int32_t> size_;
};

}  // namespace

void incidence_ends(const vrn_circuit& circuit, std::vector<std::int32_t>& end_a,
                    std::vector<std::int32_t>& end_b)
{
    const std::int32_t columns = circuit.element_count < 0 ? 0 : circuit.element_count;
    const std::int32_t past_last = circuit.node_count < 0 ? 0 : circuit.node_count;
    const std::int32_t rows = std::min(circuit.incidence.rows(), past_last);
    const auto on_row = [&](std::int32_t row) { return row >= 0 && row < rows ? row : past_last; };

    end_a.assign(static_cast<std::size_t>(columns), past_last);
    end_b.assign(static_cast<std::size_t>(columns), past_last);
    for (std::int32_t j = 0; j < columns; ++j) {
        const std::size_t column = static_cast<std::size_t>(j);
        const incidence_column cells = circuit.incidence.column(j);
        end_b[column] = on_row(cells.minus);
        // Two cells apart are the element's two ends: one end on a node gives
        // the same cell as the other end on that node. Only a column whose
        // cells coincide asks the element whether both its ends are there.
        if (cells.plus != cells.minus) {
            end_a[column] = on_row(cells.plus);
            continue;
        }
        const vrn_element* element =
            column < circuit.elements.size() ? circuit.elements[column].get() : nullptr;
        // Both ends on one node: the -1 of the second end overwrote the +1 of
        // the first, and the first end lies on the same node.
        if (element && element->node1 == element->node2 && end_b[column] == element->node2)
            end_a[column] = end_b[column];
        else
            end_a[column] = past_last;
    }
}

bool check_source_loops(vrn_circuit& circuit)
{
    if (circuit.incidence.empty())
        return false;

    std::vector<std::int32_t> end_a;
    std::vector<std::int32_t> end_b;
    incidence_ends(circuit, end_a, end_b);

    const std::int32_t columns = circuit.element_count < 0 ? 0 : circuit.element_count;
    const auto element_at = [&circuit](std::int32_t j) -> vrn_element* {
        return static_cast<std::size_t>(j) < circuit.elements.size()
                   ? circuit.elements[static_cast<std::size_t>(j)].get()
                   : nullptr;
    };
    const auto kind_of = [&](std::int32_t j) {
        const vrn_element* element = element_at(j);
        return element ? element->kind : 0;
    };

    circuit.tree_flags.assign(static_cast<std::size_t>(columns), 0);

    // Taken from the last element to the first, the tree prefers the blocks at
    // the end of the element order: voltage sources, then capacitors, resistors
    // and bars, switches, diodes, other inductors, controlled sources, and the
    // windings last, so a winding becomes a link whenever the circuit allows.
    // A current source never joins the tree.
    const std::int32_t past_last = circuit.node_count < 0 ? 0 : circuit.node_count;
    node_groups groups(static_cast<std::size_t>(past_last) + 1);
    std::int32_t joins = 0;
    bool off_the_table = false;  // an element end without a row
    for (std::int32_t i = columns - 1; i >= 0; --i) {
        // An end without a row in the matrix lies on no node of the circuit and
        // joins nothing; the cut-set check then refuses the element.
        const bool on_nodes = end_a[static_cast<std::size_t>(i)] != past_last &&
                              end_b[static_cast<std::size_t>(i)] != past_last;
        off_the_table = off_the_table || !on_nodes;
        if (!on_nodes || kind_of(i) == kind_current_source)
            continue;
        if (groups.join(end_a[static_cast<std::size_t>(i)], end_b[static_cast<std::size_t>(i)])) {
            circuit.tree_flags[static_cast<std::size_t>(i)] = 1;
            ++joins;
        }
    }

    // Every element end, current sources included, must reach the ground through
    // the tree; a node that only current sources reach makes them a cut set.
    // A tree that joins all the nodes into one group, with every end on a node,
    // reaches the ground from every end.
    if (off_the_table || joins != past_last - 1) {
        const std::int32_t ground = groups.find(0);
        for (std::int32_t j = 0; j < columns; ++j) {
            if (groups.find(end_a[static_cast<std::size_t>(j)]) != ground ||
                groups.find(end_b[static_cast<std::size_t>(j)]) != ground)
                return fail(
                    failure_code::independent_subcircuits,
                    "The circuit contains independent sub-circuits\nor an invalid current source set.");
        }
    }

    // Voltage sources are taken before every other kind, so a voltage source
    // left out of the tree closes a loop of voltage sources alone. The flags of
    // the elements after it stay as they were.
    for (std::int32_t k = 0; k < columns; ++k) {
        vrn_element* element = element_at(k);
        if (!element)
            continue;
        element->in_tree = circuit.tree_flags[static_cast<std::size_t>(k)] != 0;
        if (circuit.tree_flags[static_cast<std::size_t>(k)] != 1 && element->kind == kind_voltage_source)
            return fail(failure_code::source_loop, "The circuit contains loops with only voltage sources.");
    }
    return true;
}
