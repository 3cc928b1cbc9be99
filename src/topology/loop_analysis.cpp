// The fundamental loop of every co-tree branch, the loop matrix they form, and
// the check for loops of strand windings and voltage sources.
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "circuit/text.h"
#include "elements/element.h"
#include "topology/topology.h"

bool isolate_loop(const std::int32_t* end_a, const std::int32_t* end_b, std::int32_t* active, std::int32_t n)
{
    if (n <= 0 || !end_a || !end_b || !active)
        return false;
    const auto count = static_cast<std::size_t>(n);

    std::int32_t largest = -1;
    for (std::size_t j = 0; j < count; ++j)
        largest = std::max({largest, end_a[j], end_b[j]});
    const std::int32_t nodes = largest + 1;

    std::vector<std::int32_t> degree(static_cast<std::size_t>(nodes), 0);
    const auto add = [&](std::int32_t node, std::int32_t step) {
        if (node >= 0)
            degree[static_cast<std::size_t>(node)] += step;
    };
    const auto dangling = [&](std::int32_t node) {
        return node >= 0 && degree[static_cast<std::size_t>(node)] == 1;
    };

    for (std::size_t j = 0; j < count; ++j) {
        if (active[j]) {
            add(end_a[j], 1);
            add(end_b[j], 1);
        }
    }
    // Degrees drop as soon as a branch goes, so one pass removes a whole chain
    // that runs in element order.
    for (std::int32_t pass = 0; pass < nodes; ++pass) {
        bool removed = false;
        for (std::size_t j = 0; j < count; ++j) {
            if (active[j] && (dangling(end_a[j]) || dangling(end_b[j]))) {
                active[j] = 0;
                add(end_a[j], -1);
                add(end_b[j], -1);
                removed = true;
            }
        }
        if (!removed)
            break;
    }
    return std::count_if(active, active + n, [](std::int32_t a) { return a != 0; }) >= 2;
}

namespace {

// The row of the loop matrix being filled.
class loop_row {
public:
    explicit loop_row(loop_matrix_rows& rows) : rows_(rows) {}
    void set(std::int32_t j, std::int32_t sign) { rows_.set(j, sign); }

private:
    loop_matrix_rows& rows_;
};

// The tree as a rooted forest over the node labels 0 .. node_count: for every
// node its parent node, the tree branch to it, its depth and its component.
// The path between the two ends of a link is then found by climbing from both
// ends to where they meet, in the length of the path.
class rooted_forest {
public:
    // False when the tree branches close a loop among themselves (a record whose
    // tree flags were not made by the tree check); the forest is then unusable.
    bool build(const std::vector<std::int32_t>& flags, const std::vector<std::int32_t>& end_a,
               const std::vector<std::int32_t>& end_b, std::int32_t labels)
    {
        const auto size = static_cast<std::size_t>(labels);
        std::vector<std::int32_t> first(size + 1, 0);
        for (std::size_t j = 0; j < flags.size(); ++j) {
            if (flags[j] == 0)
                continue;
            if (flags[j] != 1 || end_a[j] == end_b[j])
                return false;
            ++first[static_cast<std::size_t>(end_a[j]) + 1];
            ++first[static_cast<std::size_t>(end_b[j]) + 1];
        }
        for (std::size_t v = 0; v < size; ++v)
            first[v + 1] += first[v];
        std::vector<std::int32_t> branches(static_cast<std::size_t>(first[size]));
        std::vector<std::int32_t> next(first.begin(), first.end() - 1);
        for (std::size_t j = 0; j < flags.size(); ++j) {
            if (flags[j] != 1)
                continue;
            branches[static_cast<std::size_t>(next[static_cast<std::size_t>(end_a[j])]++)] =
                static_cast<std::int32_t>(j);
            branches[static_cast<std::size_t>(next[static_cast<std::size_t>(end_b[j])]++)] =
                static_cast<std::int32_t>(j);
        }

        parent.assign(size, -1);
        branch.assign(size, -1);
        depth.assign(size, 0);
        component.assign(size, -1);
        climb.assign(size, loop_term{});
        std::vector<std::int32_t> queue;
        queue.reserve(size);
        for (std::size_t root = 0; root < size; ++root) {
            if (component[root] >= 0)
                continue;
            component[root] = static_cast<std::int32_t>(root);
            queue.assign(1, static_cast<std::int32_t>(root));
            for (std::size_t head = 0; head < queue.size(); ++head) {
                const auto u = static_cast<std::size_t>(queue[head]);
                for (std::int32_t e = first[u]; e < first[u + 1]; ++e) {
                    const std::int32_t j = branches[static_cast<std::size_t>(e)];
                    if (j == branch[u])
                        continue;
                    const std::int32_t v = end_a[static_cast<std::size_t>(j)] == static_cast<std::int32_t>(u)
                                               ? end_b[static_cast<std::size_t>(j)]
                                               : end_a[static_cast<std::size_t>(j)];
                    const auto w = static_cast<std::size_t>(v);
                    if (component[w] >= 0)
                        return false;
                    component[w] = component[u];
                    parent[w] = static_cast<std::int32_t>(u);
                    branch[w] = j;
                    depth[w] = depth[u] + 1;
                    // Climbing from w passes j from end_a to end_b when w is its end_a.
                    climb[w] = {j, end_a[static_cast<std::size_t>(j)] == v ? 1 : -1};
                    queue.push_back(v);
                }
            }
        }
        return true;
    }

