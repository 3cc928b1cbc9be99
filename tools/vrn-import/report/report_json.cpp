// The JSON report.
#include "report/report_json.h"

#include <charconv>
#include <span>

#include "report/json_text.h"

namespace {

// The decimal digits of value, as std::to_string writes them.
void append_integer(std::string& out, std::int32_t value)
{
    // The longest 32-bit value, -2147483648, takes 11 characters, so 16 leave room for whatever
    // value comes in and the error code of to_chars needs no check. to_chars writes no terminating
    // zero, hence the append by end pointer.
    char digits[16];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end.ptr);
}

// Appends one JSON object on a single line from its members.
class line_object {
public:
    // The constructor opens the object and the destructor closes it. Used as a temporary,
    // line_object(out).text(...).integer(...); gets its closing brace at the semicolon, so text
    // appended by the next statement lands after the object. A named object would stay open until
    // its scope ends.
    explicit line_object(std::string& out) : out_(out) { out_ += '{'; }
    ~line_object() { out_ += '}'; }

    line_object& text(const char* key, std::string_view value)
    {
        // The parameter hides the member function of the same name, so this-> is needed to call
        // it.
        this->key(key);
        append_json_string(out_, value);
        return *this;
    }
    line_object& number(const char* key, double value)
    {
        this->key(key);
        append_json_number(out_, value);
        return *this;
    }
    line_object& integer(const char* key, std::int32_t value)
    {
        this->key(key);
        append_integer(out_, value);
        return *this;
    }
    line_object& boolean(const char* key, bool value)
    {
        this->key(key);
        out_ += value ? "true" : "false";
        return *this;
    }
    // A member whose value write appends.
    template <typename Write>
    line_object& member(const char* key, Write write)
    {
        // The key is already out when write runs, so write must append exactly one JSON value, and
        // to the same string the object was built on.
        this->key(key);
        write();
        return *this;
    }

private:
    // The keys are this file's own names, printable ASCII without a quote or
    // a backslash, which JSON writes as they are.
    void key(const char* name)
    {
        // The comma goes before a member rather than after it, so the last member needs no special
        // case: {"name": "L1", "sign": -1}.
        if (!first_)
            out_ += ", ";
        first_ = false;
        out_ += '"';
        out_ += name;
        out_ += "\": ";
    }

    // Held by reference: the string must outlive the object, since the destructor still appends to
    // it.
    std::string& out_;
    bool first_ = true;
};

// Starts with the comma that ends the previous member, so it can't write the first member of the
// report. make_json_report writes "schema_version" and "file" by hand before the first call.
void add_key(std::string& out, const char* key)
{
    out += ",\n  ";
    append_json_string(out, key);
    out += ": ";
}

// Appends an array on one line; write appends the text of one item.
template <typename Items, typename Write>
void add_inline(report_out& to, const Items& items, Write write)
{
    // out is another name for to.text, not a copy. The write callbacks append to that same string,
    // so separators and items stay in order.
    std::string& out = to.text;
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ", ";
        // spill comes after a complete item. Don't keep a position or pointer into out across it,
        // because the text may have been handed on by then.
        write(items[i]);
        to.spill();
    }
    out += ']';
}

void add_int_array(report_out& to, const std::vector<std::int32_t>& values)
{
    add_inline(to, values, [&](std::int32_t value) { append_integer(to.text, value); });
}

void add_string_array(report_out& to, const std::vector<std::string>& values)
{
    add_inline(to, values, [&](const std::string& value) { append_json_string(to.text, value); });
}

// Appends an array with one item a line for a member at depth (1 for the
// report's own members): the items stand one level deeper, two blanks a level.
// write appends the text of one item.
template <typename Items, typename Write>
void add_lines(report_out& to, const Items& items, Write write, std::size_t depth = 1)
{
    std::string& out = to.text;
    // An empty array stays on the key's line as "[]", without the line breaks and indentation used
    // below.
    if (items.empty()) {
        out += "[]";
        return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
        // At depth 1 the items get 4 blanks and the closing bracket 2; at depth 2 they get 6 and
        // 4.
        out.append(2 * (depth + 1), ' ');
        write(items[i]);
        out += i + 1 < items.size() ? ",\n" : "\n";
        to.spill();
    }
    out.append(2 * depth, ' ');
    out += ']';
}

