// The loops of the co-tree branches, the strand-winding check, and loop
// pruning, on hand-built and generated circuits.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "circuit_builder.h"
#include "topology/topology.h"

namespace topology_test {
namespace {

using LoopAnalysis = CircuitBuilder;
using row_t = std::vector<std::int32_t>;
using test_support::dense_loop_row;
using test_support::dense_loops;

TEST_F(LoopAnalysis, LinkLoopRunsBackThroughTheTree)
{
    add("LA", 2, 0);
    set_windings(1);
    add("R1", 1, 2);
    add("V1", 1, 0);
    ASSERT_TRUE(check()) << message();
    EXPECT_EQ(c().tree_flags, (row_t{0, 1, 1}));
    EXPECT_EQ(c().loop_count, 1);
    EXPECT_EQ(dense_loops(c()), (std::vector<row_t>{{1, 1, -1}}));
}

TEST_F(LoopAnalysis, CurrentSourceGetsItsOwnRow)
{
    add("I1", 1, 0);
    add("R1", 2, 1);
    add("R2", 2, 0);
    add("C1", 1, 0);
    ASSERT_TRUE(check()) << message();
    EXPECT_EQ(c().tree_flags, (row_t{0, 0, 1, 1}));
    // I1 from node 1 to the ground and back through C1 against its direction;
    // R1 from node 2 to node 1, on through C1, and back through R2 against its.
    EXPECT_EQ(dense_loops(c()), (std::vector<row_t>{{1, 0, 0, -1}, {0, 1, -1, 1}}));
}

TEST_F(LoopAnalysis, RebuildingReplacesTheEarlierMatrix)
{
    add("R1", 1, 0);
    add("R2", 1, 0);
    add("R3", 1, 0);
    ASSERT_TRUE(check());
    ASSERT_EQ(c().loop_matrix.size(), 2u);
    c().elements.pop_back();
    c().element_count = 2;
    ASSERT_TRUE(check());
    EXPECT_EQ(c().loop_count, 1);
    EXPECT_EQ(dense_loops(c()), (std::vector<row_t>{{1, -1}}));
}

struct strand_case {
    const char* what;
    std::vector<std::pair<std::string, bool>> windings;  // host windings and their non_strand bytes
    std::function<void(CircuitBuilder&)> build;
    bool passes;
};

TEST_F(LoopAnalysis, StrandWindingLoops)
{
    const strand_case cases[] = {
        {"strand winding parallel to a voltage source",
         {{"A", false}},
         [](CircuitBuilder& x) {
             x.add("LA", 1, 0);
             x.set_windings(1);
             x.add("V1", 1, 0);
         },
         false},
        {"non-strand winding parallel to a voltage source",
         {{"A", true}},
         [](CircuitBuilder& x) {
             x.add("LA", 1, 0);
             x.set_windings(1);
             x.add("V1", 1, 0);
         },
         true},
        {"no host record of the strand kind: a strand winding",
         {},
         [](CircuitBuilder& x) {
             x.add("LA", 1, 0);
             x.set_windings(1);
             x.add("V1", 1, 0);
         },
         false},
        {"a resistor on the loop",
         {{"A", false}},
         [](CircuitBuilder& x) {
             x.add("LA", 2, 0);
             x.set_windings(1);
             x.add("R1", 1, 2);
             x.add("V1", 1, 0);
         },
         true},
        {"two windings: the first one is strand",
         {{"A", false}, {"B", true}},
         [](CircuitBuilder& x) {
             x.add("LA", 1, 2);
             x.add("LB", 2, 0);
             x.set_windings(2);
             x.add("V1", 1, 0);
         },
         false},
        {"two windings: the first one is not strand",
         {{"A", true}, {"B", false}},
         [](CircuitBuilder& x) {
             x.add("LA", 1, 2);
             x.add("LB", 2, 0);
             x.set_windings(2);
             x.add("V1", 1, 0);
         },
         true},
        // The host declares A and B, the circuit holds only LB, in slot 0: the
        // byte of B decides, not the byte of slot 0.
        {"only the second host winding present, strand",
         {{"A", true}, {"B", false}},
         [](CircuitBuilder& x) {
             x.add("LB", 1, 0);
             x.set_windings(1);
             x.add("V1", 1, 0);
         },
         false},
        {"only the second host winding present, not strand, named in another case",
         {{"A", false}, {"B", true}},
         [](CircuitBuilder& x) {
             x.add("lb", 1, 0);
             x.set_windings(1);
             x.add("V1", 1, 0);
         },
         true},
        {"a loop of voltage sources and a current source holds no winding",
         {{"A", false}},
         [](CircuitBuilder& x) {
             x.add("LA", 1, 2);
             x.set_windings(1);
             x.add("I1", 1, 0);
             x.add("R1", 2, 0);
             x.add("V1", 1, 0);
         },
         true},
    };
    for (const strand_case& row : cases) {
        SCOPED_TRACE(row.what);
        make_circuit();
        declare_windings(row.windings);
        row.build(*this);
        if (row.passes) {
            EXPECT_TRUE(check()) << message();
        } else {
            EXPECT_FALSE(check());
            EXPECT_EQ(message(),
                      "The circuit contains loops with only\nvoltage sources and strand windings.");
        }
    }
}

TEST_F(LoopAnalysis, HostWindingOfFollowsTheInductorName)
{
    declare_windings({{"A", false}, {"B", false}, {"b", false}});
    add("LB", 1, 0);
    add("LX", 1, 0);
    set_windings(2);
    EXPECT_EQ(host_winding_of(c(), 0), 1);  // the first matching descriptor
    EXPECT_EQ(host_winding_of(c(), 1), 1);  // no descriptor: the slot itself
    EXPECT_EQ(host_winding_of(c(), 7), 7);  // no element there
}

TEST_F(LoopAnalysis, HostWindingsOfEverySlotAgreeWithTheSearch)
{
    // Slots whose own descriptor names them (once after an earlier one of the
    // same name), whose own descriptor names another inductor, that no
    // descriptor names, past the descriptors, and without an element.
    c().winding_descriptors = {"LA IC=0 0", "  lb IC=0 0", "LA IC=0 0", "LC IC=0 0", "LD"};
    for (const char* name : {"LA", "LB", "la", "LB", "LE", "LC"})
        add(name, 1, 0);
    set_windings(6);
    const std::vector<int> expected = {0, 1, 0, 1, 4, 3, 6};
    EXPECT_EQ(host_windings_of(c(), 7), expected);
    for (std::int32_t slot = 0; slot < 7; ++slot)
        EXPECT_EQ(host_winding_of(c(), slot), expected[static_cast<std::size_t>(slot)]) << "slot " << slot;
}

// Records whose tree flags were not made by the tree check: the loop search
// fails for the first link it cannot close, and every row it does build is a
// closed loop.
struct cotree_case {
    const char* what;
    row_t tree_flags;
    std::vector<row_t> rows;  // the rows filled up to the failure
    const char* message;      // null: the loops are built
};

TEST_F(LoopAnalysis, CotreeLoopSearchOnForeignTreeFlags)
{
    const cotree_case cases[] = {
        {"no tree at all", {0, 0, 0, 0, 0}, {}, "Invalid Circuit.  Cannot find loop for co-tree 0.\n"},
        {"the tree misses node 2",
         {1, 0, 0, 0, 0},
         {{-1, 1, 0, 0, 0}, {-1, 0, 1, 0, 0}},
         "Invalid Circuit.  Cannot find loop for co-tree 3.\n"},
        {"tree branches closing a loop: the pruned loop is walked",
         {0, 0, 1, 1, 1},
         {{1, 0, -1, 0, 0}, {0, 1, -1, 0, 0}, {0, 0, 0, 0, 0}},
         nullptr},
        // The walk from the ground takes R1 and then R2 back to the ground, where
        // no branch is left: the link is reported instead of walking for ever.
        {"tree branches closing a loop: a walk that loses its way",
         {1, 1, 0, 1, 0},
         {{-1, 0, 1, 0, 0}},
         "Invalid Circuit.  Cannot find loop for co-tree 4.\n"},
    };
    for (const cotree_case& row : cases) {
        SCOPED_TRACE(row.what);
        make_circuit();
        add("R1", 1, 0);
        add("R2", 1, 0);
        add("R3", 1, 0);
        add("R4", 2, 1);
        add("R5", 2, 0);
        renumber_nodes(c());
        ASSERT_TRUE(check_connections(c()));
        c().tree_flags = row.tree_flags;
        clear_error();
        const bool built = build_loops(c());
        EXPECT_EQ(built, row.message == nullptr);
        EXPECT_EQ(message(), row.message ? row.message : "");
        EXPECT_EQ(c().loop_count, 3);
        ASSERT_EQ(c().loop_matrix.size(), 3u);
        for (std::size_t r = 0; r < row.rows.size(); ++r) {
            EXPECT_EQ(dense_loop_row(c(), r), row.rows[r]) << "row " << r;
            EXPECT_EQ(node_sums(c(), dense_loop_row(c(), r)), (row_t{0, 0, 0}));
        }
    }
}

TEST_F(LoopAnalysis, LinkBetweenOneNodeHasNoLoop)
{
    // Both ends of R3 on node 1, as a drawing can make it: no loop closes through it.
    add("R1", 1, 0);
    add("R2", 1, 0);
    push(make_element("R3", kind_resistor, 1, 1));
    renumber_nodes(c());
    ASSERT_TRUE(check_connections(c()));
    ASSERT_TRUE(check_source_loops(c())) << message();
    EXPECT_FALSE(build_loops(c()));
    EXPECT_EQ(c().tree_flags, (row_t{0, 1, 0}));
    EXPECT_EQ(message(), "Invalid Circuit.  Cannot find loop for co-tree 2.\n");
}

TEST_F(LoopAnalysis, MoreElementsThanATermNumbersRunOutOfMemory)
{
    // A record claiming more elements than a loop term can number fails as an
    // allocation of its matrix fails, before anything is sized by the count.
    add("R1", 1, 0);
    add("R2", 1, 0);
    ASSERT_TRUE(check()) << message();
    c().element_count = loop_term::k_elements + 1;
    EXPECT_THROW(build_loops(c()), std::bad_alloc);
}

TEST(IsolateLoop, KeepsOnlyTheBranchesOnLoops)
{
    // A triangle 1-2-3 with a chain 3-4-5-6 listed against the element order
    // (it needs several passes) and a branch 0-1.
    const row_t end_a = {3, 4, 5, 1, 2, 3, 0};
    const row_t end_b = {4, 5, 6, 2, 3, 1, 1};
    row_t active = {1, 1, 1, 1, 1, 1, 1};
    EXPECT_TRUE(isolate_loop(end_a.data(), end_b.data(), active.data(), 7));
    EXPECT_EQ(active, (row_t{0, 0, 0, 1, 1, 1, 0}));

    // Inactive branches neither count nor come back.
    active = {1, 1, 1, 1, 0, 1, 1};
    EXPECT_FALSE(isolate_loop(end_a.data(), end_b.data(), active.data(), 7));
    EXPECT_EQ(active, (row_t{0, 0, 0, 0, 0, 0, 0}));

    // Two parallel branches are a loop; one branch alone is not.
    const row_t pair_a = {1, 1};
    const row_t pair_b = {0, 0};
    row_t pair = {1, 1};
    EXPECT_TRUE(isolate_loop(pair_a.data(), pair_b.data(), pair.data(), 2));
    pair = {1, 0};
    EXPECT_FALSE(isolate_loop(pair_a.data(), pair_b.data(), pair.data(), 2));

    EXPECT_FALSE(isolate_loop(pair_a.data(), pair_b.data(), pair.data(), 0));
    EXPECT_FALSE(isolate_loop(pair_a.data(), pair_b.data(), pair.data(), -1));

    // An end off every node never counts as dangling.
    const row_t off_a = {-1, -1};
    const row_t off_b = {0, 0};
    row_t off = {1, 1};
    EXPECT_TRUE(isolate_loop(off_a.data(), off_b.data(), off.data(), 2));
}

// Random circuits in block order, judged against verdicts found another way:
// connectivity by a search from the ground, voltage-source loops by counting
// the edges of the voltage-source graph.
class GeneratedCircuits : public CircuitBuilder {
public:
    struct branch {
        std::int32_t kind;
        std::int32_t a;
        std::int32_t b;
    };