    // The number of tree branches between two nodes, or -1 when the tree does
    // not join them.
    std::int64_t path_length(std::int32_t x, std::int32_t y) const
    {
        if (component[static_cast<std::size_t>(x)] != component[static_cast<std::size_t>(y)])
            return -1;
        const std::int32_t* up = parent.data();
        const std::int32_t dx = depth[static_cast<std::size_t>(x)];
        const std::int32_t dy = depth[static_cast<std::size_t>(y)];
        std::int64_t length = dx > dy ? dx - dy : dy - dx;
        for (std::int32_t k = dx; k > dy; --k)
            x = up[x];
        for (std::int32_t k = dy; k > dx; --k)
            y = up[y];
        while (x != y) {
            x = up[x];
            y = up[y];
            length += 2;
        }
        return length;
    }

    // Writes the loop that runs through a link from its end_a end (target) to
    // its end_b end (start) and back through the tree: a branch passed from its
    // end_a to its end_b gets +1, the other way -1, the link itself +1. The
    // branches climbed from the start come first in the order climbed, then
    // those climbed from the target in the order the loop passes them (from
    // the meeting node down to the target), then the link; each of the two
    // chains is kept whole, so that a chain running in element order stays
    // one run. terms has room for the longest loop (labels entries). Returns
    // the entries written, or 0 when the tree does not join the two ends.
    std::size_t write_loop(std::int32_t link, std::int32_t start, std::int32_t target, loop_term* terms) const
    {
        const std::int32_t* up = parent.data();
        const loop_term* step = climb.data();
        if (component[static_cast<std::size_t>(start)] != component[static_cast<std::size_t>(target)])
            return 0;
        std::size_t from_start = 0;
        std::size_t from_target = 0;
        loop_term* const last = terms + parent.size();  // the target's chain grows down from here
        // The target side is passed downwards: each of its branches the other way.
        const auto climb_from_start = [&](std::int32_t& x) {
            terms[from_start++] = step[x];
            x = up[x];
        };
        const auto climb_from_target = [&](std::int32_t& y) {
            *(last - ++from_target) = {step[y].element, -step[y].sign};
            y = up[y];
        };
        std::int32_t x = start;
        std::int32_t y = target;
        for (std::int32_t dx = depth[static_cast<std::size_t>(x)], dy = depth[static_cast<std::size_t>(y)];
             dx != dy;) {
            if (dx > dy) {
                climb_from_start(x);
                --dx;
            } else {
                climb_from_target(y);
                --dy;
            }
        }
        while (x != y) {
            climb_from_start(x);
            climb_from_target(y);
        }
        std::memmove(terms + from_start, last - from_target, from_target * sizeof(loop_term));
        terms[from_start + from_target] = {link, 1};
        return from_start + from_target + 1;
    }