// The same for a member of the diagnostics object.
template <typename Item, typename Write>
void add_inner_lines(report_out& to, const std::vector<Item>& items, Write write)
{
    add_lines(to, items, write, 2);
}

// first is true just for the member right after the opening brace, which must not be preceded by a
// comma.
void add_inner_key(std::string& out, const char* key, bool first)
{
    out += first ? "\n    " : ",\n    ";
    append_json_string(out, key);
    out += ": ";
}

// One winding loop on one line: its row, its windings with their signs and
// its other elements.
void add_winding_loop(std::string& out, const winding_loop& loop)
{
    // Gives for example {"loop": 3, "windings": [{"name": "L1", "sign": -1}], "others": ["R1",
    // "C2"]}. The separator starts empty and becomes a comma after the first item, so an empty
    // list comes out as [].
    out += "{\"loop\": ";
    append_integer(out, loop.loop);
    out += ", \"windings\": [";
    const char* separator = "";
    for (const winding_in_loop& w : loop.windings) {
        out += separator;
        // The temporary ends with this statement, so its brace is written before the next round
        // adds a separator.
        line_object(out).text("name", w.name).integer("sign", w.sign);
        separator = ", ";
    }
    out += "], \"others\": [";
    separator = "";
    for (const std::string_view name : loop.others) {
        out += separator;
        append_json_string(out, name);
        separator = ", ";
    }
    out += "]}";
}

void add_diagnostics(report_out& to, const circuit_diagnostics& diagnostics)
{
    std::string& out = to.text;
    add_key(out, "diagnostics");
    out += '{';
    // Tracks whether "error_location" was written. Without a location "reason" becomes the first
    // member and must go without the leading comma; from "culprits" on a member has been written
    // in either case, so false is passed.
    bool first = true;
    if (diagnostics.location) {
        add_inner_key(out, "error_location", first);
        first = false;
        line_object(out).integer("line", diagnostics.location->line).text("text", diagnostics.location->text);
    }
    add_inner_key(out, "reason", first);
    // An empty reason is written as null, not as an empty string, so a reader can test for its
    // absence.
    if (diagnostics.reason.empty())
        out += "null";
    else
        append_json_string(out, diagnostics.reason);
    add_inner_key(out, "culprits", false);
    add_string_array(to, diagnostics.culprits.names);
    add_inner_key(out, "warnings", false);
    add_inner_lines(to, diagnostics.warnings, [&](const netlist_warning& w) {
        const auto position = [&](std::int32_t value) {
            out += value > 0 ? std::to_string(value) : std::string("null");
        };
        line_object(out)
            .member("line", [&] { position(w.line); })
            .member("column", [&] { position(w.column); })
            .text("code", w.code)
            .text("text", w.text);
    });
    add_inner_key(out, "source_reasons", false);
    add_inner_lines(to, diagnostics.source_reasons, [&](const source_reason& r) {
        line_object(out).text("name", r.name).integer("type", r.type).text("reason", r.reason);
    });
    add_inner_key(out, "winding_loops", false);
    add_inner_lines(to, diagnostics.winding_loops,
                    [&](const winding_loop& loop) { add_winding_loop(out, loop); });
    // No comma follows, as diagnostics is the report's last member; make_json_report closes the
    // outer object next.
    out += "\n  }";
}

// The loop rows: each row as its [element index, sign] pairs in element order.
void add_loops(report_out& to, const import_report& report)
{
    // Rows stand at 4 blanks, one a line, for example [[0, 1], [4, -1]] for element 0 taken
    // forwards and element 4 backwards. spill runs once a row, so a single row is built whole in
    // memory.
    std::string& out = to.text;
    if (report.loops.empty()) {
        out += "[]";
        return;
    }
    out += "[\n";
    for (std::size_t r = 0; r < report.loops.size(); ++r) {
        out += "    [";
        const char* separator = "";
        for (const loop_term& term : report.loops.row(r)) {
            out += separator;
            out += '[';
            append_integer(out, term.element);
            out += ", ";
            append_integer(out, term.sign);
            out += ']';
            separator = ", ";
        }
        out += r + 1 < report.loops.size() ? "],\n" : "]\n";
        to.spill();
    }
    out += "  ]";
}

