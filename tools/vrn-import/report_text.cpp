// The text summary and the netlist listing.
#include "report_text.h"

#include <algorithm>
#include <cstdio>

#include "circuit/error_text.h"

namespace {

// Appends text padded with blanks to width columns (counted in bytes).
void add_padded(std::string& out, const std::string& text, std::size_t width)
{
    // Text at least as wide as the column goes in whole, never cut, so a long name pushes its row
    // out. The size test also keeps the unsigned subtraction from wrapping to a huge count.
    out += text;
    if (text.size() < width)
        out.append(width - text.size(), ' ');
}

// Appends a message of several lines, continuation lines indented under the first.
void add_message(std::string& out, const char* label, const std::string& message)
{
    out += label;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = message.find('\n', start);
        // On the last line end is npos, and append takes npos as "the rest of the string". An
        // empty message therefore still gives the label and a line feed.
        out.append(message, start, end == std::string::npos ? end : end - start);
        out += '\n';
        if (end == std::string::npos)
            break;
        start = end + 1;
        // One blank for each byte of the label, so "message:  " indents a continuation line by 10.
        out.append(std::string(label).size(), ' ');
    }
}

// The width of the longest name among items.
template <typename Item>
std::size_t widest_name(const std::vector<Item>& items)
{
    // An empty list gives 0, so callers can add their gap of 2 without testing for it.
    std::size_t width = 0;
    for (const Item& item : items)
        width = std::max(width, item.name.size());
    return width;
}

// Appends a heading line, with " none" when nothing follows it.
void add_heading(std::string& out, const char* label, bool none)
{
    out += label;
    if (none)
        out += " none";
    out += '\n';
}

std::string number_text(double value)
{
    // %g keeps six significant digits and drops trailing zeros: 0.000001 prints as 1e-06. That
    // always fits in 32 bytes.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

void add_elements(std::string& out, const import_report& report)
{
    append_text(out, "elements: %zu\n", report.elements.size());
    if (report.elements.empty())
        return;
    struct row {
        std::string slot, name, kind, nodes, node_names, branch;
    };
    // All cells are built as text before anything is printed, because a column's width is known
    // only after the last row.
    std::vector<row> rows;
    // The headings are an ordinary row, so they count towards the widths and a column is never
    // narrower than its heading.
    rows.push_back({"slot", "name", "kind", "nodes", "node names", "branch"});
    for (const element_entry& e : report.elements) {
        row r;
        r.slot = std::to_string(e.index);
        r.name = e.name;
        r.kind = kind_name(e.kind);
        if (e.winding)
            r.kind += " (winding)";
        r.nodes = std::to_string(e.node1) + " " + std::to_string(e.node2);
        r.node_names = e.node1_name + " " + e.node2_name;
        // The tree array may be shorter than the element list or empty. This test comes before the
        // lookup below, and an element beyond its end shows "-" instead of reading out of range.
        const bool tree_built = static_cast<std::size_t>(e.index) < report.tree.size();
        r.branch = !tree_built ? "-" : report.tree[static_cast<std::size_t>(e.index)] == 1 ? "tree" : "link";
        rows.push_back(std::move(r));
    }
    // Five widths for six cells: the branch comes last and is not padded, so rows have no trailing
    // blanks.
    std::size_t widths[5] = {};
    for (const row& r : rows) {
        widths[0] = std::max(widths[0], r.slot.size());
        widths[1] = std::max(widths[1], r.name.size());
        widths[2] = std::max(widths[2], r.kind.size());
        widths[3] = std::max(widths[3], r.nodes.size());
        widths[4] = std::max(widths[4], r.node_names.size());
    }
    for (const row& r : rows) {
        out += "  ";
        // Cannot wrap below zero, since widths[0] is the maximum over these same rows.
        out.append(widths[0] - r.slot.size(), ' ');  // slots right-aligned
        out += r.slot;
        out += "  ";
        add_padded(out, r.name, widths[1] + 2);
        add_padded(out, r.kind, widths[2] + 2);
        add_padded(out, r.nodes, widths[3] + 2);
        add_padded(out, r.node_names, widths[4] + 2);
        out += r.branch;
        out += '\n';
    }
}

// Every node number with the author's name of the node, numbers right-aligned.
void add_node_names(std::string& out, const std::vector<std::string>& names)
{
    // The widest number is the last index, not the count: 10 names end at 9 and need one column,
    // 11 names end at 10 and need two. The test for an empty list keeps size() - 1 from wrapping.
    const std::size_t width = std::to_string(names.empty() ? 0 : names.size() - 1).size();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string number = std::to_string(i);
        out += "  ";
        out.append(width - number.size(), ' ');
        out += number + "  " + names[i] + '\n';
    }
}

void add_name_list(std::string& out, const char* label, const std::vector<std::string>& names)
{
    out += label;
    if (names.empty())
        out += " none";
    for (const std::string& name : names)
        out += " " + name;
    out += '\n';
}

