// The netlist reader: three passes over a .spi or .sph file and the finishing
// steps.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "circuit/file_reading.h"
#include "circuit/fixed_text.h"
#include "circuit/text.h"
#include "elements/elements.h"
#include "netlist/element_lines.h"
#include "netlist/line_reader.h"
#include "netlist/netlist_messages.h"
#include "netlist/netlist_reader.h"
#include "netlist/netlist_words.h"
#include "netlist/parameter_store.h"

namespace {

struct file_closer {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using file_handle = std::unique_ptr<std::FILE, file_closer>;

// What taking the next line of a pass gave.
enum class taken { line, end, failed };

// True when text begins with a finite decimal number.
bool begins_with_number(const char* text)
{
    double number = 0;
    return scan_decimal(text, number);
}

// A plain decimal number right after key in text; the target keeps its value
// when the key is absent or no finite number follows it.
void read_option(const char* text, const char* key, double& target)
{
    const char* at = std::strstr(text, key);
    if (at == nullptr)
        return;
    (void)scan_decimal(at + std::strlen(key), target);
}

// Everything one read of one netlist needs; it disappears when read_netlist returns.
class netlist_reader {
public:
    netlist_reader(vrn_circuit& circuit, const char* extension);

    bool open();
    bool count_pass();      // validates and counts element lines, defines parameters
    bool lay_out_tables();  // sizes the element, probe and coupling tables
    bool element_pass();    // builds one element per line and numbers the nodes
    bool statement_pass();  // .MODEL, .PRINT, .TRAN and .OPTIONS
    bool finish();          // switch controls, temperatures, model check

private:
    // Starts a later pass at the first line: the statement lines the counting
    // pass took are handed out again from memory, so the file is read once. In
    // the spi form the title line is discarded (kept as the line before the
    // first one).
    void restart();
    void skip_title();
    // Takes the next statement line into line_ and its substituted copy into
    // working_. The counting pass turns every problem into a message; later
    // passes end at a block error and ignore a failed substitution.
    taken take_line(bool counting);
    // The next statement line into line_: from the file in the counting pass
    // (recording it), from memory in the later ones.
    netlist_line next_line();
    // Hands every statement line of the rest of the file, split into at most
    // max_words words, to handle until the end of the input or an .END line;
    // false as soon as taking a line or handle fails.
    template <typename Handle>
    bool each_line(bool counting, int max_words, Handle&& handle);
    // The same for a pass that looks only at statements: a line whose first
    // word does not begin with "." (no statement, no .END) goes to plain
    // without being split.
    template <typename Handle, typename Plain>
    bool each_line(bool counting, int max_words, Handle&& handle, Plain&& plain);

    bool count_statement(const line_words& words);
    bool define_parameter_line(const line_words& words);
    bool apply_model(const line_words& words);
    bool apply_print(const line_words& words);
    bool add_vprobe(const char* name, const char* argument);
    bool add_iprobe(const char* name, const char* argument);
    bool apply_tran(const line_words& words);