// One element of the table on one line.
void add_element(std::string& out, const element_view& e)
{
    // The order of the chained calls is the order of the keys in the output. The node_names
    // callback runs in the middle of the chain, when its key has just been written, and so may
    // append to out directly.
    line_object(out)
        .integer("index", e.index())
        .text("name", e.name())
        .integer("kind", e.kind())
        .integer("node1", e.node1())
        .integer("node2", e.node2())
        .member("node_names",
                [&] {
                    out += '[';
                    append_json_string(out, e.node1_name());
                    out += ", ";
                    append_json_string(out, e.node2_name());
                    out += ']';
                })
        .number("value", e.value())
        .number("initial_value", e.initial_value())
        .text("model", e.model())
        .boolean("in_tree", e.in_tree())
        .integer("source_type", e.source_type())
        .text("line", e.line())
        .text("model_text", e.model_text());
}

// The transient settings, the temperatures and the editor script.
void add_settings(std::string& out, const import_report& report)
{
    add_key(out, "transient");
    line_object(out)
        .number("step", report.transient.step)
        .number("stop", report.transient.stop)
        .number("start", report.transient.start)
        .number("max_step", report.transient.max_step);
    add_key(out, "temperature");
    append_json_number(out, report.temperature);
    add_key(out, "nominal_temperature");
    append_json_number(out, report.nominal_temperature);
    add_key(out, "script");
    // Without a script the member is null. With one, "reason" is still present and is null when
    // the script was written, so the object has the same three keys in both cases.
    if (report.script) {
        line_object(out)
            .text("path", report.script->path)
            .boolean("written", report.script->written)
            .member("reason", [&] {
                if (report.script->written)
                    out += "null";
                else
                    append_json_string(out, report.script->reason);
            });
    } else {
        out += "null";
    }
}

// Makes the whole text for both public functions. The order of the calls fixes the order of the
// members, and helpers taking out and helpers taking to can be mixed because both append to
// to.text.
void make_json_report(report_out& to, const import_report& report)
{
    std::string& out = to.text;
    // The layout's version first, so that a reader can check it before anything else.
    out += "{\n  \"schema_version\": 1,\n  \"file\": ";
    append_json_string(out, report.file);
    add_key(out, "ok");
    out += report.ok ? "true" : "false";
    add_key(out, "error");
    if (report.ok)
        out += "null";
    else
        append_json_string(out, report.error);

    add_key(out, "windings");
    add_lines(to, report.windings, [&](const winding_result& w) {
        line_object(out).text("name", w.name).boolean("found", w.found);
    });

    add_key(out, "elements");
    add_lines(to, report.elements, [&](const element_view& e) { add_element(out, e); });

    add_key(out, "node_count");
    out += std::to_string(report.node_count);
    add_key(out, "node_ids");
    add_int_array(to, report.node_ids);
    add_key(out, "node_names");
    // The names come from the diagnostics but are written as a member of the report itself, next
    // to node_ids.
    add_string_array(to, report.diagnostics.node_names);
    add_key(out, "tree");
    add_int_array(to, report.tree);
    add_key(out, "loops");
    add_loops(to, report);

    add_key(out, "inductors");
    add_string_array(to, report.inductors);
    add_key(out, "sources");
    add_lines(to, report.sources,
              [&](const source_entry& s) { line_object(out).text("name", s.name).integer("type", s.type); });
    add_key(out, "current_probes");
    add_string_array(to, report.current_probes);
    add_key(out, "voltage_probes");
    add_string_array(to, report.voltage_probes);
    add_key(out, "couplings");
    add_lines(to, report.couplings, [&](const coupling_entry& k) {
        line_object(out)
            .text("name", k.name)
            .text("inductor1", k.inductor1)
            .text("inductor2", k.inductor2)
            .number("factor", k.factor);
    });

    add_settings(out, report);
    add_diagnostics(to, report.diagnostics);
    out += "\n}\n";
}

}  // namespace

std::string json_report(const import_report& report)
{
    // Both entry points pass the same maker, so a change to the layout reaches the single string
    // and the blocks alike.
    return whole_report([&](report_out& to) { make_json_report(to, report); });
}

void write_json_report(const import_report& report, const json_writer& write)
{
    write_report_in_blocks(write, [&](report_out& to) { make_json_report(to, report); });
}
