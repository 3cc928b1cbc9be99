// The schematic circuit file reader: a counting pass over the whole file, then
// the task, terminal and device blocks placed in the record's block order, the
// model blocks, the wires, the grid step and the editor script.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/element_layout.h"
#include "circuit/error_text.h"
#include "circuit/file_reading.h"
#include "circuit/fixed_text.h"
#include "circuit/text.h"
#include "elements/elements.h"
#include "schematic/device_entry.h"
#include "schematic/geometry.h"
#include "schematic/schematic_reader.h"
#include "schematic/schematic_scan.h"
#include "script/script_writer.h"

namespace {

struct file_closer {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using file_handle = std::unique_ptr<std::FILE, file_closer>;

// The block a device of this type goes to; block_count for the devices that
// are no elements. An inductor goes to the winding block only when it matches
// a winding descriptor, which the caller decides.
element_block block_of(device_type type) noexcept
{
    switch (type) {
        case device_type::isource:
            return block_current_sources;
        case device_type::vccs:
            return block_vccs;
        case device_type::inductor:
            return block_inductors;
        case device_type::diode:
            return block_diodes;
        case device_type::vswitch:
        case device_type::iswitch:
            return block_switches;
        case device_type::resistor:
            return block_resistors;
        case device_type::capacitor:
            return block_capacitors;
        case device_type::vsource:
        case device_type::iprobe:
            return block_voltage_sources;
        default:
            return block_count;
    }
}

// Counts of the counting pass.
struct device_counts {
    std::int64_t blocks[block_count] = {};
    std::int64_t terminals = 0;
    std::int64_t windings_found = 0;
    std::int64_t vprobes = 0;
    std::int64_t iprobes = 0;
    std::int64_t couplings = 0;
    std::int64_t grounds = 0;
};

class schematic_reader {
public:
    explicit schematic_reader(vrn_circuit& circuit);

    bool open();
    void discard_derived();
    void count_pass();
    bool lay_out();
    void read_tasks();
    void read_terminals();
    void read_devices();
    void check_placement();
    void read_models();
    // Reads the wire list and closes the file; false when a read failed.
    bool finish_geometry();
    // False, with the read-error message in place of any other, when a read of
    // the file failed since it was opened or last rewound: the data after the
    // failure never arrived, so nothing read so far can be trusted as complete.
    bool intact();

private:
    bool next_line() { return read_line(file_.get(), line_) != nullptr; }
    // Reads lines up to the one whose keyword is keyword; false at the end of file.
    bool skip_to(const char* keyword);
    // The first unclaimed winding descriptor whose name is name, or -1. Two
    // inductors with one winding's name: the first takes the winding, the
    // second is an ordinary inductor (or takes a second descriptor of that name).
    int winding_slot(const std::string& name, const std::vector<std::uint8_t>& claimed) const;
    // The node of the first terminal row with this id; -1 when no row has it.
    std::int32_t terminal_node(std::int32_t id) const;

    // Stores the entry just read: refuses a device whose two terminals share a
    // node, then stores it as an element or as a probe, coupling or ground.
    void place_device();
    // The element of the entry just read on nodes node1 and node2; null for the
    // entries that are no elements.
    std::unique_ptr<vrn_element> make_element(std::int32_t node1, std::int32_t node2);
    // Stores the probe, coupling or ground of the entry just read; true when
    // the entry is nothing else (a current probe also makes an element).
    bool store_non_element(std::int32_t node1);
    // A winding inductor goes to the slot of its host winding, every other
    // element to the next slot of its block.
    void place_element(std::unique_ptr<vrn_element> element);
    // Stores element at the next index of its block; false, element dropped,
    // when the block is full (the file's blocks lie out of order).
    bool place(element_block block, std::unique_ptr<vrn_element> element);
    // Stores item at the next of the slots the counting pass sized; a full table
    // marks the blocks out of order and drops item.
    template <typename T>
    void append(fixed_table<T>& table, std::type_identity_t<T> item);
    void apply_source_text(vrn_source& source);
    void check_control_nodes(std::int32_t control1, std::int32_t control2);
    bool fail_invalid_format();