    static int block_of(std::int32_t kind, bool winding)
    {
        if (winding)
            return 0;
        switch (kind) {
            case kind_current_source:
                return 1;
            case kind_vccs:
                return 2;
            case kind_inductor:
                return 3;
            case kind_diode:
                return 4;
            case kind_vswitch:
                return 5;
            case kind_resistor:
            case kind_bar:
                return 6;
            case kind_capacitor:
                return 7;
            default:
                return 8;
        }
    }

    // Nodes joined to the ground through the branches that pass keep.
    static std::vector<bool> reached(std::int32_t nodes, const std::vector<branch>& branches,
                                     const std::function<bool(const branch&)>& keep)
    {
        std::vector<bool> seen(static_cast<std::size_t>(nodes), false);
        std::vector<std::int32_t> stack = {0};
        seen[0] = true;
        while (!stack.empty()) {
            const std::int32_t u = stack.back();
            stack.pop_back();
            for (const branch& e : branches) {
                if (!keep(e) || (e.a != u && e.b != u))
                    continue;
                const std::int32_t v = e.a == u ? e.b : e.a;
                if (!seen[static_cast<std::size_t>(v)]) {
                    seen[static_cast<std::size_t>(v)] = true;
                    stack.push_back(v);
                }
            }
        }
        return seen;
    }

