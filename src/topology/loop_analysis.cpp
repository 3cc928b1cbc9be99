// The fundamental loop of every co-tree branch, the loop matrix they form, and
// the check for loops of strand windings and voltage sources.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "circuit/text.h"
#include "elements/element.h"
#include "circuit/name_table.h"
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

// Copies the terms [first, last) to out and returns the end of the copy: the
// few terms most stretches hold one by one, more at once.
loop_term* copy_terms(const loop_term* first, const loop_term* last, loop_term* out)
{
    if (last - first <= 4) {
        while (first != last)
            *out++ = *first++;
        return out;
    }
    return std::copy(first, last, out);
}

// The tree as a rooted forest over the node labels 0 .. node_count: for every
// node its parent node, its depth and its component, and the tree cut into
// chains, each running down from its top node through the child with the
// most nodes below it. Every chain's branches are kept one after another, top
// first, with the sign each is passed with going up and going down, so that
// the path between two nodes is copied a chain's stretch at a time: a tree
// path crosses few chains (at most about log2 of the nodes), however long it is.
class rooted_forest {
public:
    // False when the tree branches close a loop among themselves (a record whose
    // tree flags were not made by the tree check); the forest is then unusable.
    bool build(const std::vector<std::int32_t>& flags, const std::vector<std::int32_t>& end_a,
               const std::vector<std::int32_t>& end_b, std::int32_t labels)
    {
        const auto size = static_cast<std::size_t>(labels);
        std::vector<std::int32_t> first;
        std::vector<std::int32_t> branches;
        if (!tree_adjacency(flags, end_a, end_b, size, first, branches))
            return false;
        std::vector<std::int32_t> branch(size, -1);  // the tree branch up to each node
        std::vector<std::int32_t> order;
        if (!root_trees(first, branches, end_a, end_b, branch, order))
            return false;
        lay_out_chains(order, heaviest_children(order), branch, end_a);
        return true;
    }

    // True when the tree joins the two nodes.
    bool joined(std::int32_t x, std::int32_t y) const
    {
        return component[static_cast<std::size_t>(x)] == component[static_cast<std::size_t>(y)];
    }

    // The meeting node of two nodes the tree joins (their deepest common
    // ancestor): the lower chain is left for the node its top hangs from until
    // both nodes are on one chain, where the higher one is the meeting node.
    std::int32_t meeting_node(std::int32_t x, std::int32_t y) const
    {
        while (top[static_cast<std::size_t>(x)] != top[static_cast<std::size_t>(y)]) {
            std::int32_t& lower = depth[static_cast<std::size_t>(top[static_cast<std::size_t>(x)])] >
                                          depth[static_cast<std::size_t>(top[static_cast<std::size_t>(y)])]
                                      ? x
                                      : y;
            lower = parent[static_cast<std::size_t>(top[static_cast<std::size_t>(lower)])];
        }
        return depth[static_cast<std::size_t>(x)] < depth[static_cast<std::size_t>(y)] ? x : y;
    }

    // The tree branches between a node and its ancestor `meeting`.
    std::size_t climb_length(std::int32_t node, std::int32_t meeting) const
    {
        return static_cast<std::size_t>(depth[static_cast<std::size_t>(node)] -
                                        depth[static_cast<std::size_t>(meeting)]);
    }