    vrn_circuit& circuit_;
    std::string path_;
    file_handle file_;
    char line_[k_text_size] = {};
    std::size_t winding_descriptors_ = 0;  // the host windings with a descriptor
    // The descriptors of each winding name (the first word of the descriptor,
    // by its key, so ignoring case), in descriptor order, so that an inductor
    // costs the descriptors of its name only.
    std::unordered_map<std::string, std::vector<std::size_t>> winding_slots_;
    device_counts counts_;
    element_layout layout_;
    device_entry entry_;
    std::string model_text_;  // the model block being read
    bool out_of_order_ = false;
};

schematic_reader::schematic_reader(vrn_circuit& circuit) : circuit_(circuit), layout_(circuit)
{
    const std::size_t n =
        std::min(circuit.winding_descriptors.size(),
                 static_cast<std::size_t>(circuit.winding_count < 0 ? 0 : circuit.winding_count));
    for (std::size_t i = 0; i < n; ++i) {
        std::string name;
        const char* p = circuit.winding_descriptors[i].c_str();
        (void)scan_word(p, name);
        winding_slots_[name_key(name.c_str())].push_back(i);
    }
    winding_descriptors_ = n;
}

bool schematic_reader::open()
{
    clear_error();
    path_ = circuit_.circuit_dir + circuit_.circuit_base + ".ckt";
    file_.reset(open_circuit_file(path_.c_str()));
    if (!file_)
        return fail(failure_code::schematic_file_unopened,
                    "Project may be corrupt. Unable to\nopen Schematic Capture circuit file\n'%s'.",
                    path_.c_str());
    return true;
}

void schematic_reader::discard_derived()
{
    circuit_.previous_node_count = layout_.discard_derived();
}

bool schematic_reader::skip_to(const char* keyword)
{
    while (next_line())
        if (word_is(line_, 0, keyword))
            return true;
    return false;
}

int schematic_reader::winding_slot(const std::string& name, const std::vector<std::uint8_t>& claimed) const
{
    if (winding_slots_.empty())
        return -1;
    const auto named = winding_slots_.find(name_key(name.c_str()));
    if (named == winding_slots_.end())
        return -1;
    for (const std::size_t i : named->second)
        if (!claimed[i])
            return static_cast<int>(i);
    return -1;
}

std::int32_t schematic_reader::terminal_node(std::int32_t id) const
{
    const std::int32_t row = circuit_.terms.find_row(id);
    return row < 0 ? -1 : circuit_.terms.nodes[static_cast<std::size_t>(row)];
}

// ---- Counting pass ----

void schematic_reader::count_pass()
{
    std::vector<std::uint8_t> claimed(winding_descriptors_, 0);
    device_entry entry;
    while (next_line() && !word_is(line_, 0, "E_DATA")) {
        if (word_is(line_, 0, "B_TERM")) {
            // The node number starts past the word "Node" and one separator.
            const char* node = std::strstr(line_, "Node");
            if (node == nullptr || node[4] == '\0')
                continue;
            const char* p = node + 5;
            std::int32_t number = 0;
            if (!scan_int(p, number))
                continue;
            ++counts_.terminals;
            (void)circuit_.add_nodes(number, 0);
            continue;
        }
        if (!read_device_line(line_, entry))
            continue;
        if (entry.type == device_type::inductor) {
            const int slot = winding_slot(entry.name, claimed);
            if (slot >= 0) {
                claimed[static_cast<std::size_t>(slot)] = 1;
                ++counts_.windings_found;
                continue;
            }
        }
        switch (entry.type) {
            case device_type::iprobe:
                ++counts_.iprobes;
                break;
            case device_type::vprobe:
                ++counts_.vprobes;
                break;
            case device_type::mutual:
                ++counts_.couplings;
                break;
            case device_type::ground:
                ++counts_.grounds;
                break;
            case device_type::label:
                break;
            case device_type::unsupported:
                fail_first(
                    failure_code::schematic_device_unsupported,
                    "Error in file '%s'.\nElement '%s' is not supported\nfor external connection circuits.",
                    path_.c_str(), entry.name.c_str());
                break;
            default:
                break;
        }
        const element_block block = block_of(entry.type);
        if (block != block_count)
            ++counts_.blocks[block];
    }
}

// ---- Layout ----

bool schematic_reader::lay_out()
{
    circuit_.winding_element_count = static_cast<std::int32_t>(counts_.windings_found);
    counts_.blocks[block_windings] = circuit_.winding_count < 0 ? 0 : circuit_.winding_count;
    const std::int64_t total = layout_.lay_out(counts_.blocks);
    if (total == 0)
        return fail(failure_code::schematic_without_elements,
                    "Error in file '%s'.\nNo elements in the circuit", path_.c_str());
    if (total > std::numeric_limits<std::int32_t>::max())
        return fail(failure_code::out_of_memory, "Out of memory.");
    layout_.make_slots();

    circuit_.vprobes.reset(static_cast<std::size_t>(counts_.vprobes));
    circuit_.iprobes.reset(static_cast<std::size_t>(counts_.iprobes));
    circuit_.couplings.reset(static_cast<std::size_t>(counts_.couplings));
    circuit_.winding_found.assign(static_cast<std::size_t>(counts_.blocks[block_windings]), 0);
    circuit_.vccs_count = static_cast<std::int32_t>(counts_.blocks[block_vccs]);
    circuit_.ground_terms.reset(static_cast<std::size_t>(counts_.grounds));

    // Fresh rows: a column that no terminal line gives is id -1 and node -1
    // (no node), at position 0, 0, whatever an earlier import left.
    circuit_.terms.clear_terms();
    circuit_.terms.resize_terms(static_cast<std::int32_t>(
        std::min<std::int64_t>(counts_.terminals, std::numeric_limits<std::int32_t>::max())));
    circuit_.terms.set_all_ids(-1);
    std::fill(circuit_.terms.nodes.begin(), circuit_.terms.nodes.end(), -1);
    return true;
}

// ---- Task and terminal blocks ----

void schematic_reader::read_tasks()
{
    std::rewind(file_.get());
    if (!skip_to("B_TASKS"))
        return;
    struct task_key {
        const char* key;
        double vrn_circuit::*field;
    };
    static constexpr task_key keys[] = {
        {"Tstep", &vrn_circuit::tran_step},   {"Tstop", &vrn_circuit::tran_stop},
        {"Tstart", &vrn_circuit::tran_start}, {"Tmax", &vrn_circuit::tran_max_step},
        {"TEMP", &vrn_circuit::temperature},  {"TNOM", &vrn_circuit::nominal_temperature},
    };
    while (next_line() && !word_is(line_, 0, "E_TASKS")) {
        const char* p = line_;
        std::string key;
        double number = 0;
        if (!scan_word(p, key) || !scan_number(p, number))
            continue;
        for (const task_key& known : keys)
            if (key == known.key)
                circuit_.*known.field = number;
    }
}

void schematic_reader::read_terminals()
{
    std::int32_t row = 0;
    while (next_line() && !word_is(line_, 0, "E_TERMS")) {
        if (word_is(line_, 0, "B_TERM") && row < circuit_.terms.count) {
            (void)store_terminal_line(circuit_, line_, row);
            ++row;
        }
    }
    // Rows that no terminal line filled (terminal lines counted outside the
    // terminal block) leave the table, so that no lookup can find them.
    circuit_.terms.keep_terms(row);
}

// ---- Device block ----

bool schematic_reader::place(element_block block, std::unique_ptr<vrn_element> element)
{
    if (layout_.place(block, std::move(element)) != nullptr)
        return true;
    out_of_order_ = true;
    return false;
}

template <typename T>
void schematic_reader::append(fixed_table<T>& table, std::type_identity_t<T> item)
{
    if (!table.append(std::move(item)))
        out_of_order_ = true;
}

bool schematic_reader::fail_invalid_format()
{
    return fail_first(failure_code::schematic_line_invalid,
                      "Error in file '%s'.\nInvalid format for '%s' in line\n'%s'.", path_.c_str(),
                      entry_.name.c_str(), entry_.line.c_str());
}

void schematic_reader::apply_source_text(vrn_source& source)
{
    // A refused text leaves the source's own message, which replaces any other.
    if (!entry_.model_text.empty() && !source.parse_model(entry_.model_text.c_str()))
        fail_invalid_format();
}

void schematic_reader::check_control_nodes(std::int32_t control1, std::int32_t control2)
{
    if (control1 < 0 || control2 < 0)
        fail_invalid_format();
}

std::unique_ptr<vrn_element> schematic_reader::make_element(std::int32_t node1, std::int32_t node2)
{
    const device_entry& e = entry_;
    const char* name = e.name.c_str();
    const char* model = e.model_text.c_str();
    switch (e.type) {
        case device_type::resistor:
            return std::make_unique<vrn_resistor>(name, node1, node2, e.value, model, 0);
        case device_type::inductor:
            return std::make_unique<vrn_inductor>(name, node1, node2, e.value, model, e.second_value);
        case device_type::capacitor:
            return std::make_unique<vrn_capacitor>(name, node1, node2, e.value, model, e.second_value);
        case device_type::diode:
            return std::make_unique<vrn_diode>(name, node1, node2, e.value, model, e.second_value);
        case device_type::vsource:
        case device_type::isource: {
            auto source = std::make_unique<vrn_source>(name, node1, node2, e.value);
            apply_source_text(*source);
            return source;
        }
        case device_type::vswitch: {
            const std::int32_t control1 = terminal_node(e.control1);
            const std::int32_t control2 = terminal_node(e.control2);
            check_control_nodes(control1, control2);
            return std::make_unique<vrn_vswitch>(name, node1, node2, control1, control2, model,
                                                 e.second_value);
        }
        case device_type::iswitch:
            return std::make_unique<vrn_iswitch>(name, node1, node2, e.control_source.c_str(), model,
                                                 e.second_value);
        case device_type::vccs: {
            const std::int32_t control1 = terminal_node(e.control1);
            const std::int32_t control2 = terminal_node(e.control2);
            check_control_nodes(control1, control2);
            return std::make_unique<vrn_vccs>(name, node1, node2, control1, control2, e.value);
        }
        case device_type::iprobe:
            // The probe reads the current of a zero-volt source in the line.
            return std::make_unique<vrn_source>(source_name_for(e.name).c_str(), node1, node2, 0);
        default:
            return nullptr;
    }
}

bool schematic_reader::store_non_element(std::int32_t node1)
{
    const device_entry& e = entry_;
    const char* name = e.name.c_str();
    switch (e.type) {
        case device_type::iprobe: {
            // A current probe is stored as well as its source, so it says false.
            auto probe = std::make_unique<vrn_iprobe>(name, source_name_for(e.name).c_str());
            probe->terminal1 = e.terminal1;
            probe->terminal2 = e.terminal2;
            append(circuit_.iprobes, std::move(probe));
            return false;
        }
        case device_type::vprobe: {
            auto probe = std::make_unique<vrn_vprobe>(name, node1, 0);
            probe->terminal1 = e.terminal1;
            probe->terminal2 = e.terminal2;
            append(circuit_.vprobes, std::move(probe));
            return true;
        }
        case device_type::mutual:
            append(circuit_.couplings,
                   std::make_unique<vrn_coupling>(name, e.inductor1.c_str(), e.inductor2.c_str(), e.value));
            return true;
        case device_type::ground:
            append(circuit_.ground_terms, terminal_pair{e.terminal1, e.terminal2});
            return true;
        default:
            return false;
    }
}

void schematic_reader::place_element(std::unique_ptr<vrn_element> element)
{
    if (entry_.type == device_type::inductor) {
        const int slot = winding_slot(entry_.name, circuit_.winding_found);
        if (slot >= 0) {
            circuit_.winding_found[static_cast<std::size_t>(slot)] = 1;
            circuit_.elements[static_cast<std::size_t>(slot)] = std::move(element);
            return;
        }
    }
    (void)place(block_of(entry_.type), std::move(element));
}

void schematic_reader::place_device()
{
    // Every entry with two terminals on one node is refused, whatever its type;
    // labels and unsupported devices are then dropped.
    const device_entry& e = entry_;
    const std::int32_t node1 = terminal_node(e.terminal1);
    const std::int32_t node2 = terminal_node(e.terminal2);
    if (node1 == node2 && e.terminal_count == 2)
        fail_first(failure_code::single_element_loop,
                   "The circuit containing a loop with only one element (%s)\nis not allowed.",
                   e.name.c_str());
    if (e.type == device_type::label || e.type == device_type::unsupported)
        return;
    if (store_non_element(node1))
        return;
    std::unique_ptr<vrn_element> element = make_element(node1, node2);
    if (!element)
        return;
    element->terminal1 = e.terminal1;
    element->terminal2 = e.terminal2;
    place_element(std::move(element));
}

void schematic_reader::read_devices()
{
    while (next_line() && !word_is(line_, 0, "E_DEVCS")) {
        if (!read_device_line(line_, entry_))
            continue;
        read_device_body(file_.get(), entry_);
        place_device();
    }
}

// ---- Checks after the device block ----

void schematic_reader::check_placement()
{
    // Every slot must hold an element, except the winding slots whose inductor
    // is missing, which the winding message reports. A slot stays empty (or a
    // block overflows) only when the counting pass saw other entries than the
    // reading passes did: blocks out of order, devices outside their block, or
    // an entry whose body runs into the next one.
    std::int64_t windings_placed = 0;
    for (std::uint8_t found : circuit_.winding_found)
        windings_placed += found;
    bool complete = !out_of_order_ && windings_placed == counts_.windings_found;
    for (std::size_t i = 0; complete && i < circuit_.elements.size(); ++i) {
        const bool winding_slot = i < circuit_.winding_found.size();
        if (!circuit_.elements[i] && !(winding_slot && circuit_.winding_found[i] == 0))
            complete = false;
    }
    if (!complete)
        fail_first(failure_code::schematic_blocks_incomplete,
                   "Error in file '%s'.\nThe blocks of the circuit file are incomplete\nor out of order.",
                   path_.c_str());

    if (circuit_.winding_element_count < circuit_.winding_count)
        fail_first(failure_code::external_windings_missing,
                   "The circuit does not contain all\nexternal connection windings.");

    if (g_error_text[0] != '\0')
        return;
    for (const auto& element : circuit_.elements) {
        if (element && (element->node1 < 0 || element->node2 < 0)) {
            fail(failure_code::nodes_unnumbered,
                 "The circuit nodes must be numbered in the circuit editor.\nYou must choose 'Number Nodes' "
                 "from "
                 "the 'Solve' menu and\nthen save the circuit.");
            return;
        }
    }
}

// ---- Model block ----

void schematic_reader::read_models()
{
    // One text serves the device entries and the model blocks: a "B_MODEL" line
    // without a model name keeps what the text holds, the last entry's model
    // name or waveform included.
    model_text_ = entry_.model_text;
    std::rewind(file_.get());
    if (!skip_to("B_MODELS"))
        return;
    std::string model_name;
    // The elements of each model name (by its key, so ignoring case), in
    // element order, so that a model block costs its own elements only.
    std::unordered_map<std::string, std::vector<std::size_t>> by_model;
    for (std::size_t i = 0; i < circuit_.elements.size(); ++i)
        if (circuit_.elements[i])
            by_model[name_key(circuit_.elements[i]->model_name.c_str())].push_back(i);
    while (next_line() && !word_is(line_, 0, "E_MODELS")) {
        if (word_is(line_, 0, "B_MODEL")) {
            // The kind word is not used: each element's class reads the text.
            const char* p = token_at(line_, 1);
            std::string kind;
            std::string name;
            if (p != nullptr && scan_word(p, kind) && scan_word(p, name)) {
                model_text_.clear();
                model_name = std::move(name);
            } else {
                model_name.clear();
            }
            continue;
        }
        if (word_is(line_, 0, "E_MODEL")) {
            if (const auto named = by_model.find(name_key(model_name.c_str())); named != by_model.end())
                for (const std::size_t i : named->second)
                    (void)circuit_.elements[i]->parse_model(model_text_.c_str());
            continue;
        }
        const char* p = line_;
        std::string key;
        double number = 0;
        if (!scan_word(p, key) || !scan_number(p, number))
            continue;
        append_text(model_text_, " %s=%.16G", key.c_str(), number);
    }
}

bool schematic_reader::intact()
{
    if (!read_failed(file_.get()))
        return true;
    return fail(failure_code::circuit_file_unreadable, "%s", k_circuit_read_error_message);
}

bool schematic_reader::finish_geometry()
{
    (void)read_wire_list(circuit_, file_.get());
    if (!intact())
        return false;
    file_.reset();
    (void)compute_grid_step(circuit_);
    return true;
}

}  // namespace

bool read_schematic_file(vrn_circuit& circuit)
{
    expect_editor_script(circuit);
    schematic_reader reader(circuit);
    if (!reader.open())
        return false;
    reader.discard_derived();
    reader.count_pass();
    if (!reader.intact() || !reader.lay_out())
        return false;
    reader.read_tasks();
    reader.read_terminals();
    reader.read_devices();
    if (!reader.intact())
        return false;
    reader.check_placement();
    g_temperature = circuit.temperature;
    g_nominal_temperature = circuit.nominal_temperature;
    if (g_error_text[0] != '\0')
        return false;
    reader.read_models();
    if (!reader.intact() || !reader.finish_geometry())
        return false;
    (void)write_editor_script(circuit);
    if (g_error_text[0] != '\0')
        return false;
    return circuit.check_models();
}