    static bool has_voltage_loop(std::int32_t nodes, const std::vector<branch>& branches)
    {
        // A graph has a loop exactly when it has more edges than nodes less components.
        std::vector<std::vector<std::int32_t>> next(static_cast<std::size_t>(nodes));
        std::int32_t edges = 0;
        for (const branch& e : branches) {
            if (e.kind != kind_voltage_source)
                continue;
            next[static_cast<std::size_t>(e.a)].push_back(e.b);
            next[static_cast<std::size_t>(e.b)].push_back(e.a);
            ++edges;
        }
        std::vector<bool> seen(static_cast<std::size_t>(nodes), false);
        std::int32_t components = 0;
        for (std::int32_t s = 0; s < nodes; ++s) {
            if (seen[static_cast<std::size_t>(s)])
                continue;
            ++components;
            std::vector<std::int32_t> stack = {s};
            seen[static_cast<std::size_t>(s)] = true;
            while (!stack.empty()) {
                const std::int32_t u = stack.back();
                stack.pop_back();
                for (const std::int32_t v : next[static_cast<std::size_t>(u)]) {
                    if (!seen[static_cast<std::size_t>(v)]) {
                        seen[static_cast<std::size_t>(v)] = true;
                        stack.push_back(v);
                    }
                }
            }
        }
        return edges > nodes - components;
    }
};

TEST_F(GeneratedCircuits, LoopsAreClosedAndTheTreeKeepsItsPreference)
{
    const std::int32_t kinds[] = {kind_resistor,       kind_inductor, kind_capacitor,
                                  kind_diode,          kind_vswitch,  kind_current_source,
                                  kind_voltage_source, kind_vccs,     kind_bar};
    std::mt19937 random(20240601);
    int verdicts[4] = {};  // connection failure, cut set, voltage loop, passed

    for (int trial = 0; trial < 400; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const std::int32_t nodes = 2 + static_cast<std::int32_t>(random() % 9);
        const std::int32_t count = nodes - 1 + static_cast<std::int32_t>(random() % (2 * nodes + 1));
        std::vector<branch> branches;
        std::vector<bool> winding;
        for (std::int32_t k = 0; k < count; ++k) {
            const std::int32_t a = static_cast<std::int32_t>(random() % nodes);
            std::int32_t b = static_cast<std::int32_t>(random() % (nodes - 1));
            if (b >= a)
                ++b;
            const bool is_winding = random() % 6 == 0;
            const std::int32_t kind = is_winding ? kind_inductor : kinds[random() % std::size(kinds)];
            branches.push_back({kind, a, b});
            winding.push_back(is_winding);
        }
        std::vector<std::size_t> order(branches.size());
        for (std::size_t k = 0; k < order.size(); ++k)
            order[k] = k;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
            return block_of(branches[x].kind, winding[x]) < block_of(branches[y].kind, winding[y]);
        });