    vrn_circuit& circuit_;
    std::string extension_;
    netlist_read_state state_;
    std::string path_;
    file_handle file_;
    std::int32_t old_node_count_ = 0;
    // The logical line as read and the same line after substitution: in the
    // buffers below, or both right in taken_lines_ when a later pass takes a
    // line that holds no quote.
    char line_buffer_[k_text_size] = {};
    char working_buffer_[k_text_size] = {};
    const char* line_ = line_buffer_;
    const char* working_ = working_buffer_;
    // The working copy of the line before (statement pass): where it is kept,
    // or a copy in previous_ when its own buffer is about to be reused.
    char previous_[k_text_size] = {};
    const char* previous_line_ = previous_;
    bool has_previous_ = false;
    // What the counting pass took from the file: the title line when one was
    // kept, and every statement line as read, each with its terminator. The
    // later passes take exactly these lines in the same order, ending where the
    // counting pass ended (at an .END line or the end of the input).
    bool replaying_ = false;
    bool title_kept_ = false;
    std::string title_;
    std::string taken_lines_;  // each line after two bytes of its length and quote flag
    std::size_t replay_at_ = 0;
    std::size_t line_length_ = 0;  // of line_, as next_line took it
    bool line_quoted_ = true;      // whether line_ holds a quote
    // The names in the probe tables, exactly as stored, so that a probe line's
    // redefinition check needs no search of the tables; filled at the first
    // probe line from what the tables hold then.
    std::unordered_set<std::string> vprobe_names_;
    std::unordered_set<std::string> iprobe_names_;
    bool probe_names_taken_ = false;
    void take_probe_names();
    // Element slots by the key of their model name, made at the first .MODEL line.
    std::unordered_map<std::string, std::vector<std::size_t>> elements_by_model_;
    bool models_indexed_ = false;
};

void netlist_reader::take_probe_names()
{
    if (probe_names_taken_)
        return;
    for (const auto& probe : circuit_.vprobes)
        if (probe)
            vprobe_names_.insert(probe->name);
    for (const auto& probe : circuit_.iprobes)
        if (probe)
            iprobe_names_.insert(probe->name);
    probe_names_taken_ = true;
}

netlist_reader::netlist_reader(vrn_circuit& circuit, const char* extension)
    : circuit_(circuit),
      extension_(cut_text(view_of(extension))),
      state_(circuit, compare_names(extension_.c_str(), "sph") == 0)
{
}

bool netlist_reader::open()
{
    clear_error();
    path_ = circuit_.circuit_dir + circuit_.circuit_base + "." + extension_;
    file_.reset(open_circuit_file(path_.c_str()));
    if (!file_)
        return fail(failure_code::netlist_file_unopened,
                    "Project may be corrupt. Unable to\nopen netlist file\n'%s'.", path_.c_str());
    reset_line_reader();
    // The previous read's node table and matrices go now; its elements, probes
    // and couplings stay until the layout replaces them, so a read that fails in
    // its counting pass leaves them as they were. The node count goes with its
    // table (the layout still records it as the previous count), and the loop
    // matrix and tree flags go with the incidence matrix they were built from.
    if (!circuit_.incidence.empty() && circuit_.debug_log != nullptr)
        std::fprintf(circuit_.debug_log, "delete Aa with nodes: %d\n", static_cast<int>(circuit_.node_count));
    old_node_count_ = state_.layout.discard_derived();
    return true;
}

void netlist_reader::skip_title()
{
    if (state_.sph_form)
        return;
    if (replaying_) {
        if (title_kept_) {
            copy_field(previous_, title_);
            previous_line_ = previous_;
            has_previous_ = true;
        }
        return;
    }
    // Whatever the title read gives is discarded, a block error included: the
    // pass goes on from where the line reader stopped.
    const netlist_line result = next_netlist_line(file_.get(), line_buffer_);
    line_ = line_buffer_;
    if (result != netlist_line::statement && result != netlist_line::too_long)
        return;
    // The title is kept, unsubstituted, as the line before the first statement.
    copy_field(previous_, line_);
    previous_line_ = previous_;
    has_previous_ = true;
    title_.assign(line_);
    title_kept_ = true;
}

void netlist_reader::restart()
{
    // Every line is in memory now; the room it grew into beyond them goes
    // before the elements are made.
    file_.reset();
    if (!replaying_)
        taken_lines_.shrink_to_fit();
    replaying_ = true;
    replay_at_ = 0;
    has_previous_ = false;
    skip_title();
}

netlist_line netlist_reader::next_line()
{
    if (replaying_) {
        if (replay_at_ >= taken_lines_.size())
            return netlist_line::end_of_input;
        // Two bytes before each line: its length, and whether it holds a quote.
        const auto* header = reinterpret_cast<const unsigned char*>(taken_lines_.data() + replay_at_);
        const std::size_t word = static_cast<std::size_t>(header[0]) | static_cast<std::size_t>(header[1])
                                                                           << 8;
        line_length_ = word & 0x7FFF;
        line_quoted_ = (word & 0x8000) != 0;
        line_ = taken_lines_.data() + replay_at_ + 2;
        replay_at_ += line_length_ + 3;
        return netlist_line::statement;
    }
    const netlist_line result = next_netlist_line(file_.get(), line_buffer_);
    line_ = line_buffer_;
    if (result == netlist_line::statement) {
        line_length_ = std::strlen(line_);
        line_quoted_ = std::memchr(line_, '\'', line_length_) != nullptr;
        const std::size_t word = line_length_ | (line_quoted_ ? 0x8000 : 0);
        const char header[2] = {static_cast<char>(word & 0xFF), static_cast<char>(word >> 8)};
        taken_lines_.append(header, 2);
        taken_lines_.append(line_, line_length_ + 1);
    }
    return result;
}

taken netlist_reader::take_line(bool counting)
{
    const netlist_line result = next_line();
    // A read that failed (this one, the title's or the line read ahead) ends the
    // import: the data after it never arrived.
    if (!replaying_ && read_failed(file_.get())) {
        fail(failure_code::circuit_file_unreadable, "%s", k_circuit_read_error_message);
        return taken::failed;
    }
    switch (result) {
        case netlist_line::end_of_input:
            return taken::end;
        case netlist_line::subcircuit_error:
            if (counting) {
                fail(failure_code::subcircuit_block_broken, "Invalid .SUBCKT format in netlist file.");
                return taken::failed;
            }
            return taken::end;
        case netlist_line::too_long:
            fail_invalid_data(line_);
            return taken::failed;
        case netlist_line::statement:
            break;
    }
    // A line without a quote holds no expression: substitution leaves it as it
    // is, so a later pass reads it where it is kept.
    if (!line_quoted_ && replaying_) {
        working_ = line_;
        return taken::line;
    }
    std::memcpy(working_buffer_, line_, line_length_ + 1);
    working_ = working_buffer_;
    if (!line_quoted_)
        return taken::line;
    bool too_long = false;
    if (!substitute_expressions(circuit_, working_buffer_, &too_long)) {
        if (!counting)
            return taken::line;
        fail(failure_code::expression_invalid, "Invalid expression format in line: %s", line_);
        return taken::failed;
    }
    if (too_long) {
        fail_invalid_data(line_);
        return taken::failed;
    }
    return taken::line;
}

template <typename Handle>
bool netlist_reader::each_line(bool counting, int max_words, Handle&& handle)
{
    return each_line(counting, max_words, handle, nullptr);
}

template <typename Handle, typename Plain>
bool netlist_reader::each_line(bool counting, int max_words, Handle&& handle, Plain&& plain)
{
    for (;;) {
        const taken t = take_line(counting);
        if (t == taken::failed)
            return false;
        if (t == taken::end)
            return true;
        if constexpr (!std::is_null_pointer_v<std::remove_cvref_t<Plain>>) {
            const char* first = token_at(working_, 0);
            if (first != nullptr && first[0] != '.') {
                plain();
                continue;
            }
        }
        const line_words words = split_words(working_, max_words);
        if (words.at(1, 0) == '.' && compare_names(words.c_str(1), ".END") == 0)
            return true;
        if (!handle(words))
            return false;
    }
}

// ---- Counting pass ----

bool netlist_reader::count_pass()
{
    skip_title();
    return each_line(true, 6, [this](const line_words& words) {
        if (words.at(1, 0) == '.')
            return count_statement(words);
        return count_element_line(state_, words, line_);
    });
}

bool netlist_reader::count_statement(const line_words& words)
{
    const char* keyword = words.c_str(1);
    if (compare_names(keyword, ".PARAM") == 0 || compare_names(keyword, ".EXPRESSION") == 0)
        return define_parameter_line(words);
    if (compare_names(keyword, ".PRINT") == 0 && words.count >= 5) {
        // These counts only size the probe tables.
        const char kind = words.at(5, 0);
        if (kind == 'V' || kind == 'v')
            ++state_.counts.vprobes;
        else if (kind == 'I' || kind == 'i')
            ++state_.counts.iprobes;
    }
    return true;
}

// One definition per line: the keyword, the name, "=" and the value; text after
// the value is ignored. A .PARAM value must begin with a number.
bool netlist_reader::define_parameter_line(const line_words& words)
{
    // The counting pass always has its working copy in working_buffer_.
    const bool malformed_equals = replace_first(working_buffer_, '=', ' ') == nullptr;
    const line_words definition = split_words(working_buffer_, 3);
    const bool is_param = compare_names(words.c_str(1), ".PARAM") == 0;
    if (malformed_equals || definition.count < 3 || (is_param && !begins_with_number(definition.c_str(3))))
        return fail(failure_code::parameter_line_invalid, "Invalid %s format in line: %s", words.c_str(1),
                    line_);
    define_parameter(circuit_, definition.c_str(2), definition.c_str(3));
    return true;
}

// ---- Layout ----

bool netlist_reader::lay_out_tables()
{
    const element_counts& counts = state_.counts;
    circuit_.previous_node_count = old_node_count_;
    circuit_.winding_element_count = static_cast<std::int32_t>(counts.windings);
    // The previous read's elements go first; a file without elements stops here
    // and keeps the previous probes and couplings.
    const std::int64_t n = state_.lay_out_blocks();
    if (n == 0)
        return fail(failure_code::netlist_without_elements,
                    "Error in file netlist file.\nNo elements in the circuit.");
    if (n > std::numeric_limits<std::int32_t>::max())
        return fail(failure_code::out_of_memory, "Out of memory.");
    state_.layout.make_slots();
    circuit_.vprobes.reset(static_cast<std::size_t>(counts.vprobes));
    circuit_.iprobes.reset(static_cast<std::size_t>(counts.iprobes));
    circuit_.couplings.reset(static_cast<std::size_t>(counts.couplings));
    for (std::uint8_t& found : circuit_.winding_found)
        found = 0;
    circuit_.vccs_count = static_cast<std::int32_t>(counts.vccs);
    state_.lay_out_windings();
    return true;
}

// ---- Element pass ----

bool netlist_reader::element_pass()
{
    restart();
    const bool read = each_line(false, 6, [this](const line_words& words) {
        return words.at(1, 0) == '.' || build_element_line(state_, words, working_, line_);
    });
    if (!read)
        return false;
    if (!state_.ground_found)
        return fail(failure_code::ground_missing, "No ground is found. Make sure the ground name is '0'.");
    return true;
}

// ---- Statement pass ----

bool netlist_reader::statement_pass()
{
    restart();
    const auto keep_as_previous = [this] {
        if (working_ == working_buffer_) {
            std::memcpy(previous_, working_buffer_, std::strlen(working_buffer_) + 1);
            previous_line_ = previous_;
        } else {
            previous_line_ = working_;  // a replayed line, which stays where it is
        }
        has_previous_ = true;
    };
    const auto statement = [&](const line_words& words) {
        const char* keyword = words.c_str(1);
        bool ok = true;
        if (compare_names(keyword, ".MODEL") == 0)
            ok = apply_model(words);
        else if (compare_names(keyword, ".PRINT") == 0)
            ok = apply_print(words);
        else if (compare_names(keyword, ".TRAN") == 0)
            ok = apply_tran(words);
        else if (compare_names(keyword, ".OPTIONS") == 0) {
            read_option(working_, "TEMP=", circuit_.temperature);
            read_option(working_, "TNOM=", circuit_.nominal_temperature);
        }
        if (!ok)
            return false;
        keep_as_previous();
        return true;
    };
    return each_line(false, 5, statement, keep_as_previous);
}

// Attaches the model text (the line from word 3 on) to every element naming
// the model in word 2; an element that already took a model may not take another.
bool netlist_reader::apply_model(const line_words& words)
{
    const char* text = token_at(working_, 2);
    if (words.count < 3 || text == nullptr)
        return fail_invalid_data(working_);
    // The elements of each model name (by its key, so ignoring case), in
    // element order; names do not change during the statement pass.
    if (!models_indexed_) {
        for (std::size_t i = 0; i < circuit_.elements.size(); ++i)
            if (circuit_.elements[i])
                elements_by_model_[name_key(circuit_.elements[i]->model_name.c_str())].push_back(i);
        models_indexed_ = true;
    }
    const auto named = elements_by_model_.find(name_key(words.c_str(2)));
    if (named == elements_by_model_.end())
        return true;
    for (const std::size_t i : named->second) {
        auto& element = circuit_.elements[i];
        if (element->model_resolved)
            return fail_device_name(element->model_name.c_str(), failure_code::device_name_redefined,
                                    working_);
        // A refused text leaves the element unresolved; the model check names it.
        (void)element->parse_model(text);
    }
    return true;
}

// ".PRINT TRAN PROBE NAME(...) V(argument)" or "... I(argument)".
bool netlist_reader::apply_print(const line_words& words)
{
    if (compare_names(words.c_str(2), "TRAN") != 0)
        return fail_invalid_data(working_);
    if (compare_names(words.c_str(3), "PROBE") != 0)
        return true;
    if (words.count < 5)
        return fail_invalid_data(working_);
    char name[k_text_size] = {};
    // The probe's name is the part before its "("; what the parentheses hold is dropped.
    char dropped[k_text_size] = {};
    if (!split_at(words.c_str(4), name, dropped, '('))
        return fail_invalid_data(working_);
    char kind[k_text_size] = {};
    char argument[k_text_size] = {};
    if (!split_at(words.c_str(5), kind, argument, '('))
        return fail_invalid_data(working_);
    if (compare_names(kind, "V") == 0)
        return add_vprobe(name, argument);
    if (compare_names(kind, "I") == 0)
        return add_iprobe(name, argument);
    return fail_invalid_data(working_);
}

// spi: the argument is a node number, read against the ground. sph: the argument
// names the line just before, whose two nodes the probe reads across.
bool netlist_reader::add_vprobe(const char* name, const char* argument)
{
    take_probe_names();
    if (vprobe_names_.count(name) != 0)
        return fail_device_name(name, failure_code::device_name_redefined, working_);
    std::unique_ptr<vrn_vprobe> probe;
    if (!state_.sph_form) {
        std::int32_t node = 0;
        if (!leading_int32(argument, node))
            return fail_invalid_data(working_);
        probe = std::make_unique<vrn_vprobe>(name, node, 0);
    } else {
        const line_words before = split_words(has_previous_ ? previous_line_ : "", 3);
        if (before.count < 3 || before[1] != argument)
            return fail_device_name(argument, failure_code::device_name_undefined, working_);
        const std::int32_t a = state_.nodes->node_index(before[2]);
        const std::int32_t b = state_.nodes->node_index(before[3]);
        probe = std::make_unique<vrn_vprobe>(name, a, b);
    }
    probe->circuit = &circuit_;
    const std::string stored = probe->name;
    if (!circuit_.vprobes.append(std::move(probe)))
        return fail_changed_file(working_);
    vprobe_names_.insert(stored);
    return true;
}

bool netlist_reader::add_iprobe(const char* name, const char* argument)
{
    take_probe_names();
    if (iprobe_names_.count(name) != 0)
        return fail_device_name(name, failure_code::device_name_redefined, working_);
    // The element pass recorded every element's name as stored, and no name
    // changes before the finishing steps: the same answer as find_element.
    if (!state_.built_names.contains(argument))
        return fail_device_name(argument, failure_code::device_name_undefined, working_);
    auto probe = std::make_unique<vrn_iprobe>(name, argument);
    probe->circuit = &circuit_;
    const std::string stored = probe->name;
    if (!circuit_.iprobes.append(std::move(probe)))
        return fail_changed_file(working_);
    iprobe_names_.insert(stored);
    return true;
}

// ".TRAN step stop [start [max_step]]"; a missing value reads as 0.
bool netlist_reader::apply_tran(const line_words& words)
{
    if (words.count < 3)
        return fail_invalid_data(working_);
    circuit_.tran_step = parse_value(words.c_str(2));
    circuit_.tran_stop = parse_value(words.c_str(3));
    circuit_.tran_start = parse_value(words.c_str(4));
    circuit_.tran_max_step = parse_value(words.c_str(5));
    return true;
}

// ---- Finishing steps ----

bool netlist_reader::finish()
{
    file_.reset();
    if (state_.sph_form) {
        if (!resolve_switch_controls(circuit_))
            return false;
        // Control-source messages quote the switch's full line, not the reduced form.
        const bool reduced = circuit_.reduced_line_form;
        circuit_.reduced_line_form = false;
        const bool controls_found = check_control_sources(circuit_);
        circuit_.reduced_line_form = reduced;
        if (!controls_found)
            return false;
    }
    g_temperature = circuit_.temperature;
    g_nominal_temperature = circuit_.nominal_temperature;
    circuit_.host_source_types = false;
    return state_.named_models == 0 || circuit_.check_models();
}

}  // namespace

bool read_netlist(vrn_circuit& circuit, const char* extension)
{
    netlist_reader reader(circuit, extension);
    if (!reader.open() || !reader.count_pass() || !reader.lay_out_tables())
        return false;
    return reader.element_pass() && reader.statement_pass() && reader.finish();
}
