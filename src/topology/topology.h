// Operations of the topology checks that work on plain branch arrays rather
// than on the circuit record, and the helpers the checks share.
#pragma once

#include <cstdint>
#include <vector>

class vrn_circuit;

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

// The two ends of every element as node indices: end_a[j] is the row of the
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
