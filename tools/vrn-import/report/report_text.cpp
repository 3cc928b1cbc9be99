// The text summary and the netlist listing.
#include "report/report_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "circuit/error_text.h"

namespace {

// Appends a message of several lines, continuation lines indented under the first.
void add_message(std::string& out, const char* label, const std::string& message)
{
    out += label;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = message.find('\n', start);
        out.append(message, start, end == std::string::npos ? end : end - start);
        out += '\n';
        if (end == std::string::npos)
            break;
        start = end + 1;
        out.append(std::string(label).size(), ' ');
    }
}

// The width of the longest name among items.
template <typename Item>
std::size_t widest_name(const std::vector<Item>& items)
{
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
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Appends a number in decimal.
void add_number(std::string& out, std::int64_t value)
{
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// The characters of a number in decimal, minus sign included.
std::size_t digit_count(std::int64_t value)
{
    char digits[24];
    return static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
}

// Appends a number right-aligned to width columns.
void add_number_right(std::string& out, std::int64_t value, std::size_t width)
{
    const std::size_t digits = digit_count(value);
    if (digits < width)
        out.append(width - digits, ' ');
    add_number(out, value);
}

// Appends text padded with blanks to width columns (counted in bytes).
void add_padded(std::string& out, std::string_view text, std::size_t width)
{
    out += text;
    if (text.size() < width)
        out.append(width - text.size(), ' ');
}

// Pads the text from start on with blanks to width columns.
void pad_from(std::string& out, std::size_t start, std::size_t width)
{
    if (out.size() - start < width)
        out.append(width - (out.size() - start), ' ');
}

constexpr std::string_view k_winding_mark = " (winding)";

// The element table's columns (slot, name, kind, nodes, node names) at the
// width of their widest cell; the branch comes last and is not padded.
class element_columns {
public:
    explicit element_columns(const import_report& report) : tree_(report.tree)
    {
        for (const element_view& e : report.elements) {
            widths_[0] = std::max(widths_[0], digit_count(e.index()));
            widths_[1] = std::max(widths_[1], e.name().size());
            widths_[2] = std::max(
                widths_[2], std::strlen(kind_name(e.kind())) + (e.winding() ? k_winding_mark.size() : 0));
            widths_[3] = std::max(widths_[3], digit_count(e.node1()) + 1 + digit_count(e.node2()));
            widths_[4] = std::max(widths_[4], e.node1_name().size() + 1 + e.node2_name().size());
        }
    }

    // The heading row.
    void add_heading(std::string& out) const
    {
        out += "  ";
        out.append(widths_[0] - 4, ' ');  // slots right-aligned
        add_padded(out, "slot", 4 + 2);
        add_padded(out, "name", widths_[1] + 2);
        add_padded(out, "kind", widths_[2] + 2);
        add_padded(out, "nodes", widths_[3] + 2);
        add_padded(out, "node names", widths_[4] + 2);
        out += "branch\n";
    }

    // The row of element e: each cell padded to its column and the two
    // blanks after it, then the branch.
    void add_row(std::string& out, const element_view& e) const
    {
        out += "  ";
        add_number_right(out, e.index(), widths_[0]);  // slots right-aligned
        out += "  ";
        add_padded(out, e.name(), widths_[1] + 2);
        std::size_t start = out.size();
        out += kind_name(e.kind());
        if (e.winding())
            out += k_winding_mark;
        pad_from(out, start, widths_[2] + 2);
        start = out.size();
        add_number(out, e.node1());
        out += ' ';
        add_number(out, e.node2());
        pad_from(out, start, widths_[3] + 2);
        start = out.size();
        out += e.node1_name();
        out += ' ';
        out += e.node2_name();
        pad_from(out, start, widths_[4] + 2);
        const auto slot = static_cast<std::size_t>(e.index());
        out += slot >= tree_.size() ? "-" : tree_[slot] == 1 ? "tree" : "link";
        out += '\n';
    }

private:
    const std::vector<std::int32_t>& tree_;
    std::size_t widths_[5] = {4, 4, 4, 5, 10};  // at least the heading's words
};

// Appends the element table, handed on in blocks as it is made when the
// report is.
void add_elements(report_out& to, const import_report& report)
{
    std::string& out = to.text;
    append_text(out, "elements: %zu\n", report.elements.size());
    if (report.elements.empty())
        return;
    const element_columns columns(report);
    columns.add_heading(out);
    for (const element_view& e : report.elements) {
        columns.add_row(out, e);
        to.spill();
    }
}

// Every node number with the author's name of the node, numbers right-aligned.
void add_node_names(report_out& to, const std::vector<std::string>& names)
{
    const std::size_t width = digit_count(names.empty() ? 0 : static_cast<std::int64_t>(names.size() - 1));
    std::string& out = to.text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        out += "  ";
        add_number_right(out, static_cast<std::int64_t>(i), width);
        out += "  ";
        out += names[i];
        out += '\n';
        to.spill();
    }
}

// The windings as declared, each found or not, names padded to one width.
void add_windings(report_out& to, const std::vector<winding_result>& windings)
{
    std::string& out = to.text;
    const std::size_t name_width = widest_name(windings);
    for (const winding_result& w : windings) {
        out += "  ";
        add_padded(out, w.name, name_width + 2);
        out += w.found ? "found\n" : "not found\n";
        to.spill();
    }
}

// A label and the names after it on one line.
void add_name_list(std::string& out, const char* label, const std::vector<std::string>& names)
{
    out += label;
    if (names.empty())
        out += " none";
    for (const std::string& name : names) {
        out += ' ';
        out += name;
    }
    out += '\n';
}

// Appends the line of a winding loop.
void add_winding_loop(std::string& out, const winding_loop& loop)
{
    out += "  loop ";
    add_number(out, loop.loop);
    out += "  windings";
    for (const winding_in_loop& w : loop.windings) {
        out += w.sign > 0 ? " +" : " -";
        out += w.name;
    }
    out += "  others";
    if (loop.others.empty())
        out += " none";
    loop.others.each_stretch([&](std::string_view names) { out += names; });
    out += '\n';
}

// Warnings, source reasons and winding loops.
void add_diagnostics(report_out& to, const import_report& report)
{
    std::string& out = to.text;
    const circuit_diagnostics& diagnostics = report.diagnostics;
    add_heading(out, "warnings:", diagnostics.warnings.empty());
    for (const netlist_warning& w : diagnostics.warnings)
        out += "  " + file_position(report.file, w.line, w.column) + ": " + w.code + ": " + w.text + '\n';

    add_heading(out, "source reasons:", diagnostics.source_reasons.empty());
    const std::size_t name_width = widest_name(diagnostics.source_reasons);
    for (const source_reason& r : diagnostics.source_reasons) {
        out += "  ";
        add_padded(out, r.name, name_width + 2);
        out += r.reason + '\n';
    }

    add_heading(out, "winding loops:", diagnostics.winding_loops.empty());
    for (const winding_loop& loop : diagnostics.winding_loops) {
        add_winding_loop(out, loop);
        to.spill();
    }
}

// Makes the text summary into to.
void make_text_report(report_out& to, const import_report& report)
{
    std::string& out = to.text;
    // The result comes first, then the message of a failed import, so that
    // the answer a person looks for is the first line.
    out += report.ok ? "result:   imported\n" : "result:   FAILED\n";
    if (!report.ok) {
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
    add_windings(to, report.windings);

    append_text(out, "nodes:    %d\n", static_cast<int>(report.node_count));
    add_node_names(to, report.diagnostics.node_names);
    append_text(out, "loops:    %zu\n", report.loops.size());
    add_elements(to, report);
    add_name_list(out, "inductors:", report.inductors);

    add_heading(out, "sources:", report.sources.empty());
    const std::size_t source_width = widest_name(report.sources);
    for (const source_entry& s : report.sources) {
        out += "  ";
        add_padded(out, s.name, source_width + 2);
        out += source_type_name(s.type);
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
    if (report.script) {
        if (report.script->written)
            out += "script: written " + report.script->path + "\n";
        else
            out += "script: not written: " + report.script->reason + "\n";
    }
    to.spill();
    add_diagnostics(to, report);
}

}  // namespace

std::string text_report(const import_report& report)
{
    return whole_report([&](report_out& to) { make_text_report(to, report); });
}

void write_text_report(const import_report& report, const text_writer& write)
{
    write_report_in_blocks(write, [&](report_out& to) { make_text_report(to, report); });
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
    std::string out;
    for (const element_view& e : report.elements) {
        out += e.line();
        out += '\n';
    }
    for (const std::string& line : report.probe_lines)
        out += line + '\n';
    return out;
}
