// The JSON report.
#include "report_json.h"

#include <charconv>
#include <span>

#include "json_text.h"

namespace {

// The decimal digits of value, as std::to_string writes them.
void append_integer(std::string& out, std::int32_t value)
{
    // 16 characters hold the sign and ten digits of the longest value, -2147483648. The text has
    // no terminating zero and must be appended by its end pointer.
    char digits[16];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end.ptr);
}

// Appends one JSON object on a single line from its members.
class line_object {
public:
    explicit line_object(std::string& out) : out_(out) { out_ += '{'; }
    // Writes the closing brace when the object goes out of scope. The uses below are temporaries,
    // so that happens at the end of the statement, after the last chained member.
    ~line_object() { out_ += '}'; }

    line_object& text(const char* key, std::string_view value)
    {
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
        // write takes no arguments and must append one value to the string the object refers to;
        // appending nothing would leave a key without a value.
        this->key(key);
        write();
        return *this;
    }

private:
    // The keys are this file's own names, printable ASCII without a quote or
    // a backslash, which JSON writes as they are.
    void key(const char* name)
    {
        // Puts the separator before the second and later members, so an object without members
        // would come out as {} and no comma trails.
        if (!first_)
            out_ += ", ";
        first_ = false;
        out_ += '"';
        out_ += name;
        out_ += "\": ";
    }

    // A reference to the caller's string, shared with the callbacks, so nested values land between
    // this object's braces in call order.
    std::string& out_;
    bool first_ = true;
};

void add_key(std::string& out, const char* key)
{
    // Ends the previous member with a comma, so some member must already have been written;
    // "schema_version" and "file" at the start of json_report see to that.
    out += ",\n  ";
    append_json_string(out, key);
    out += ": ";
}

// Appends an array on one line; write appends the text of one item.
template <typename Items, typename Write>
void add_inline(std::string& out, const Items& items, Write write)
{
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Items 1 and up are preceded by the separator, so [3, 5, 8] has two commas and an empty
        // list gives [].
        if (i > 0)
            out += ", ";
        write(items[i]);
    }
    out += ']';
}

void add_int_array(std::string& out, const std::vector<std::int32_t>& values)
{
    add_inline(out, values, [&](std::int32_t value) { append_integer(out, value); });
}

void add_string_array(std::string& out, const std::vector<std::string>& values)
{
    add_inline(out, values, [&](const std::string& value) { append_json_string(out, value); });
}

// Appends an array with one item a line for a member at depth (1 for the
// report's own members): the items stand one level deeper, two blanks a level.
// write appends the text of one item.
template <typename Items, typename Write>
void add_lines(std::string& out, const Items& items, Write write, std::size_t depth = 1)
{
    // Returns early so that an empty array is "[]" on the key's line instead of brackets on two
    // lines.
    if (items.empty()) {
        out += "[]";
        return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
        out.append(2 * (depth + 1), ' ');
        write(items[i]);
        // The last item gets a line feed without a comma, since JSON allows no trailing comma.
        out += i + 1 < items.size() ? ",\n" : "\n";
    }
    out.append(2 * depth, ' ');
    out += ']';
}

// The same for a member of the diagnostics object.
template <typename Item, typename Write>
void add_inner_lines(std::string& out, const std::vector<Item>& items, Write write)
{
    // Depth 2 puts the items at 6 blanks and the closing bracket at 4, in line with the keys from
    // add_inner_key.
    add_lines(out, items, write, 2);
}

void add_inner_key(std::string& out, const char* key, bool first)
{
    // A comma before the first member would make the object invalid JSON, so the caller says
    // whether one has been written yet.
    out += first ? "\n    " : ",\n    ";
    append_json_string(out, key);
    out += ": ";
}