    // Writes the loop that runs through a link from its end_a end (target) to
    // its end_b end (start) and back through the tree, the two ends meeting at
    // `meeting`: a branch passed from its end_a to its end_b gets +1, the other
    // way -1, the link itself +1. The path comes a chain's stretch at a time,
    // and runs gets where each run in element order ends (from 0 on): a
    // stretch is cut at the runs its chain was found to have, a falling run
    // turned round, and the link is a run of its own. Returns the entries
    // written.
    std::size_t write_loop(std::int32_t link, std::int32_t start, std::int32_t target, std::int32_t meeting,
                           loop_term* terms, std::vector<std::size_t>& runs) const
    {
        runs.assign(1, 0);
        loop_term* at = terms;
        // Copies the stretch of places [first, last) and marks its runs.
        const auto add_stretch = [&](const std::vector<loop_term>& stretch, std::int32_t first,
                                     std::int32_t last) {
            for (std::int32_t k = first; k < last;) {
                const auto from = static_cast<std::size_t>(k);
                const std::int32_t rising = std::min(rising_to[from], last);
                const std::int32_t falling = std::min(falling_to[from], last);
                const std::int32_t end = std::max(rising, falling);
                loop_term* run_end = copy_terms(stretch.data() + k, stretch.data() + end, at);
                if (falling > rising)
                    std::reverse(at, run_end);
                at = run_end;
                runs.push_back(static_cast<std::size_t>(at - terms));
                k = end;
            }
        };
        // The stretches from a node up to meeting: whole chains, then the part
        // of meeting's chain below it.
        const auto add_path = [&](std::int32_t x, const std::vector<loop_term>& stretch) {
            const std::int32_t meeting_top = top[static_cast<std::size_t>(meeting)];
            while (top[static_cast<std::size_t>(x)] != meeting_top) {
                const std::int32_t chain_top = top[static_cast<std::size_t>(x)];
                add_stretch(stretch, place[static_cast<std::size_t>(chain_top)],
                            place[static_cast<std::size_t>(x)] + 1);
                x = parent[static_cast<std::size_t>(chain_top)];
            }
            add_stretch(stretch, place[static_cast<std::size_t>(meeting)] + 1,
                        place[static_cast<std::size_t>(x)] + 1);
        };
        add_path(start, up_terms);
        // The target side is passed downwards.
        add_path(target, down_terms);
        *at++ = {link, 1};
        runs.push_back(static_cast<std::size_t>(at - terms));
        return static_cast<std::size_t>(at - terms);
    }

    // The same loop for a short one, climbed node by node from both ends to
    // meeting and put in element order by insertion: a loop of a few entries
    // costs less so than copied by stretches and merged by runs.
    std::size_t write_short_loop(std::int32_t link, std::int32_t start, std::int32_t target,
                                 std::int32_t meeting, loop_term* terms) const
    {
        loop_term* at = terms;
        for (std::int32_t x = start; x != meeting; x = parent[static_cast<std::size_t>(x)])
            *at++ = up_terms[static_cast<std::size_t>(place[static_cast<std::size_t>(x)])];
        for (std::int32_t x = target; x != meeting; x = parent[static_cast<std::size_t>(x)])
            *at++ = down_terms[static_cast<std::size_t>(place[static_cast<std::size_t>(x)])];
        *at++ = {link, 1};
        for (loop_term* next = terms + 1; next < at; ++next) {
            const loop_term term = *next;
            loop_term* to = next;
            for (; to > terms && to[-1].element > term.element; --to)
                *to = to[-1];
            *to = term;
        }
        return static_cast<std::size_t>(at - terms);
    }

    // The longest loop has a branch to every label but one, and the link.
    std::size_t longest_loop() const { return parent.size(); }

private:
    // The tree branches at each node: those of node v are
    // branches[first[v] .. first[v + 1]). False when a flag is neither 0 nor 1
    // or a tree branch has both ends on one node.
    static bool tree_adjacency(const std::vector<std::int32_t>& flags, const std::vector<std::int32_t>& end_a,
                               const std::vector<std::int32_t>& end_b, std::size_t size,
                               std::vector<std::int32_t>& first, std::vector<std::int32_t>& branches)
    {
        first.assign(size + 1, 0);
        for (std::size_t j = 0; j < flags.size(); ++j) {
            if (flags[j] == 0)
                continue;
            if (flags[j] != 1 || end_a[j] == end_b[j])
                return false;
            ++first[static_cast<std::size_t>(end_a[j]) + 1];
            ++first[static_cast<std::size_t>(end_b[j]) + 1];
        }
        for (std::size_t node = 0; node < size; ++node)
            first[node + 1] += first[node];
        branches.assign(static_cast<std::size_t>(first[size]), 0);
        std::vector<std::int32_t> next(first.begin(), first.end() - 1);
        for (std::size_t j = 0; j < flags.size(); ++j) {
            if (flags[j] != 1)
                continue;
            branches[static_cast<std::size_t>(next[static_cast<std::size_t>(end_a[j])]++)] =
                static_cast<std::int32_t>(j);
            branches[static_cast<std::size_t>(next[static_cast<std::size_t>(end_b[j])]++)] =
                static_cast<std::int32_t>(j);
        }
        return true;
    }

