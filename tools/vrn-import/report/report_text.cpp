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
#include "report/short_copy.h"

namespace {

// Appends text padded with blanks to width columns (counted in bytes).
void add_padded(std::string& out, const std::string& text, std::size_t width)
{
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

// The decimal digits of a number, minus sign included.
std::size_t digits_of(std::int64_t value)
{
    std::uint64_t rest =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::size_t n = value < 0 ? 2 : 1;
    for (; rest >= 10000; rest /= 10000)
        n += 4;
    return n + (rest >= 10) + (rest >= 100) + (rest >= 1000);
}

// Writes a number in decimal so that it ends just before end; returns where
// it begins. Two digits at a time, from the last.
char* put_number_before(char* end, std::int64_t value)
{
    static constexpr char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    std::uint64_t rest =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    while (rest >= 100) {
        const std::size_t pair = static_cast<std::size_t>(rest % 100) * 2;
        rest /= 100;
        end -= 2;
        std::memcpy(end, pairs + pair, 2);
    }
    if (rest >= 10) {
        end -= 2;
        std::memcpy(end, pairs + rest * 2, 2);
    } else {
        *--end = static_cast<char>('0' + rest);
    }
    if (value < 0)
        *--end = '-';
    return end;
}

void add_blanks(std::string& out, std::size_t count)
{
    out.append(count, ' ');
}

// Copies text to at; returns the end of the copy.
char* put_text(char* at, std::string_view text)
{
    copy_short(at, text.data(), text.size());
    return at + text.size();
}

// Appends count rows, each written straight into room made for it, blank to
// begin with: size(i) is the size of row i, and write(i, at) writes it from
// at. The rows go in blocks that fit the report's room, at least one a block.
template <typename Size, typename Write>
void add_rows(report_out& to, std::size_t count, Size size, Write write)
{
    std::string& out = to.text;
    const std::size_t room = to.room();
    for (std::size_t next = 0; next < count;) {
        std::size_t rows_size = size(next);
        std::size_t last = next + 1;
        for (; last < count; ++last) {
            const std::size_t row_size = size(last);
            if (rows_size + row_size > room)
                break;
            rows_size += row_size;
        }
        const std::size_t start = out.size();
        out.resize(start + rows_size, ' ');
        char* at = out.data() + start;
        for (; next < last; ++next)
            write(next, at);
        to.spill();
    }
}

// The size of the winding loop lines, to make room for them at once: a large
// circuit's loops are most of the report.
std::size_t winding_loops_size(const std::vector<winding_loop>& loops)
{
    std::size_t size = 0;
    for (const winding_loop& loop : loops) {
        size += std::strlen("  loop   windings  others none\n") + digits_of(loop.loop) + loop.others.size() +
                loop.others.chars();
        for (const winding_in_loop& w : loop.windings)
            size += 2 + w.name.size();
    }
    return size;
}

// At least the size of everything the report holds after the element table,
// to make room for all of it at once.
std::size_t after_elements_size(const import_report& report)
{
    const auto names_size = [](const std::vector<std::string>& names) {
        std::size_t size = 32;
        for (const std::string& name : names)
            size += name.size() + 1;
        return size;
    };
    std::size_t size = 1024 + names_size(report.inductors) + names_size(report.current_probes) +
                       names_size(report.voltage_probes);
    const std::size_t source_width = widest_name(report.sources);
    size += report.sources.size() * (source_width + 32);
    for (const coupling_entry& k : report.couplings)
        size += k.name.size() + k.inductor1.size() + k.inductor2.size() + 32;
    if (report.script)
        size += report.script->path.size() + report.script->reason.size();
    const circuit_diagnostics& d = report.diagnostics;
    for (const netlist_warning& w : d.warnings)
        size += report.file.size() + w.code.size() + w.text.size() + 32;
    const std::size_t reason_width = widest_name(d.source_reasons);
    for (const source_reason& r : d.source_reasons)
        size += reason_width + r.reason.size() + 8;
    return size + winding_loops_size(d.winding_loops);
}

// Appends the element table; room is made for it and for tail characters
// after it, or, when the report is handed on in blocks, for a block of rows at
// a time.
void add_elements(report_out& to, const import_report& report, std::size_t tail)
{
    std::string& out = to.text;
    const element_table& elements = report.elements;
    append_text(out, "elements: %zu\n", elements.size());
    if (elements.empty())
        return;
    // The table is written straight into out: one pass for the column
    // widths, one for the rows, without a text per cell. The kinds' names are
    // looked up once.
    constexpr std::int32_t kinds = 16;
    std::string_view kind_names[kinds];
    for (std::int32_t k = 0; k < kinds; ++k)
        kind_names[k] = kind_name(k);
    const auto kind_of = [&](std::int32_t kind) {
        return kind >= 0 && kind < kinds ? kind_names[kind] : std::string_view(kind_name(kind));
    };
    constexpr std::string_view winding_mark = " (winding)";
    const auto branch_of = [&](const element_view& e) {
        const auto slot = static_cast<std::size_t>(e.index());
        return slot >= report.tree.size() ? std::string_view("-")
               : report.tree[slot] == 1   ? std::string_view("tree")
                                          : std::string_view("link");
    };
    // The heading row: slot, name, kind, nodes, node names, branch.
    std::size_t widths[5] = {4, 4, 4, 5, 10};
    for (const element_view& e : elements) {
        widths[0] = std::max(widths[0], digits_of(e.index()));
        widths[1] = std::max(widths[1], e.name().size());
        widths[2] = std::max(widths[2], kind_of(e.kind()).size() + (e.winding() ? winding_mark.size() : 0));
        widths[3] = std::max(widths[3], digits_of(e.node1()) + 1 + digits_of(e.node2()));
        widths[4] = std::max(widths[4], e.node1_name().size() + 1 + e.node2_name().size());
    }
    // Each row has its cells at fixed columns, each cell padded with blanks to
    // its column's width and the two blanks after it, then the branch; the
    // rows are written into room made for all of them, blank to begin with.
    const std::size_t slot_end = 2 + widths[0];
    const std::size_t name_at = slot_end + 2;
    const std::size_t kind_at = name_at + widths[1] + 2;
    const std::size_t nodes_at = kind_at + widths[2] + 2;
    const std::size_t names_at = nodes_at + widths[3] + 2;
    const std::size_t branch_at = names_at + widths[4] + 2;
    const auto row_size = [&](std::size_t i) { return branch_at + branch_of(elements[i]).size() + 1; };
    if (!to.streamed()) {
        std::size_t rows_size = 0;
        for (std::size_t i = 0; i < elements.size(); ++i)
            rows_size += row_size(i);
        out.reserve(out.size() + branch_at + std::strlen("branch\n") + rows_size + tail);
    }
    // Pads a cell of size characters to its column and the two blanks after it.
    const auto pad = [&](std::size_t size, std::size_t column) {
        add_blanks(out, size < widths[column] + 2 ? widths[column] + 2 - size : 0);
    };
    out += "  ";
    add_blanks(out, widths[0] - 4);  // slots right-aligned
    out += "slot  ";
    out += "name";
    pad(4, 1);
    out += "kind";
    pad(4, 2);
    out += "nodes";
    pad(5, 3);
    out += "node names";
    pad(10, 4);
    out += "branch\n";

    add_rows(to, elements.size(), row_size, [&](std::size_t i, char*& row) {
        const element_view e = elements[i];
        put_number_before(row + slot_end, e.index());  // slots right-aligned
        put_text(row + name_at, e.name());
        char* kind = put_text(row + kind_at, kind_of(e.kind()));
        if (e.winding())
            put_text(kind, winding_mark);
        char* node2 = row + nodes_at + digits_of(e.node1()) + 1;
        put_number_before(node2 - 1, e.node1());
        put_number_before(node2 + digits_of(e.node2()), e.node2());
        put_text(put_text(row + names_at, e.node1_name()) + 1, e.node2_name());
        char* end = put_text(row + branch_at, branch_of(e));
        *end = '\n';
        row = end + 1;
    });
}

// Every node number with the author's name of the node, numbers right-aligned.
void add_node_names(report_out& to, const std::vector<std::string>& names)
{
    const std::size_t width = digits_of(names.empty() ? 0 : static_cast<std::int64_t>(names.size() - 1));
    add_rows(
        to, names.size(), [&](std::size_t i) { return 2 + width + 2 + names[i].size() + 1; },
        [&](std::size_t i, char*& row) {
            put_number_before(row + 2 + width, static_cast<std::int64_t>(i));
            char* end = put_text(row + 2 + width + 2, names[i]);
            *end = '\n';
            row = end + 1;
        });
}

// A label and the names after it on one line, written straight into room
// made for the whole line: a large machine has thousands of inductors.
void add_name_list(std::string& out, const char* label, const std::vector<std::string>& names)
{
    out += label;
    if (names.empty()) {
        out += " none\n";
        return;
    }
    std::size_t size = names.size() + 1;
    for (const std::string& name : names)
        size += name.size();
    const std::size_t start = out.size();
    out.resize(start + size);
    char* at = out.data() + start;
    for (const std::string& name : names) {
        *at = ' ';
        at = put_text(at + 1, name);
    }
    *at = '\n';
}

// Appends the line of a winding loop, written straight into room made for the
// whole line: a loop of a large circuit names thousands of elements.
void add_winding_loop(std::string& out, const winding_loop& loop)
{
    constexpr std::string_view head = "  loop ";
    constexpr std::string_view windings = "  windings";
    constexpr std::string_view others = "  others";
    constexpr std::string_view none = " none";
    char number[16];
    const std::size_t digits =
        static_cast<std::size_t>(std::to_chars(number, number + sizeof number, loop.loop).ptr - number);
    std::size_t size = head.size() + digits + windings.size() + others.size() + 1;
    for (const winding_in_loop& w : loop.windings)
        size += 2 + w.name.size();
    size += loop.others.empty() ? none.size() : loop.others.size() + loop.others.chars();
    // The room has k_slack bytes to spare, so that a short stretch of the
    // others goes in one fixed-size move from their pool (which has them to
    // spare too); the names of a stretch stand in the pool as the line
    // writes them.
    constexpr std::size_t slack = name_pool::k_slack;
    const std::size_t start = out.size();
    out.resize(start + size + slack);
    char* at = out.data() + start;
    at = put_text(at, head);
    std::memcpy(at, number, sizeof number);  // the rest of the line and the slack lie past it
    at += digits;
    at = put_text(at, windings);
    for (const winding_in_loop& w : loop.windings)
        at = put_text(put_text(at, w.sign > 0 ? " +" : " -"), w.name);
    at = put_text(at, others);
    if (loop.others.empty())
        at = put_text(at, none);
    loop.others.each_text([&](std::string_view text) {
        if (text.size() <= slack)
            std::memcpy(at, text.data(), slack);
        else
            std::memcpy(at, text.data(), text.size());
        at += text.size();
    });
    *at = '\n';
    out.resize(start + size);
}

// Warnings, source reasons and winding loops.
void add_diagnostics(report_out& to, const import_report& report)
{
    std::string& out = to.text;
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
    if (!to.streamed())
        out.reserve(out.size() + winding_loops_size(d.winding_loops));
    for (const winding_loop& loop : d.winding_loops) {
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
    const std::size_t name_width = widest_name(report.windings);
    const auto found_text = [](const winding_result& w) {
        return w.found ? std::string_view("found\n") : std::string_view("not found\n");
    };
    add_rows(
        to, report.windings.size(),
        [&](std::size_t i) { return 2 + name_width + 2 + found_text(report.windings[i]).size(); },
        [&](std::size_t i, char*& row) {
            const winding_result& w = report.windings[i];
            put_text(row + 2, w.name);
            row = put_text(row + 2 + name_width + 2, found_text(w));
        });

    append_text(out, "nodes:    %d\n", static_cast<int>(report.node_count));
    add_node_names(to, report.diagnostics.node_names);
    append_text(out, "loops:    %zu\n", report.loops.size());
    // The winding loops, often the most of a large circuit's report, and the
    // rest follow the element table: its room is made with theirs, unless the
    // report is handed on in blocks.
    add_elements(to, report, to.streamed() ? 0 : after_elements_size(report));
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
