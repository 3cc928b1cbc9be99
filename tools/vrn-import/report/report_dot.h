// The circuit graph of a report in Graphviz DOT.
#pragma once

#include <string>
#include <string_view>

#include "report/import_report.h"

// A directed graph: one graph node per circuit node (labelled with its number,
// the ground drawn apart), one edge per element from its node1 to its node2,
// labelled with its name. Tree branches are solid and links dashed; windings,
// voltage sources, current sources, controlled sources and commutator bars have
// colours of their own. When the import stopped before the spanning tree was built, every edge is
// drawn dotted and the graph says so. After a failed check the elements and
// nodes it is about are drawn bold red and every other edge grey.
std::string dot_graph(const import_report& report);

// text as the inside of a DOT quoted string: quotes and backslashes escaped,
// control characters shown as \xNN, bytes that are not UTF-8 read as Latin-1.
std::string dot_quoted_text(std::string_view text);
