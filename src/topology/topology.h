// The topology checks on the record, in the order an import runs them, and the
// helpers the checks share.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "circuit/sparse_tables.h"

class vrn_circuit;

// Replaces the file node numbers of every element, control pair and voltage
// probe by their node table index (a number not in the table by node_count)
// and rewrites the table as 0 .. node_count - 1.
void renumber_nodes(vrn_circuit& circuit);
// Refuses reserved back-EMF names, builds incidence and refuses nodes that
// fewer than two branch ends touch, the highest node index first. An element
// end outside the node table stays out of the matrix.
bool check_connections(vrn_circuit& circuit);
// Grows the spanning tree from the last element to the first (current
// sources never), writes tree_flags and every in_tree, and refuses current
// source cut sets and loops of voltage sources. False without a message when
// there is no incidence matrix. An element with an end outside the node table
// never joins the tree, so the circuit is refused as a sub-circuit.
bool check_source_loops(vrn_circuit& circuit);
// Builds one loop_matrix row per link and refuses loops of a strand winding
// and voltage sources, reading the non_strand byte of the host winding whose
// descriptor names the inductor. False without a message when incidence or
// tree_flags is missing. A link whose loop cannot be closed (ends not joined
// by the tree, both ends on one node, a walk through tree flags that hold a
// loop of their own and lose the way, or more links than loop_count rows) is
// reported with the co-tree message. A loop_count below zero becomes 0.
bool build_loops(vrn_circuit& circuit);

// ---- Helpers the checks share ----

// Prunes active (one entry per branch, nonzero for a branch still in play) down
// to the branches that lie on closed loops: passes over the branches in order
// make a branch with an end of degree 1 inactive (its end_a end is tested
// first), lowering both its end degrees at once, until a pass removes nothing or
// N passes have run, N being 1 + the largest node index among all n ends.
// Returns true when at least two branches stay active; false at once when n is
// not positive. Applied to the tree branches plus one link, what stays active
// is exactly the link's loop.
// An end with a negative node index lies on no node: it adds to no degree and
// never counts as an end of degree 1.
bool isolate_loop(const std::int32_t* end_a, const std::int32_t* end_b, std::int32_t* active, std::int32_t n);

// The two ends of every element as node indices, read from the incidence matrix
// that check_connections built from the elements: end_a[j] is the row of the
// incidence matrix that holds +1 in column j, end_b[j] the row that holds -1 (the
// element's node1 and node2). An element with both ends on one node keeps only
// the -1 in its column; both its ends are that node, so it closes no loop. A
// column without such an entry, as an element with a node outside the node table
// leaves behind, gets node_count, a label that no node carries; the tree check
// never takes such an element and refuses the circuit.
void incidence_ends(const vrn_circuit& circuit, std::vector<std::int32_t>& end_a,
                    std::vector<std::int32_t>& end_b);

// The host winding that the winding inductor in element slot stands for: the
// first host winding in host order whose descriptor's first word equals the
// inductor's name ignoring case, the rule by which the readers recognise a
// winding line. Without such a descriptor (a record built without host
// windings) the slot itself, since a reader that finds every winding puts the
// inductor of host winding i in slot i.
int host_winding_of(const vrn_circuit& circuit, std::int32_t slot);
// host_winding_of for every slot below slots, found through one index of the
// descriptors rather than a search of them per slot.
std::vector<int> host_windings_of(const vrn_circuit& circuit, std::int32_t slots);

// True when a loop row (its entries in element order) starts with a winding
// and otherwise closes through voltage sources alone: voltage sources stand
// last in the element order, so the first entry past the windings is a voltage
// source only when all the others are.
bool winding_source_loop(const vrn_circuit& circuit, std::span<const loop_term> terms, std::int32_t windings);
// winding_source_loop for a row whose winding is a strand one, the loop the
// loop check refuses. windings is the number of winding slots and hosts their
// host_windings_of; a winding counts as strand unless the non_strand byte of
// its host winding is set.
bool strand_source_loop(const vrn_circuit& circuit, std::span<const loop_term> terms, std::int32_t windings,
                        const std::vector<int>& hosts);