    // Breadth first from each root in turn: parents come before children in
    // order, and branch holds each node's branch up. False when a node is
    // reached twice, the tree branches closing a loop.
    bool root_trees(const std::vector<std::int32_t>& first, const std::vector<std::int32_t>& branches,
                    const std::vector<std::int32_t>& end_a, const std::vector<std::int32_t>& end_b,
                    std::vector<std::int32_t>& branch, std::vector<std::int32_t>& order)
    {
        const std::size_t size = branch.size();
        parent.assign(size, -1);
        depth.assign(size, 0);
        component.assign(size, -1);
        order.reserve(size);
        for (std::size_t root = 0; root < size; ++root) {
            if (component[root] >= 0)
                continue;
            component[root] = static_cast<std::int32_t>(root);
            order.push_back(static_cast<std::int32_t>(root));
            for (std::size_t head = order.size() - 1; head < order.size(); ++head) {
                const auto node = static_cast<std::size_t>(order[head]);
                for (std::int32_t at = first[node]; at < first[node + 1]; ++at) {
                    const std::int32_t j = branches[static_cast<std::size_t>(at)];
                    if (j == branch[node])
                        continue;
                    const std::int32_t other =
                        end_a[static_cast<std::size_t>(j)] == static_cast<std::int32_t>(node)
                            ? end_b[static_cast<std::size_t>(j)]
                            : end_a[static_cast<std::size_t>(j)];
                    const auto child = static_cast<std::size_t>(other);
                    if (component[child] >= 0)
                        return false;
                    component[child] = component[node];
                    parent[child] = static_cast<std::int32_t>(node);
                    branch[child] = j;
                    depth[child] = depth[node] + 1;
                    order.push_back(other);
                }
            }
        }
        return true;
    }

    // The child of each node with the most nodes below it, itself included,
    // which continues the node's chain; -1 for a leaf.
    std::vector<std::int32_t> heaviest_children(const std::vector<std::int32_t>& order) const
    {
        const std::size_t size = parent.size();
        std::vector<std::int32_t> below(size, 1);
        std::vector<std::int32_t> heavy(size, -1);
        for (std::size_t k = order.size(); k-- > 1;) {
            const auto child = static_cast<std::size_t>(order[k]);
            if (parent[child] < 0)
                continue;
            const auto node = static_cast<std::size_t>(parent[child]);
            below[node] += below[child];
            if (heavy[node] < 0 || below[child] > below[static_cast<std::size_t>(heavy[node])])
                heavy[node] = static_cast<std::int32_t>(child);
        }
        return heavy;
    }

    // Each chain laid out from its top down, a root's chain and every chain
    // that hangs from a node taken before it.
    void lay_out_chains(const std::vector<std::int32_t>& order, const std::vector<std::int32_t>& heavy,
                        const std::vector<std::int32_t>& branch, const std::vector<std::int32_t>& end_a)
    {
        const std::size_t size = parent.size();
        top.assign(size, -1);
        place.assign(size, 0);
        up_terms.assign(size, loop_term{});
        down_terms.assign(size, loop_term{});
        rising_to.assign(size, 0);
        falling_to.assign(size, 0);
        std::int32_t placed = 0;
        for (const std::int32_t chain_top : order) {
            if (top[static_cast<std::size_t>(chain_top)] >= 0)
                continue;  // on a chain begun above it
            const std::int32_t chain_start = placed;
            for (std::int32_t node = chain_top; node >= 0; node = heavy[static_cast<std::size_t>(node)]) {
                const auto at = static_cast<std::size_t>(node);
                top[at] = chain_top;
                place[at] = placed;
                if (branch[at] >= 0) {
                    // Climbing from a node passes its branch from end_a to end_b when the node is its end_a.
                    const auto j = static_cast<std::size_t>(branch[at]);
                    const std::int32_t sign = end_a[j] == node ? 1 : -1;
                    up_terms[static_cast<std::size_t>(placed)] = {branch[at], sign};
                    down_terms[static_cast<std::size_t>(placed)] = {branch[at], -sign};
                }
                ++placed;
            }
            mark_runs(chain_start, placed);
        }
    }