    // The longest loop has a branch to every label but one, and the link.
    std::size_t longest_loop() const { return parent.size(); }

private:
    std::vector<std::int32_t> parent;
    std::vector<std::int32_t> branch;
    std::vector<std::int32_t> depth;
    std::vector<std::int32_t> component;
    std::vector<loop_term> climb;  // the branch to the parent and its sign, climbed from the node
};

// Sorts n terms by element, using spare (room for n terms) as it likes, and
// returns where the sorted terms are: terms or spare. The terms are split into
// the longest runs that ascend or descend, descending runs are turned round,
// and neighbouring runs are merged until one is left. A loop climbed through
// the tree comes in a few such runs, so this costs a few passes over its
// terms rather than a full sort. runs is kept between calls for its room.
const loop_term* sort_by_element(loop_term* terms, loop_term* spare, std::size_t n,
                                 std::vector<std::size_t>& runs)
{
    runs.assign(1, 0);
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        if (j < n && terms[j].element < terms[i].element) {
            while (j < n && terms[j].element < terms[j - 1].element)
                ++j;
            std::reverse(terms + i, terms + j);
        } else {
            while (j < n && terms[j].element >= terms[j - 1].element)
                ++j;
        }
        runs.push_back(j);
        i = j;
    }
    const auto before = [](const loop_term& a, const loop_term& b) { return a.element < b.element; };
    while (runs.size() > 2) {
        std::size_t kept = 1;
        for (std::size_t r = 0; r + 1 < runs.size(); r += 2) {
            if (r + 2 < runs.size()) {
                std::merge(terms + runs[r], terms + runs[r + 1], terms + runs[r + 1], terms + runs[r + 2],
                           spare + runs[r], before);
                runs[kept++] = runs[r + 2];
            } else {
                std::copy(terms + runs[r], terms + runs[r + 1], spare + runs[r]);
                runs[kept++] = runs[r + 1];
            }
        }
        runs.resize(kept);
        std::swap(terms, spare);
    }
    return terms;
}

// The loop of one link found by pruning the tree plus the link down to its loop
// and walking it from the link's end_b end round to its end_a end. Used when the
// tree flags do not form a forest; false when no loop through the link is found.
bool walk_loop(std::size_t link, const std::vector<std::int32_t>& flags,
               const std::vector<std::int32_t>& end_a, const std::vector<std::int32_t>& end_b, loop_row& row)
{
    const auto n = static_cast<std::int32_t>(flags.size());
    std::vector<std::int32_t> active(flags);
    active[link] = 1;
    if (!isolate_loop(end_a.data(), end_b.data(), active.data(), n))
        return false;
    row.set(static_cast<std::int32_t>(link), 1);
    active[link] = 0;
    const std::int32_t target = end_a[link];
    std::int32_t position = end_b[link];
    while (position != target) {
        bool moved = false;
        for (std::size_t j = 0; j < flags.size() && !moved; ++j) {
            if (!active[j])
                continue;
            if (end_a[j] == position) {
                row.set(static_cast<std::int32_t>(j), 1);
                position = end_b[j];
                moved = true;
            } else if (end_b[j] == position) {
                row.set(static_cast<std::int32_t>(j), -1);
                position = end_a[j];
                moved = true;
            }
            if (moved)
                active[j] = 0;
        }
        // Every step retires a branch, so a walk that finds no way on has lost
        // the loop rather than going round for ever.
        if (!moved)
            return false;
    }
    return true;
}

// The first word of a winding descriptor: the name of the winding's inductor.
std::string descriptor_inductor(const std::string& descriptor)
{
    const auto begin = std::find_if_not(descriptor.begin(), descriptor.end(), is_space_char);
    return std::string(begin, std::find_if(begin, descriptor.end(), is_space_char));
}

}  // namespace

int host_winding_of(const vrn_circuit& circuit, std::int32_t slot)
{
    const auto& elements = circuit.elements;
    const auto& winding_specs = circuit.winding_specs;
    const vrn_element* inductor = slot >= 0 && static_cast<std::size_t>(slot) < elements.size()
                                      ? elements[static_cast<std::size_t>(slot)].get()
                                      : nullptr;
    if (inductor) {
        for (std::size_t h = 0; h < winding_specs.size(); ++h) {
            if (compare_names(descriptor_inductor(winding_specs[h]).c_str(), inductor->name.c_str()) == 0)
                return static_cast<int>(h);
        }
    }
    return slot;
}

std::vector<int> host_windings_of(const vrn_circuit& circuit, std::int32_t slots)
{
    // The first descriptor of each inductor name, by the name's key.
    std::unordered_map<std::string, int> first_descriptor;
    for (std::size_t h = 0; h < circuit.winding_specs.size(); ++h)
        first_descriptor.emplace(name_key(descriptor_inductor(circuit.winding_specs[h]).c_str()),
                                 static_cast<int>(h));
    std::vector<int> hosts(static_cast<std::size_t>(slots < 0 ? 0 : slots));
    for (std::size_t slot = 0; slot < hosts.size(); ++slot) {
        hosts[slot] = static_cast<int>(slot);
        const vrn_element* inductor = slot < circuit.elements.size() ? circuit.elements[slot].get() : nullptr;
        if (!inductor)
            continue;
        const auto found = first_descriptor.find(name_key(inductor->name.c_str()));
        if (found != first_descriptor.end())
            hosts[slot] = found->second;
    }
    return hosts;
}