        make_circuit();
        std::vector<std::pair<std::string, bool>> hosts;
        std::vector<branch> placed;
        std::int32_t windings = 0;
        for (const std::size_t k : order) {
            const branch& e = branches[k];
            std::string name =
                std::string(1, "?RLCDWSIVG"[std::min<std::int32_t>(e.kind, 9)]) + std::to_string(k);
            if (winding[k]) {
                hosts.emplace_back("W" + std::to_string(k), true);
                name = "LW" + std::to_string(k);
                ++windings;
            }
            // File node numbers that are not the dense indices.
            add_kind(name.c_str(), e.kind, e.a * 7, e.b * 7);
            placed.push_back(e);
        }
        declare_windings(hosts);
        set_windings(windings);

        // Every node that some branch touches is in the node table; the dense
        // index of file node n is its place of first appearance.
        std::vector<std::int32_t> ends(static_cast<std::size_t>(nodes), 0);
        for (const branch& e : placed) {
            ++ends[static_cast<std::size_t>(e.a)];
            ++ends[static_cast<std::size_t>(e.b)];
        }
        const bool connected =
            std::all_of(ends.begin(), ends.end(), [](std::int32_t n) { return n != 1; }) && ends[0] >= 2;
        const std::vector<bool> seen =
            reached(nodes, placed, [](const branch& e) { return e.kind != kind_current_source; });
        bool tied = true;
        for (std::int32_t n = 0; n < nodes; ++n)
            tied = tied && (ends[static_cast<std::size_t>(n)] == 0 || seen[static_cast<std::size_t>(n)]);
        const bool voltage_loop = has_voltage_loop(nodes, placed);