    // The runs of a chain's branches (places first to last - 1) in element
    // order, from its foot up.
    void mark_runs(std::int32_t first, std::int32_t last)
    {
        for (std::int32_t k = last; k-- > first;) {
            const auto at = static_cast<std::size_t>(k);
            const bool at_foot = k + 1 == last;
            rising_to[at] =
                !at_foot && up_terms[at + 1].element >= up_terms[at].element ? rising_to[at + 1] : k + 1;
            falling_to[at] =
                !at_foot && up_terms[at + 1].element < up_terms[at].element ? falling_to[at + 1] : k + 1;
        }
    }

    std::vector<std::int32_t> parent;
    std::vector<std::int32_t> depth;
    std::vector<std::int32_t> component;
    std::vector<std::int32_t> top;      // the top node of each node's chain
    std::vector<std::int32_t> place;    // where each node's branch up stands among the chains' branches
    std::vector<loop_term> up_terms;    // by place: the branch up from the node, passed going up
    std::vector<loop_term> down_terms;  // the same branch passed going down
    // By place: one past the end of the longest run of the chain's branches
    // from there down the chain rising (not falling) in element order, and
    // the same falling.
    std::vector<std::int32_t> rising_to;
    std::vector<std::int32_t> falling_to;
};

// The first of the terms [first, last), in element order, whose element is not
// below element, searched from the front in growing steps: a stretch of k
// terms is passed in about log k steps, and a search that stops at once costs one.
const loop_term* first_not_below(const loop_term* first, const loop_term* last, std::int32_t element)
{
    // Mostly a merge takes the rest of a run at once.
    if (first == last || last[-1].element < element)
        return last;
    const auto size = static_cast<std::size_t>(last - first);
    std::size_t below = 0;  // the terms before first + below are below element
    std::size_t bound = 1;
    while (bound <= size && first[bound - 1].element < element) {
        below = bound;
        bound *= 2;
    }
    return std::lower_bound(first + below, first + std::min(bound, size), element,
                            [](const loop_term& t, std::int32_t e) { return t.element < e; });
}

// Merges two runs in element order into out, a stretch of one run at a time,
// so that runs that barely interleave cost little more than a copy.
loop_term* merge_runs(const loop_term* a, const loop_term* a_end, const loop_term* b, const loop_term* b_end,
                      loop_term* out)
{
    while (a != a_end && b != b_end) {
        if (b->element < a->element) {
            const loop_term* stop = first_not_below(b, b_end, a->element);
            out = copy_terms(b, stop, out);
            b = stop;
        } else {
            const loop_term* stop = first_not_below(a, a_end, b->element + 1);
            out = copy_terms(a, stop, out);
            a = stop;
        }
    }
    out = std::copy(a, a_end, out);
    return std::copy(b, b_end, out);
}

