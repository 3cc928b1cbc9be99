// The JSON report.
#include "report/report_json.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <memory>
#include <span>

#include "report/json_text.h"

namespace {

// The decimal digits of value, as std::to_string writes them.
void append_integer(std::string& out, std::int32_t value)
{
    char digits[16];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end.ptr);
}

// Appends one JSON object on a single line from its members.
class line_object {
public:
    explicit line_object(std::string& out) : out_(out) { out_ += '{'; }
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
        this->key(key);
        write();
        return *this;
    }

private:
    // The keys are this file's own names, printable ASCII without a quote or
    // a backslash, which JSON writes as they are.
    void key(const char* name)
    {
        if (!first_)
            out_ += ", ";
        first_ = false;
        out_ += '"';
        out_ += name;
        out_ += "\": ";
    }

    std::string& out_;
    bool first_ = true;
};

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
    std::string& out = to.text;
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ", ";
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
    if (items.empty()) {
        out += "[]";
        return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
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

void add_inner_key(std::string& out, const char* key, bool first)
{
    out += first ? "\n    " : ",\n    ";
    append_json_string(out, key);
    out += ": ";
}

// The names of a pool as a list of them writes them, each quoted after
// ", ", one after the other: the names of a stretch of numbers are copied at
// once, and each name is quoted once however many loops hold it.
class quoted_pool {
public:
    // The text of the count names from first on in pool.
    std::string_view stretch(const name_pool& pool, std::size_t first, std::size_t count)
    {
        if (&pool != pool_)
            quote(pool);
        return {text_.data() + starts_[first], starts_[first + count] - starts_[first]};
    }

private:
    void quote(const name_pool& pool)
    {
        pool_ = &pool;
        text_.clear();
        starts_.assign(1, 0);
        starts_.reserve(pool.size() + 1);
        for (std::size_t i = 0; i < pool.size(); ++i) {
            text_ += ", ";
            append_json_string(text_, pool.name(i));
            starts_.push_back(text_.size());
        }
    }

    const name_pool* pool_ = nullptr;
    std::string text_;
    std::vector<std::size_t> starts_;  // where each name's text starts, and one past the last
};

void add_diagnostics(report_out& to, const circuit_diagnostics& d)
{
    std::string& out = to.text;
    add_key(out, "diagnostics");
    out += '{';
    bool first = true;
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
    add_string_array(to, d.culprits.names);
    add_inner_key(out, "warnings", false);
    add_inner_lines(to, d.warnings, [&](const netlist_warning& w) {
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
    add_inner_lines(to, d.source_reasons, [&](const source_reason& r) {
        line_object(out).text("name", r.name).integer("type", r.type).text("reason", r.reason);
    });
    add_inner_key(out, "winding_loops", false);
    quoted_pool quoted;
    add_inner_lines(to, d.winding_loops, [&](const winding_loop& loop) {
        // Written piece by piece: a large circuit has thousands of loops.
        out.append(std::string_view("{\"loop\": "));
        append_integer(out, loop.loop);
        out.append(std::string_view(", \"windings\": ["));
        for (std::size_t i = 0; i < loop.windings.size(); ++i) {
            const winding_in_loop& w = loop.windings[i];
            out.append(i == 0 ? std::string_view("{\"name\": ") : std::string_view(", {\"name\": "));
            append_json_string(out, w.name);
            out.append(std::string_view(", \"sign\": "));
            append_integer(out, w.sign);
            out += '}';
        }
        out.append(std::string_view("], \"others\": ["));
        std::size_t skip = 2;  // the first name has no ", " before it
        loop.others.each_stretch([&](std::int32_t first, std::int32_t count) {
            const std::string_view text = quoted.stretch(*loop.others.pool(), static_cast<std::size_t>(first),
                                                         static_cast<std::size_t>(count));
            out.append(text.substr(skip));
            skip = 0;
        });
        out.append(std::string_view("]}"));
    });
    out += "\n  }";
}

// The terms of a loop row as the row writes them, ", [element, sign]", for
// the elements 0 to count - 1 with either sign, one after the other in
// element order: a row of a large circuit passes long stretches of elements
// in order with one sign, each of which is then copied at once.
class loop_term_texts {
public:
    explicit loop_term_texts(std::size_t count) : count_(count)
    {
        starts_.reserve(count + 1);
        starts_.push_back(0);
        for (std::size_t i = 0; i < count; ++i) {
            char digits[24];
            const std::string_view number(digits, std::to_chars(digits, digits + sizeof digits, i).ptr);
            plus_ += ", [";
            plus_ += number;
            plus_ += ", 1]";
            minus_ += ", [";
            minus_ += number;
            minus_ += ", -1]";
            starts_.push_back(plus_.size());
        }
    }

    // Whether term is one of the terms held: a known element with sign 1 or -1.
    bool holds(std::int32_t element, std::int32_t sign) const
    {
        return element >= 0 && static_cast<std::size_t>(element) < count_ && (sign == 1 || sign == -1);
    }
    // The text of the count terms of sign from element first on.
    std::string_view stretch(std::int32_t first, std::int32_t count, std::int32_t sign) const
    {
        const std::size_t begin = static_cast<std::size_t>(first);
        const std::size_t end = begin + static_cast<std::size_t>(count);
        if (sign > 0)
            return std::string_view(plus_).substr(starts_[begin], starts_[end] - starts_[begin]);
        // A term of sign -1 is one byte longer than the one of sign 1: the
        // terms before element i take i bytes more.
        return std::string_view(minus_).substr(starts_[begin] + begin,
                                               starts_[end] + end - starts_[begin] - begin);
    }

private:
    std::size_t count_;
    std::string plus_;
    std::string minus_;
    std::vector<std::size_t> starts_;  // where each element's term starts in plus_, and one past the last
};

// The loop rows: each row as its [element index, sign] pairs in element order.
void add_loops(report_out& to, const import_report& report)
{
    std::string& out = to.text;
    if (report.loops.empty()) {
        out += "[]";
        return;
    }
    out += "[\n";
    // The element numbers of the rows are the record's slots, the last of
    // which is the table's last element; any other term is written as it
    // comes.
    const element_table& elements = report.elements;
    const std::size_t numbers =
        elements.empty() ? 0
                         : static_cast<std::size_t>(std::max(elements[elements.size() - 1].index(), -1) + 1);
    const loop_term_texts texts(numbers);
    std::string other;  // the text of a term not held
    for (std::size_t r = 0; r < report.loops.size(); ++r) {
        out += "    [";
        std::size_t skip = 2;  // no ", " before the first pair
        const auto put = [&](std::string_view text) {
            out.append(text.substr(skip));
            skip = 0;
        };
        const std::span<const loop_term> terms = report.loops.row(r);
        for (std::size_t k = 0; k < terms.size();) {
            const std::int32_t element = terms[k].element;
            const std::int32_t sign = terms[k].sign;
            if (texts.holds(element, sign)) {
                // The terms after it that go on with the next elements and
                // the same sign, as far as the texts go: each is the term
                // before it with the element one more, compared whole.
                const std::size_t most =
                    std::min(terms.size() - k, numbers - static_cast<std::size_t>(element));
                std::size_t count = 1;
                while (count < most && std::bit_cast<std::uint32_t>(terms[k + count]) ==
                                           std::bit_cast<std::uint32_t>(
                                               loop_term(element + static_cast<std::int32_t>(count), sign)))
                    ++count;
                put(texts.stretch(element, static_cast<std::int32_t>(count), sign));
                k += count;
                continue;
            }
            other.assign(", [");
            append_integer(other, element);
            other += ", ";
            append_integer(other, sign);
            other += ']';
            put(other);
            ++k;
        }
        out += r + 1 < report.loops.size() ? "],\n" : "]\n";
        to.spill();
    }
    out += "  ]";
}

// The JSON texts of numbers met before: a circuit's elements mostly share a
// few values, whose shortest text takes a formatting or three each. Kept by
// the value's bits, so that a value reads back as the text first made of it.
class number_texts {
public:
    std::string_view text(double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        entry& e = entries_[(bits ^ bits >> 29 ^ bits >> 47) % k_entries];
        if (!e.used || e.bits != bits) {
            scratch_.clear();
            append_json_number(scratch_, value);
            if (scratch_.size() > sizeof e.text)
                return scratch_;  // longer than any number's text; kept out of the table
            e.used = true;
            e.bits = bits;
            e.size = static_cast<unsigned char>(scratch_.size());
            std::memcpy(e.text, scratch_.data(), scratch_.size());
        }
        return {e.text, e.size};
    }

private:
    static constexpr std::size_t k_entries = 64;
    struct entry {
        std::uint64_t bits = 0;
        bool used = false;
        unsigned char size = 0;
        char text[32] = {};
    };
    entry entries_[k_entries];
    std::string scratch_;
};

// Writes the element table's rows, each straight into room made for it: a
// large circuit has tens of thousands of elements.
class element_rows {
public:
    void add(std::string& out, const element_view& e)
    {
        // Each text as it stands between its quotes: itself when it needs no
        // escape, its escaped form (quotes included) otherwise.
        const std::string_view texts[] = {e.name(),  e.node1_name(), e.node2_name(),
                                          e.model(), e.line(),       e.model_text()};
        std::string_view quoted[std::size(texts)];
        bool plain[std::size(texts)];
        // The texts mostly stand one after the other in the table's store
        // and need no escape: then they are all tested in one pass.
        bool next_to_each_other = true;
        for (std::size_t i = 1; i < std::size(texts); ++i)
            next_to_each_other &= texts[i].data() == texts[i - 1].data() + texts[i - 1].size();
        const bool all_plain =
            next_to_each_other &&
            json_string_is_plain(std::string_view(
                texts[0].data(),
                static_cast<std::size_t>(texts[5].data() + texts[5].size() - texts[0].data())));
        std::size_t size = k_fixed;
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            plain[i] = all_plain || json_string_is_plain(texts[i]);
            if (plain[i]) {
                quoted[i] = texts[i];
                size += 2 + texts[i].size();
            } else {
                escaped_[i].clear();
                append_json_string(escaped_[i], texts[i]);
                quoted[i] = escaped_[i];
                size += escaped_[i].size();
            }
        }
        const std::string_view value = numbers_[0].text(e.value());
        const std::string_view initial_value = numbers_[1].text(e.initial_value());
        size += value.size() + initial_value.size() + 5 * k_integer_room;

        const std::size_t start = out.size();
        out.resize(start + size);
        char* at = out.data() + start;
        const auto put = [&](std::string_view text) {
            std::memcpy(at, text.data(), text.size());
            at += text.size();
        };
        const auto put_text = [&](std::size_t i) {
            if (plain[i])
                *at++ = '"';
            put(quoted[i]);
            if (plain[i])
                *at++ = '"';
        };
        const auto put_integer = [&](std::int32_t number) {
            at = std::to_chars(at, at + k_integer_room, number).ptr;
        };
        put("{\"index\": ");
        put_integer(e.index());
        put(", \"name\": ");
        put_text(0);
        put(", \"kind\": ");
        put_integer(e.kind());
        put(", \"node1\": ");
        put_integer(e.node1());
        put(", \"node2\": ");
        put_integer(e.node2());
        put(", \"node_names\": [");
        put_text(1);
        put(", ");
        put_text(2);
        put("], \"value\": ");
        put(value);
        put(", \"initial_value\": ");
        put(initial_value);
        put(", \"model\": ");
        put_text(3);
        put(e.in_tree() ? std::string_view(", \"in_tree\": true") : std::string_view(", \"in_tree\": false"));
        put(", \"source_type\": ");
        put_integer(e.source_type());
        put(", \"line\": ");
        put_text(4);
        put(", \"model_text\": ");
        put_text(5);
        *at++ = '}';
        out.resize(static_cast<std::size_t>(at - out.data()));
    }

private:
    static constexpr std::size_t k_integer_room = sizeof("-2147483648") - 1;
    // The row's keys, punctuation and the longer of true and false.
    static constexpr std::size_t k_fixed =
        sizeof(
            "{\"index\": , \"name\": , \"kind\": , \"node1\": , \"node2\": , \"node_names\": [, ], "
            "\"value\": "
            ", \"initial_value\": , \"model\": , \"in_tree\": false, \"source_type\": , \"line\": , "
            "\"model_text\": }") -
        1;

    std::string escaped_[6];
    // The values and the initial values, each with texts of its own: the two
    // mostly differ.
    number_texts numbers_[2];
};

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
    element_rows rows;
    add_lines(to, report.elements, [&](const element_view& e) { rows.add(out, e); });

    add_key(out, "node_count");
    out += std::to_string(report.node_count);
    add_key(out, "node_ids");
    add_int_array(to, report.node_ids);
    add_key(out, "node_names");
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
    add_diagnostics(to, report.diagnostics);
    out += "\n}\n";
}

}  // namespace

std::string json_report(const import_report& report)
{
    return whole_report([&](report_out& to) { make_json_report(to, report); });
}

void write_json_report(const import_report& report, const json_writer& write)
{
    write_report_in_blocks(write, [&](report_out& to) { make_json_report(to, report); });
}