        const bool passed = check();
        if (!connected) {
            ++verdicts[0];
            EXPECT_FALSE(passed);
            continue;
        }
        if (!tied) {
            ++verdicts[1];
            EXPECT_FALSE(passed);
            EXPECT_EQ(message(),
                      "The circuit contains independent sub-circuits\nor an invalid current source set.");
            continue;
        }
        if (voltage_loop) {
            ++verdicts[2];
            EXPECT_FALSE(passed);
            EXPECT_EQ(message(), "The circuit contains loops with only voltage sources.");
            continue;
        }
        ++verdicts[3];
        ASSERT_TRUE(passed) << message();

        const std::int32_t elements = c().element_count;
        EXPECT_EQ(std::count(c().tree_flags.begin(), c().tree_flags.end(), 1), c().node_count - 1);
        EXPECT_EQ(in_tree(), c().tree_flags);
        ASSERT_EQ(c().loop_count, elements - c().node_count + 1);
        ASSERT_EQ(static_cast<std::int32_t>(c().loop_matrix.size()), c().loop_count);
        std::int32_t r = 0;
        for (std::int32_t link = 0; link < elements; ++link) {
            const vrn_element& e = *c().elements[static_cast<std::size_t>(link)];
            if (e.kind == kind_current_source) {
                EXPECT_EQ(c().tree_flags[static_cast<std::size_t>(link)], 0);
            }
            if (c().tree_flags[static_cast<std::size_t>(link)] == 1)
                continue;
            const row_t row = dense_loop_row(c(), static_cast<std::size_t>(r++));
            EXPECT_EQ(row[static_cast<std::size_t>(link)], 1);
            EXPECT_EQ(node_sums(c(), row), row_t(static_cast<std::size_t>(c().node_count), 0))
                << "link " << link;
            for (std::int32_t j = 0; j < elements; ++j) {
                if (j == link || row[static_cast<std::size_t>(j)] == 0)
                    continue;
                EXPECT_EQ(c().tree_flags[static_cast<std::size_t>(j)], 1)
                    << "link " << link << ", branch " << j;
                // A link other than a current source was left out because later
                // elements already joined its ends: every tree branch on its
                // loop comes later in the element order.
                if (e.kind != kind_current_source) {
                    EXPECT_GT(j, link) << "link " << link;
                }
            }
        }
    }
    // The generator reaches every verdict, so none of the checks above is idle.
    for (const int verdict : verdicts)
        EXPECT_GT(verdict, 0);
}