bool strand_source_loop(const vrn_circuit& circuit, std::span<const loop_term> terms, std::int32_t windings,
                        const std::vector<int>& hosts)
{
    // A row holds its entries in element order: the first is the first winding
    // when any winding is on the loop, and the first other element follows the
    // windings.
    if (terms.empty() || terms.front().element < 0 || terms.front().element >= windings)
        return false;
    const int host = hosts[static_cast<std::size_t>(terms.front().element)];
    if (host >= 0 && static_cast<std::size_t>(host) < circuit.winding_non_strand.size() &&
        circuit.winding_non_strand[static_cast<std::size_t>(host)] != 0)
        return false;
    const auto other =
        std::find_if(terms.begin(), terms.end(), [&](const loop_term& t) { return t.element >= windings; });
    if (other == terms.end())
        return false;
    const auto j = static_cast<std::size_t>(other->element);
    const vrn_element* element = j < circuit.elements.size() ? circuit.elements[j].get() : nullptr;
    return element != nullptr && element->kind == kind_voltage_source;
}

bool build_loops(vrn_circuit& circuit)
{
    if (circuit.incidence.empty() || circuit.tree_flags.empty())
        return false;

    const std::int32_t columns = circuit.element_count < 0 ? 0 : circuit.element_count;
    const std::int32_t labels = (circuit.node_count < 0 ? 0 : circuit.node_count) + 1;
    const std::int32_t windings = std::clamp(circuit.winding_element_count, 0, columns);

    // A record with more nodes than elements plus one has no loops at all.
    circuit.loop_count = std::max(columns - (labels - 1) + 1, 0);
    circuit.loop_matrix.reset(circuit.loop_count);

    std::vector<std::int32_t> end_a;
    std::vector<std::int32_t> end_b;
    incidence_ends(circuit, end_a, end_b);
    std::vector<std::int32_t> flags(circuit.tree_flags);
    flags.resize(static_cast<std::size_t>(columns), 0);

    rooted_forest forest;
    const bool tree_is_forest = forest.build(flags, end_a, end_b, labels);
    if (tree_is_forest) {
        // The rows' entries take one block, made at once: each link's loop is
        // the link plus the tree path between its ends.
        std::size_t terms = 0;
        std::int32_t links = 0;
        for (std::size_t j = 0; j < flags.size() && links < circuit.loop_count; ++j) {
            if (flags[j] == 1)
                continue;
            ++links;
            const std::int64_t length = end_a[j] != end_b[j] ? forest.path_length(end_b[j], end_a[j]) : -1;
            if (length < 0)
                break;  // the search stops at this link
            terms += static_cast<std::size_t>(length) + 1;
        }
        circuit.loop_matrix.reserve_terms(terms);
    }
    // A link's loop as climbed, and the room sorting it takes; kept for every link.
    std::vector<loop_term> climbed(tree_is_forest ? 2 * forest.longest_loop() : 0);
    std::vector<std::size_t> runs;

    std::int32_t failed_link = -1;
    std::int32_t r = 0;
    for (std::int32_t i = 0; i < columns && failed_link < 0; ++i) {
        const auto link = static_cast<std::size_t>(i);
        if (flags[link] == 1)
            continue;
        // A record whose tree leaves more links than the loop count has no row
        // for the extra link.
        if (r >= circuit.loop_count) {
            failed_link = i;
            break;
        }
        loop_row row(circuit.loop_matrix);
        bool found;
        if (tree_is_forest) {
            // The loop of a link is the link plus the one tree path between its ends.
            const std::size_t n = end_a[link] != end_b[link]
                                      ? forest.write_loop(i, end_b[link], end_a[link], climbed.data())
                                      : 0;
            found = n > 0;
            if (found) {
                const loop_term* sorted =
                    sort_by_element(climbed.data(), climbed.data() + forest.longest_loop(), n, runs);
                circuit.loop_matrix.add_in_order({sorted, n});
            }
        } else {
            found = walk_loop(link, flags, end_a, end_b, row);
        }
        // The row as far as it was filled stays, as does every later row, empty.
        circuit.loop_matrix.finish_row();
        if (!found) {
            failed_link = i;
            break;
        }
        ++r;
    }
    if (failed_link >= 0)
        return fail("Invalid Circuit.  Cannot find loop for co-tree %d.\n", failed_link);

    // A loop whose first winding is a strand winding may not close through
    // voltage sources alone.
    const std::vector<int> hosts = host_windings_of(circuit, windings);
    for (std::size_t row = 0; row < circuit.loop_matrix.filled(); ++row)
        if (strand_source_loop(circuit, circuit.loop_matrix.row(row), windings, hosts))
            return fail("The circuit contains loops with only\nvoltage sources and strand windings.");
    return true;
}
