// The Graphviz picture of the circuit graph.
#include "report/report_dot.h"

#include <cstdio>
#include <set>

#include "circuit/error_text.h"
#include "elements/element_types.h"
#include "report/json_text.h"

namespace {

// The winding flag is tested before the kind, so a winding is blue whatever its kind code says.
// The colours have to agree with the legend text that dot_graph writes into the graph label.
const char* edge_colour(const element_view& e)
{
    if (e.winding())
        return "#1f5fbf";  // blue
    switch (e.kind()) {
        case kind_voltage_source:
            return "#c0392b";  // red
        case kind_current_source:
            return "#d35400";  // orange
        case kind_vccs:
            return "#8e44ad";  // purple
        case kind_bar:
            return "#1e8449";  // green
        default:
            return "#222222";
    }
}

// These two replace the colours of edge_colour when dot_graph highlights, so the culprit red never
// stands beside the voltage source red.
constexpr const char* k_culprit_colour = "#ff0000";
constexpr const char* k_background_colour = "#bbbbbb";

// Built from the number, not the name, so two nodes with the same name stay apart. The quotes are
// part of the result: node 5 gives "n5", and a negative number still makes a valid DOT identifier.
std::string node_id(std::int32_t node)
{
    return "\"n" + std::to_string(node) + "\"";
}

// A node's label: the author's name, or its number when no name is known.
std::string node_label(const import_report& report, std::int32_t node)
{
    const std::vector<std::string>& names = report.diagnostics.node_names;
    // The sign is checked before the cast, which would turn a negative number into a huge index.
    if (node >= 0 && static_cast<std::size_t>(node) < names.size())
        return dot_quoted_text(names[static_cast<std::size_t>(node)]);
    return std::to_string(node);
}

}  // namespace

// Returns the text without surrounding quotes, which the caller writes. Backslashes are doubled so
// that Graphviz does not read a name's own backslash as the start of a label escape.
std::string dot_quoted_text(std::string_view text)
{
    std::string out;
    append_escaped_utf8(out, text, [&](unsigned char c) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            // Two backslashes reach the DOT text and Graphviz shows one: a line feed in a name
            // appears as \x0A instead of breaking the label.
            append_text(out, "\\\\x%02X", c);
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // A Latin-1 byte as the UTF-8 form of the same code point.
            out += static_cast<char>(0xC0 | (c >> 6));
            // The top two bits went into the lead byte, the low six go here: 0xE9 becomes 0xC3
            // 0xA9.
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    });
    return out;
}

std::string dot_graph(const import_report& report)
{
    const bool tree_built = !report.tree.empty();
    // The parts a failed check is about stand out in red; the rest is greyed.
    const std::set<std::string> culprits(report.diagnostics.culprits.names.begin(),
                                         report.diagnostics.culprits.names.end());
    const std::set<std::int32_t> culprit_nodes(report.diagnostics.culprits.nodes.begin(),
                                               report.diagnostics.culprits.nodes.end());
    // A failed import that names no culprit keeps the normal colours; otherwise the whole graph
    // would be grey with nothing standing out.
    const bool highlight = !report.ok && (!culprits.empty() || !culprit_nodes.empty());
    std::string out = "digraph circuit {\n";
    out += "  graph [fontname=\"Helvetica\", labelloc=b, label=\"" + dot_quoted_text(report.file);
    if (!report.ok)
        out += " (import failed)";
    // The \n here is Graphviz's own line break, so it is added outside dot_quoted_text, which
    // would double its backslash.
    out += tree_built ? "\\nsolid: tree branch, dashed: link" : "\\nno spanning tree was built";
    if (highlight)
        out += "\\nbold red: what the failed check is about, everything else grey";
    out +=
        "\\nblue: winding, red: voltage source, orange: current source, purple: controlled source, green: "
        "commutator bar\"];\n";
    out += "  node [fontname=\"Helvetica\", shape=circle, width=0.4, fixedsize=false];\n";
    out += "  edge [fontname=\"Helvetica\", fontsize=10, arrowsize=0.6];\n";

    // A set, so each node is declared once and in ascending order. With node_count 3 and an
    // element from 2 to 5 it holds 0, 1, 2 and 5.
    std::set<std::int32_t> nodes;
    for (std::int32_t node = 0; node < report.node_count; ++node)
        nodes.insert(node);
    for (const element_view& e : report.elements) {
        nodes.insert(e.node1());
        nodes.insert(e.node2());
    }
    // The ground is drawn even for an empty circuit, as the rank=sink line below refers to it.
    nodes.insert(0);
    for (const std::int32_t node : nodes) {
        // Starts with a comma because it is appended inside an attribute list that already has a
        // label.
        const std::string marked = highlight && culprit_nodes.count(node) != 0
                                       ? std::string(", color=\"") + k_culprit_colour + "\", penwidth=3"
                                       : std::string();
        if (node == 0)
            // The ground is a node of its own shape with its word inside it,
            // so that no label outside a node can be read as belonging to
            // a neighbour.
            out += "  " + node_id(0) +
                   " [label=\"ground\", shape=invtriangle, style=filled, fillcolor=\"#dddddd\", "
                   "margin=0.02" +
                   marked + "];\n";
        else
            out += "  " + node_id(node) + " [label=\"" + node_label(report, node) + "\"" + marked + "];\n";
    }
    // Culprit nodes that no element touches and that lie outside node_count would otherwise be
    // missing from the picture.
    for (const std::int32_t node : culprit_nodes)
        if (highlight && nodes.count(node) == 0)
            out += "  " + node_id(node) + " [label=\"" + node_label(report, node) + "\", color=\"" +
                   k_culprit_colour + "\", penwidth=3];\n";

    // The ground at the bottom, as a schematic draws it.
    out += "  { rank=sink; " + node_id(0) + " }\n";
    for (const element_view& e : report.elements) {
        // The tree flags go by element slot, not by position in the table, which leaves out empty
        // slots.
        const std::size_t slot = static_cast<std::size_t>(e.index());
        const char* style = "dotted";
        // A slot past the end of the flags counts as a link; dotted remains only when there is no
        // tree.
        if (tree_built)
            style = slot < report.tree.size() && report.tree[slot] == 1 ? "solid" : "dashed";
        // Matched by name, so elements sharing a culprit's name are all marked.
        const bool culprit = highlight && culprits.count(std::string(e.name())) != 0;
        const char* colour = culprit ? k_culprit_colour : highlight ? k_background_colour : edge_colour(e);
        out += "  " + node_id(e.node1()) + " -> " + node_id(e.node2()) + " [label=\"" +
               dot_quoted_text(e.name()) + "\", style=" + style + ", color=\"" + colour + "\", fontcolor=\"" +
               colour + "\"";
        // The culprit test comes first, so a culprit winding gets width 3; a greyed winding keeps
        // its width 2.
        if (culprit)
            out += ", penwidth=3";
        else if (e.winding())
            out += ", penwidth=2";
        out += "];\n";
    }
    out += "}\n";
    return out;
}