// Larger circuits whose tree paths are long and climb the element order up
// and down in many stretches: every loop row still holds its entries in
// strictly rising element order, closes at every node, and runs through its
// link and otherwise through tree branches only.
TEST_F(GeneratedCircuits, LongLoopsHoldTheirEntriesInElementOrder)
{
    std::mt19937 random(20261224);
    for (int trial = 0; trial < 12; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const std::int32_t nodes = 40 + static_cast<std::int32_t>(random() % 160);
        // Mostly chains (each node hangs from one of the few nodes before it),
        // then a second branch at every node, so that no node dangles.
        std::vector<branch> branches;
        for (std::int32_t v = 1; v < nodes; ++v)
            branches.push_back(
                {kind_resistor, std::max(0, v - 1 - static_cast<std::int32_t>(random() % 3)), v});
        for (std::int32_t v = 0; v < nodes; ++v) {
            std::int32_t u = static_cast<std::int32_t>(random() % (nodes - 1));
            if (u >= v)
                ++u;
            branches.push_back({kind_resistor, v, u});
        }
        std::shuffle(branches.begin(), branches.end(), random);

        make_circuit();
        for (std::size_t k = 0; k < branches.size(); ++k) {
            // Either direction, so that loops pass branches both ways.
            const bool turned = random() % 2 == 0;
            const std::string name = "R" + std::to_string(k);
            add_kind(name.c_str(), kind_resistor, turned ? branches[k].b : branches[k].a,
                     turned ? branches[k].a : branches[k].b);
        }
        ASSERT_TRUE(check()) << message();

        const std::int32_t elements = c().element_count;
        ASSERT_EQ(static_cast<std::int32_t>(c().loop_matrix.size()), elements - c().node_count + 1);
        std::size_t r = 0;
        std::size_t longest = 0;
        for (std::int32_t link = 0; link < elements; ++link) {
            if (c().tree_flags[static_cast<std::size_t>(link)] == 1)
                continue;
            const auto terms = c().loop_matrix.row(r);
            longest = std::max(longest, terms.size());
            EXPECT_TRUE(std::adjacent_find(terms.begin(), terms.end(),
                                           [](const loop_term& a, const loop_term& b) {
                                               return a.element >= b.element;
                                           }) == terms.end())
                << "row " << r;
            const row_t row = dense_loop_row(c(), r++);
            EXPECT_EQ(row[static_cast<std::size_t>(link)], 1);
            EXPECT_EQ(node_sums(c(), row), row_t(static_cast<std::size_t>(c().node_count), 0))
                << "link " << link;
            for (const loop_term& t : terms) {
                if (t.element != link) {
                    EXPECT_EQ(c().tree_flags[static_cast<std::size_t>(t.element)], 1) << "link " << link;
                }
            }
        }
        // The circuits do make long loops.
        EXPECT_GT(longest, 10u);
    }
}

}  // namespace
}  // namespace topology_test