// Puts n terms in element order, using spare (room for n terms) as it likes,
// and returns where the ordered terms are: terms or spare. runs holds where
// each run of terms already in element order ends, from 0 on; neighbouring
// runs are merged until one is left, so a loop of a few runs costs a few
// passes over its terms rather than a full sort.
const loop_term* merge_in_order(loop_term* terms, loop_term* spare, std::vector<std::size_t>& runs)
{
    // A few runs are merged all at once into spare: the run with the lowest
    // first entry gives every entry below the lowest first entry of the
    // others in one stretch.
    constexpr std::size_t k_few_runs = 8;
    if (runs.size() > 2 && runs.size() <= k_few_runs + 1) {
        // The runs not yet used up, in any order.
        const loop_term* heads[k_few_runs];
        const loop_term* ends[k_few_runs];
        std::size_t count = 0;
        for (std::size_t r = 0; r + 1 < runs.size(); ++r) {
            if (runs[r] == runs[r + 1])
                continue;
            heads[count] = terms + runs[r];
            ends[count++] = terms + runs[r + 1];
        }
        loop_term* out = spare;
        while (count > 1) {
            std::size_t lowest = heads[1]->element < heads[0]->element ? 1 : 0;
            std::size_t next = 1 - lowest;
            for (std::size_t r = 2; r < count; ++r) {
                if (heads[r]->element < heads[lowest]->element) {
                    next = lowest;
                    lowest = r;
                } else if (heads[r]->element < heads[next]->element) {
                    next = r;
                }
            }
            const loop_term* stop = first_not_below(heads[lowest], ends[lowest], heads[next]->element);
            out = copy_terms(heads[lowest], stop, out);
            heads[lowest] = stop;
            if (stop == ends[lowest]) {
                --count;
                heads[lowest] = heads[count];
                ends[lowest] = ends[count];
            }
        }
        if (count == 1)
            copy_terms(heads[0], ends[0], out);
        return spare;
    }
    while (runs.size() > 2) {
        std::size_t kept = 1;
        for (std::size_t r = 0; r + 1 < runs.size(); r += 2) {
            if (r + 2 < runs.size()) {
                merge_runs(terms + runs[r], terms + runs[r + 1], terms + runs[r + 1], terms + runs[r + 2],
                           spare + runs[r]);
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
    const auto columns = static_cast<std::int32_t>(flags.size());
    std::vector<std::int32_t> active(flags);
    active[link] = 1;
    if (!isolate_loop(end_a.data(), end_b.data(), active.data(), columns))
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

// A name as compare_names reads it: up to its first NUL.
std::string_view c_text(std::string_view name)
{
    return name.substr(0, name.find('\0'));
}

}  // namespace

int host_winding_of(const vrn_circuit& circuit, std::int32_t slot)
{
    const auto& elements = circuit.elements;
    const auto& winding_descriptors = circuit.winding_descriptors;
    const vrn_element* inductor = slot >= 0 && static_cast<std::size_t>(slot) < elements.size()
                                      ? elements[static_cast<std::size_t>(slot)].get()
                                      : nullptr;
    if (inductor) {
        for (std::size_t h = 0; h < winding_descriptors.size(); ++h) {
            if (compare_names(descriptor_inductor(winding_descriptors[h]).c_str(), inductor->name.c_str()) == 0)
                return static_cast<int>(h);
        }
    }
    return slot;
}

std::vector<int> host_windings_of(const vrn_circuit& circuit, std::int32_t slots)
{
    // The first descriptor of each inductor name, by the name's number in a
    // table that compares names as compare_names does, and each descriptor's
    // name and its number.
    const std::size_t descriptors = circuit.winding_descriptors.size();
    name_table inductor_names(true);
    inductor_names.reserve(descriptors);
    std::vector<int> first_descriptor;
    std::vector<std::string_view> descriptor_names(descriptors);
    std::vector<std::int32_t> descriptor_numbers(descriptors);
    for (std::size_t h = 0; h < descriptors; ++h) {
        // The descriptor's first word, the inductor's name.
        const std::string_view descriptor = circuit.winding_descriptors[h];
        const auto begin = std::find_if_not(descriptor.begin(), descriptor.end(), is_space_char);
        const std::string_view name = c_text({begin, std::find_if(begin, descriptor.end(), is_space_char)});
        const name_table::lookup found = inductor_names.find(name);
        descriptor_names[h] = name;
        descriptor_numbers[h] = found.index;
        if (found.index < 0) {
            descriptor_numbers[h] = inductor_names.add(name, found);
            first_descriptor.push_back(static_cast<int>(h));
        }
    }
    std::vector<int> hosts(static_cast<std::size_t>(slots < 0 ? 0 : slots));
    for (std::size_t slot = 0; slot < hosts.size(); ++slot) {
        hosts[slot] = static_cast<int>(slot);
        const vrn_element* inductor = slot < circuit.elements.size() ? circuit.elements[slot].get() : nullptr;
        if (!inductor)
            continue;
        // A reader that finds every winding puts the inductor of host winding
        // i in slot i: its descriptor's name is then the one to look up.
        const std::string_view name = c_text(inductor->name);
        const std::int32_t found = slot < descriptors && same_names(descriptor_names[slot], name)
                                       ? descriptor_numbers[slot]
                                       : inductor_names.index_of(name);
        if (found >= 0)
            hosts[slot] = first_descriptor[static_cast<std::size_t>(found)];
    }
    return hosts;
}

bool winding_source_loop(const vrn_circuit& circuit, std::span<const loop_term> terms, std::int32_t windings)
{
    // A row holds its entries in element order: the first is the first winding
    // when any winding is on the loop, and the first other element follows the
    // windings.
    if (terms.empty() || terms.front().element < 0 || terms.front().element >= windings)
        return false;
    const auto other =
        std::find_if(terms.begin(), terms.end(), [&](const loop_term& t) { return t.element >= windings; });
    if (other == terms.end())
        return false;
    const auto j = static_cast<std::size_t>(other->element);
    const vrn_element* element = j < circuit.elements.size() ? circuit.elements[j].get() : nullptr;
    return element != nullptr && element->kind == kind_voltage_source;
}

bool strand_source_loop(const vrn_circuit& circuit, std::span<const loop_term> terms, std::int32_t windings,
                        const std::vector<int>& hosts)
{
    if (!winding_source_loop(circuit, terms, windings))
        return false;
    const int host = hosts[static_cast<std::size_t>(terms.front().element)];
    return !(host >= 0 && static_cast<std::size_t>(host) < circuit.winding_non_strand.size() &&
             circuit.winding_non_strand[static_cast<std::size_t>(host)] != 0);
}

namespace {

// The tree branches of a loop below which it is climbed node by node and put
// in order by insertion rather than copied by stretches and merged.
constexpr std::size_t k_short_loop = 8;

// For the forest: the two ends of each link that gets a row, in row order,
// and where they meet in the tree; -1 for a link whose loop cannot be closed
// (both ends on one node, or ends the tree does not join). A link's loop is
// the link plus the tree path between its ends.
struct link_rows {
    std::vector<std::int32_t> starts;
    std::vector<std::int32_t> targets;
    std::vector<std::int32_t> meetings;

    // The tree branches of the loop of row row, the link left out.
    std::size_t tree_length(const rooted_forest& forest, std::size_t row) const
    {
        return forest.climb_length(starts[row], meetings[row]) +
               forest.climb_length(targets[row], meetings[row]);
    }
};

// The ends of the first rows links, and the room their rows' entries take
// reserved at once, in one block.
link_rows plan_link_rows(const rooted_forest& forest, const std::vector<std::int32_t>& flags,
                         const std::vector<std::int32_t>& end_a, const std::vector<std::int32_t>& end_b,
                         std::size_t rows, loop_matrix_rows& matrix)
{
    link_rows links;
    for (std::size_t j = 0; j < flags.size() && links.starts.size() < rows; ++j) {
        if (flags[j] == 1)
            continue;
        const bool closes = end_a[j] != end_b[j] && forest.joined(end_a[j], end_b[j]);
        links.starts.push_back(closes ? end_b[j] : -1);
        links.targets.push_back(closes ? end_a[j] : -1);
    }
    links.meetings.reserve(links.starts.size());
    for (std::size_t row = 0; row < links.starts.size(); ++row)
        links.meetings.push_back(
            links.starts[row] >= 0 ? forest.meeting_node(links.starts[row], links.targets[row]) : -1);
    std::size_t terms = 0;
    for (std::size_t row = 0; row < links.meetings.size() && links.meetings[row] >= 0; ++row)
        terms += links.tree_length(forest, row) + 1;
    matrix.reserve_terms(terms);
    return links;
}

// Writes the row of the link in column link from the forest: false, the row
// left empty, when the loop cannot be closed. climbed and runs are the room a
// loop takes as climbed and sorted, kept from one link to the next.
bool write_forest_row(const rooted_forest& forest, const link_rows& links, std::size_t row, std::int32_t link,
                      std::vector<loop_term>& climbed, std::vector<std::size_t>& runs,
                      loop_matrix_rows& matrix)
{
    if (links.meetings[row] < 0) {
        matrix.finish_row();  // the row stays empty, as does every later row
        return false;
    }
    const std::int32_t start = links.starts[row], target = links.targets[row], meeting = links.meetings[row];
    if (links.tree_length(forest, row) < k_short_loop) {
        const std::size_t written = forest.write_short_loop(link, start, target, meeting, climbed.data());
        matrix.add_row({climbed.data(), written});
        return true;
    }
    const std::size_t written = forest.write_loop(link, start, target, meeting, climbed.data(), runs);
    const loop_term* sorted = merge_in_order(climbed.data(), climbed.data() + forest.longest_loop(), runs);
    matrix.add_row({sorted, written});
    return true;
}

// Writes the row of the link in column link found by walking its loop, for a
// tree that is no forest: false when there is none. The row as far as it was
// filled stays, as does every later row, empty.
bool write_walked_row(std::size_t link, const std::vector<std::int32_t>& flags,
                      const std::vector<std::int32_t>& end_a, const std::vector<std::int32_t>& end_b,
                      loop_matrix_rows& matrix)
{
    loop_row row(matrix);
    const bool found = walk_loop(link, flags, end_a, end_b, row);
    matrix.finish_row();
    return found;
}

// A loop whose first winding is a strand winding may not close through
// voltage sources alone. Only a row that starts with a winding and closes
// through voltage sources asks whether its winding is a strand one, so the
// host windings are found when the first such row is met.
bool check_strand_source_loops(const vrn_circuit& circuit, std::int32_t windings)
{
    std::vector<int> hosts;
    bool hosts_found = false;
    for (std::size_t row = 0; row < circuit.loop_matrix.filled(); ++row) {
        const std::span<const loop_term> terms = circuit.loop_matrix.row(row);
        if (!winding_source_loop(circuit, terms, windings))
            continue;
        if (!hosts_found) {
            hosts = host_windings_of(circuit, windings);
            hosts_found = true;
        }
        if (strand_source_loop(circuit, terms, windings, hosts))
            return fail(failure_code::strand_winding_loop,
                        "The circuit contains loops with only\nvoltage sources and strand windings.");
    }
    return true;
}

}  // namespace

bool build_loops(vrn_circuit& circuit)
{
    if (circuit.incidence.empty() || circuit.tree_flags.empty())
        return false;
    // More elements than a loop term can number: the matrix cannot be held.
    loop_matrix_rows::require_elements(circuit.element_count);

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
    const link_rows links =
        tree_is_forest ? plan_link_rows(forest, flags, end_a, end_b,
                                        static_cast<std::size_t>(circuit.loop_count), circuit.loop_matrix)
                       : link_rows{};
    // A link's loop as climbed, and the room sorting it takes; kept for every link.
    std::vector<loop_term> climbed(tree_is_forest ? 2 * forest.longest_loop() : 0);
    std::vector<std::size_t> runs;

    std::int32_t failed_link = -1;
    std::int32_t rows_filled = 0;
    for (std::int32_t i = 0; i < columns && failed_link < 0; ++i) {
        const auto link = static_cast<std::size_t>(i);
        if (flags[link] == 1)
            continue;
        // A record whose tree leaves more links than the loop count has no row
        // for the extra link.
        const bool found =
            rows_filled < circuit.loop_count &&
            (tree_is_forest ? write_forest_row(forest, links, static_cast<std::size_t>(rows_filled), i,
                                               climbed, runs, circuit.loop_matrix)
                            : write_walked_row(link, flags, end_a, end_b, circuit.loop_matrix));
        if (found)
            ++rows_filled;
        else
            failed_link = i;
    }
    if (failed_link >= 0)
        return fail_element(failure_code::cotree_loop_missing, failed_link,
                            "Invalid Circuit.  Cannot find loop for co-tree %d.\n", failed_link);
    return check_strand_source_loops(circuit, windings);
}