void add_diagnostics(std::string& out, const circuit_diagnostics& d)
{
    add_key(out, "diagnostics");
    out += '{';
    bool first = true;
    // The location is optional. When it is absent first stays true, and "reason" then opens the
    // object without a comma.
    if (d.location) {
        add_inner_key(out, "error_location", first);
        first = false;
        line_object(out).integer("line", d.location->line).text("text", d.location->text);
    }
    add_inner_key(out, "reason", first);
    if (d.reason.empty())
        out += "null";
    else
        append_json_string(out, d.reason);
    add_inner_key(out, "culprits", false);
    add_string_array(out, d.culprits.names);
    add_inner_key(out, "warnings", false);
    add_inner_lines(out, d.warnings, [&](const netlist_warning& w) {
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
    add_inner_lines(out, d.source_reasons, [&](const source_reason& r) {
        line_object(out).text("name", r.name).integer("type", r.type).text("reason", r.reason);
    });
    add_inner_key(out, "winding_loops", false);
    add_inner_lines(out, d.winding_loops, [&](const winding_loop& loop) {
        // The outer object is still open while its callbacks run. The inner objects for the
        // windings are temporaries inside the callback, so their braces close before "others" is
        // written.
        line_object(out)
            .integer("loop", loop.loop)
            .member("windings",
                    [&] {
                        add_inline(out, loop.windings, [&](const auto& w) {
                            line_object(out).text("name", w.name).integer("sign", w.sign);
                        });
                    })
            .member("others", [&] {
                out += '[';
                const char* separator = "";
                for (const std::string_view name : loop.others) {
                    out += separator;
                    // Set after the first use, so the first name has no comma before it and an
                    // empty list gives [].
                    separator = ", ";
                    append_json_string(out, name);
                }
                out += ']';
            });
    });
    out += "\n  }";
}

}  // namespace

// Builds the whole report in one string. Readers see the members in the order of the statements
// here, so moving a block changes the layout.
std::string json_report(const import_report& report)
{
    // The layout's version first, so that a reader can check it before anything else.
    std::string out = "{\n  \"schema_version\": 1,\n  \"file\": ";
    append_json_string(out, report.file);
    add_key(out, "ok");
    out += report.ok ? "true" : "false";
    add_key(out, "error");
    if (report.ok)
        out += "null";
    else
        append_json_string(out, report.error);

    add_key(out, "windings");
    add_lines(out, report.windings, [&](const winding_result& w) {
        line_object(out).text("name", w.name).boolean("found", w.found);
    });

    add_key(out, "elements");
    add_lines(out, report.elements, [&](const element_view& e) {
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
    });

    add_key(out, "node_count");
    out += std::to_string(report.node_count);
    add_key(out, "node_ids");
    add_int_array(out, report.node_ids);
    add_key(out, "node_names");
    add_string_array(out, report.diagnostics.node_names);
    add_key(out, "tree");
    add_int_array(out, report.tree);
    add_key(out, "loops");
    // Each row as its [element index, sign] pairs in element order.
    if (report.loops.empty()) {
        // A report without loops gets a plain "[]", in the same form add_lines gives other empty
        // arrays.
        out += "[]";
    } else {
        out += "[\n";
        // A row of a large circuit holds thousands of pairs: they are written
        // into room made for the longest numbers, which is then cut to size.
        constexpr std::size_t k_pair_room = sizeof(", [-2147483648, -2147483648]") - 1;
        for (std::size_t r = 0; r < report.loops.size(); ++r) {
            out += "    [";
            const std::span<const loop_term> terms = report.loops.row(r);
            const std::size_t start = out.size();
            // Makes room for the worst case before writing: the longest pair with its separator is
            // 28 characters, so 2 terms get 56. The writes below rely on this bound and check
            // nothing themselves; a wider number type or a longer separator needs a larger
            // k_pair_room.
            out.resize(start + terms.size() * k_pair_room);
            // Taken after the resize, which may move the buffer. Nothing may append to out until
            // the row is cut to size, or at and end would dangle.
            char* at = out.data() + start;
            char* const end = out.data() + out.size();
            for (std::size_t k = 0; k < terms.size(); ++k) {
                if (k > 0) {
                    *at++ = ',';
                    *at++ = ' ';
                }
                *at++ = '[';
                // to_chars returns the position after the last digit, where the next character
                // goes. Its error code can be ignored because the room covers the longest 32-bit
                // number.
                at = std::to_chars(at, end, terms[k].element).ptr;
                *at++ = ',';
                *at++ = ' ';
                at = std::to_chars(at, end, terms[k].sign).ptr;
                *at++ = ']';
            }
            // Drops the unused room. The pairs [0, 1], [4, -1] fill 15 of their 56 characters, and
            // the other 41 go. For an empty row at has not moved, so the size returns to start and
            // the row reads [].
            out.resize(static_cast<std::size_t>(at - out.data()));
            // Closes the row, with a comma unless it is the last one.
            out += r + 1 < report.loops.size() ? "],\n" : "]\n";
        }
        out += "  ]";
    }

    add_key(out, "inductors");
    add_string_array(out, report.inductors);
    add_key(out, "sources");
    add_lines(out, report.sources,
              [&](const source_entry& s) { line_object(out).text("name", s.name).integer("type", s.type); });
    add_key(out, "current_probes");
    add_string_array(out, report.current_probes);
    add_key(out, "voltage_probes");
    add_string_array(out, report.voltage_probes);
    add_key(out, "couplings");
    add_lines(out, report.couplings, [&](const coupling_entry& k) {
        line_object(out)
            .text("name", k.name)
            .text("inductor1", k.inductor1)
            .text("inductor2", k.inductor2)
            .number("factor", k.factor);
    });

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
    // The member is null when there is no script. Otherwise its three keys are present, with
    // "reason" null for a script that was written.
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
    // Must stay the last member, or be followed by another add_key, because the line after it
    // closes the report's object without a comma.
    add_diagnostics(out, report.diagnostics);
    out += "\n}\n";
    return out;
}