// Warnings, source reasons and winding loops.
void add_diagnostics(std::string& out, const import_report& report)
{
    const circuit_diagnostics& d = report.diagnostics;
    add_heading(out, "warnings:", d.warnings.empty());
    for (const netlist_warning& w : d.warnings)
        out += "  " + file_position(report.file, w.line, w.column) + ": " + w.code + ": " + w.text + '\n';

    add_heading(out, "source reasons:", d.source_reasons.empty());
    const std::size_t name_width = widest_name(d.source_reasons);
    for (const source_reason& r : d.source_reasons) {
        out += "  ";
        add_padded(out, r.name, name_width + 2);
        out += r.reason + '\n';
    }

    add_heading(out, "winding loops:", d.winding_loops.empty());
    for (const winding_loop& loop : d.winding_loops) {
        out += "  loop " + std::to_string(loop.loop) + "  windings";
        // Windings run on in the same line with their sign in front, as in " +L1 -L2". Only a sign
        // above 0 gives "+".
        for (const winding_in_loop& w : loop.windings)
            out += std::string(" ") + (w.sign > 0 ? "+" : "-") + w.name;
        // Ends the line begun with "loop" above, as add_name_list supplies the line feed. With no
        // other elements it reads "others none".
        add_name_list(out, "  others", loop.others);
    }
}

}  // namespace

std::string text_report(const import_report& report)
{
    // The result comes first, then the message of a failed import, so that
    // the answer a person looks for is the first line.
    std::string out = report.ok ? "result:   imported\n" : "result:   FAILED\n";
    // A failed import only adds these lines. The sections below are still printed from whatever
    // the report holds, so each of them has to cope with empty lists.
    if (!report.ok) {
        // The labels in this block and the summary lines below are blank-filled so that their
        // values start in the same column, the eleventh. A new label should keep to that.
        add_message(out, "message:  ",
                    report.diagnostics.location ? located_file(report) + ": " + report.error : report.error);
        if (!report.diagnostics.reason.empty())
            out += "reason:   " + report.diagnostics.reason + '\n';
        if (!report.diagnostics.culprits.names.empty())
            add_name_list(out, "culprits:", report.diagnostics.culprits.names);
    }
    append_text(out, "file:     %s\n", report.file.c_str());

    std::size_t found = 0;
    for (const winding_result& w : report.windings)
        found += w.found ? 1 : 0;
    append_text(out, "windings: %zu declared, %zu found\n", report.windings.size(), found);
    const std::size_t name_width = widest_name(report.windings);
    for (const winding_result& w : report.windings) {
        out += "  ";
        add_padded(out, w.name, name_width + 2);
        out += w.found ? "found\n" : "not found\n";
    }

    append_text(out, "nodes:    %d\n", static_cast<int>(report.node_count));
    // The list comes from the diagnostics and not from node_count, so its length is that of
    // node_names.
    add_node_names(out, report.diagnostics.node_names);
    append_text(out, "loops:    %zu\n", report.loops.size());
    add_elements(out, report);
    add_name_list(out, "inductors:", report.inductors);

    add_heading(out, "sources:", report.sources.empty());
    const std::size_t source_width = widest_name(report.sources);
    for (const source_entry& s : report.sources) {
        out += "  ";
        add_padded(out, s.name, source_width + 2);
        out += source_type_name(s.type);
        // For a type outside 0 to 3 the raw number follows the name, so a type of 7 can still be
        // told from one of 9.
        if (s.type < 0 || s.type > 3)
            out += " " + std::to_string(s.type);
        out += '\n';
    }

    add_name_list(out, "current probes:", report.current_probes);
    add_name_list(out, "voltage probes:", report.voltage_probes);

    add_heading(out, "couplings:", report.couplings.empty());
    for (const coupling_entry& k : report.couplings)
        out += "  " + k.name + "  " + k.inductor1 + " " + k.inductor2 + "  " + number_text(k.factor) + '\n';

    out += "transient: step " + number_text(report.transient.step) + " s, stop " +
           number_text(report.transient.stop) + " s, start " + number_text(report.transient.start) +
           " s, max step " + number_text(report.transient.max_step) + " s\n";
    out += "temperature: " + number_text(report.temperature) + " C, nominal " +
           number_text(report.nominal_temperature) + " C\n";
    // A report without a script entry prints no script line at all. With one, written decides
    // whether the path or the reason is shown.
    if (report.script) {
        if (report.script->written)
            out += "script: written " + report.script->path + "\n";
        else
            out += "script: not written: " + report.script->reason + "\n";
    }
    add_diagnostics(out, report);
    return out;
}

std::string located_file(const import_report& report)
{
    if (!report.diagnostics.location)
        return report.file;
    return report.file + ":" + std::to_string(report.diagnostics.location->line);
}

std::string file_position(const std::string& file, std::int32_t line, std::int32_t column)
{
    std::string out = file;
    if (line > 0) {
        out += ":" + std::to_string(line);
        if (column > 0)
            out += ":" + std::to_string(column);
    }
    return out;
}

std::string netlist_listing(const import_report& report)
{
    // Each stored line gets its own line feed, the last one included. A report without elements
    // and probes gives an empty string.
    std::string out;
    for (const element_entry& e : report.elements)
        out += e.line + '\n';
    for (const std::string& line : report.probe_lines)
        out += line + '\n';
    return out;
}
