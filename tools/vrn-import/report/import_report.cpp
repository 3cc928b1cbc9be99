// Runs one import as a host would and copies out everything the reports show.
#include "report/import_report.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>

#include "circuit/circuit.h"
#include "circuit/fixed_text.h"
#include "deck/spice_export.h"
#include "elements/coupling.h"
#include "elements/element.h"
#include "elements/probes.h"
#include "vrncircuit/vrncircuit.h"

namespace {

// The text of a NUL-terminated host field, never read past the field.
template <std::size_t N>
std::string field_text(const char (&field)[N])
{
    const void* end = std::memchr(field, '\0', N);
    return std::string(field, end ? static_cast<const char*>(end) - field : N);
}

std::vector<std::string> names_of(const name_entry* entries, std::int32_t count)
{
    std::vector<std::string> names;
    if (entries != nullptr && count > 0)
        names.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; entries != nullptr && i < count; ++i)
        names.push_back(field_text(entries[i].name));
    return names;
}

// The name of a node as the reports show it: the author's name, or the
// node's number when none is known.
std::string_view node_text(const std::vector<std::string>& node_names, std::int32_t node, char (&digits)[16])
{
    if (node >= 0 && static_cast<std::size_t>(node) < node_names.size())
        return node_names[static_cast<std::size_t>(node)];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, node);
    return std::string_view(digits, static_cast<std::size_t>(end.ptr - digits));
}

// The elements of the record's filled slots, in slot order, each with its
// line and model text when element_texts asks for them.
void collect_elements(const vrn_circuit& circuit, const std::vector<std::string>& node_names,
                      element_table& elements, bool element_texts)
{
    const std::size_t slots = circuit.elements.size();
    elements.reserve(slots);
    std::string line;
    std::string model;
    char digits1[16];
    char digits2[16];
    for (std::size_t i = 0; i < slots; ++i) {
        vrn_element* element = circuit.elements[i].get();
        if (element == nullptr)
            continue;
        element_table::numbers numbers;
        numbers.index = static_cast<std::int32_t>(i);
        numbers.kind = element->kind;
        numbers.node1 = element->node1;
        numbers.node2 = element->node2;
        numbers.value = element->value;
        numbers.initial_value = element->initial_value;
        numbers.in_tree = element->in_tree;
        numbers.winding = static_cast<std::int32_t>(i) < circuit.winding_element_count;
        numbers.source_type = element->source_type();
        // Each class writes its line and its model text in place of what the
        // texts held, or leaves them as they are when it writes none.
        line.clear();
        model.clear();
        if (element_texts) {
            element->write_line(line);
            element->write_model(model);
        }
        elements.add(numbers,
                     {element->name, node_text(node_names, numbers.node1, digits1),
                      node_text(node_names, numbers.node2, digits2), element->model_name, line, model});
    }
}

// The rest of the record the reports show: nodes, tree, probes' lines,
// couplings, transient settings and temperatures.
void collect_record(const vrn_circuit& circuit, const std::vector<std::string>& node_names,
                    import_report& report, bool element_texts)
{
    collect_elements(circuit, node_names, report.elements, element_texts);
    report.node_count = circuit.node_count;
    report.node_ids = circuit.node_ids;
    report.tree = circuit.tree_flags;
    // The voltage probes' lines, then the current probes'.
    const auto add_probe_lines = [&](const auto& probes) {
        for (const auto& probe : probes) {
            if (probe == nullptr)
                continue;
            std::string line;
            probe->write_line(line);
            report.probe_lines.push_back(line);
        }
    };
    if (element_texts) {
        add_probe_lines(circuit.vprobes);
        add_probe_lines(circuit.iprobes);
    }
    for (const auto& coupling : circuit.couplings) {
        if (coupling == nullptr)
            continue;
        report.couplings.push_back(
            {coupling->name, coupling->inductor1, coupling->inductor2, coupling->coupling_factor});
    }
    report.transient = {circuit.tran_step, circuit.tran_stop, circuit.tran_start, circuit.tran_max_step};
    report.temperature = circuit.temperature;
    report.nominal_temperature = circuit.nominal_temperature;
}

// The host's winding records, zero-filled, padding included, made from
// windings. The names go on to the report as they are declared; the rest of
// the declarations goes back to the heap before the import, for it to reuse,
// rather than lying under it.
std::unique_ptr<winding_record[]> winding_records(std::vector<winding_option> windings, import_report& report)
{
    const std::size_t winding_count = windings.size();
    std::unique_ptr<winding_record[]> records;
    if (winding_count > 0)
        records = std::make_unique<winding_record[]>(winding_count);
    report.windings.reserve(winding_count);
    for (std::size_t i = 0; i < winding_count; ++i) {
        winding_record& record = records[i];
        winding_option& winding = windings[i];
        record.tag = winding.tag;
        copy_field(record.name, winding.name);
        record.initial_current = winding.initial_current;
        record.non_strand = winding.non_strand ? 1 : 0;
        report.windings.push_back({std::move(winding.name), false});
    }
    return records;
}

// Imports the file at path into report: whether it imported, its message,
// and whether the import got as far as the file.
void import_file(const std::string& path, import_report& report)
{
    char error[k_text_size] = {};
    report.ok = ImportCircuit(path.c_str(), error);
    if (!report.ok) {
        report.error = field_text(error);
        // The path checks hand their message to the caller only; every failure
        // from the reader on also stays behind as the last failure, which an
        // import of a null path asks for.
        char last_failure[k_text_size] = {};
        report.file_reached = !ImportCircuit(nullptr, last_failure);
    } else {
        report.file_reached = true;
    }
}

// The host's lists of the import, as the exported functions give them; each
// is released by ClearProbeMemory or ClearMemory.
struct host_lists {
    name_entry* inductors = nullptr;
    source_type_record* sources = nullptr;
    name_entry* current_probes = nullptr;
    name_entry* voltage_probes = nullptr;
};

// Copies the inductors, sources and probes into report. The inductor list is
// read once and released at once, for the diagnosis and the tables to reuse.
host_lists collect_lists(import_report& report)
{
    host_lists lists;
    std::int32_t inductor_count = 0;
    GetInductorName(&lists.inductors, &inductor_count);
    report.inductors = names_of(lists.inductors, inductor_count);
    {
        void* list = lists.inductors;
        ClearProbeMemory(&list, nullptr);
        lists.inductors = nullptr;
    }

    std::int32_t source_count = 0;
    GetSourceType(&lists.sources, &source_count);
    for (std::int32_t i = 0; lists.sources != nullptr && i < source_count; ++i)
        report.sources.push_back({field_text(lists.sources[i].name), lists.sources[i].type});

    std::int32_t current_probe_count = 0;
    GetCurrentProbe(&lists.current_probes, &current_probe_count);
    report.current_probes = names_of(lists.current_probes, current_probe_count);

    std::int32_t voltage_probe_count = 0;
    GetVoltageProbe(&lists.voltage_probes, &voltage_probe_count);
    report.voltage_probes = names_of(lists.voltage_probes, voltage_probe_count);
    return lists;
}

// Releases the host's lists and, unless keep_record, the circuit record.
void release(host_lists& lists, bool keep_record)
{
    void* list_a = lists.inductors;
    void* list_b = lists.sources;
    ClearProbeMemory(&list_a, &list_b);
    list_a = lists.current_probes;
    list_b = lists.voltage_probes;
    if (keep_record)
        ClearProbeMemory(&list_a, &list_b);  // the lists alone
    else
        ClearMemory(&list_a, &list_b);
}

// What the record holds for the reports, the deck and the waveforms; after
// the diagnosis, whose second reading of the file the element table then
// reuses the memory of. Nothing the table holds depends on it.
void collect_circuit(const std::string& path, const export_request& request, import_report& report)
{
    if (g_circuit != nullptr && !g_circuit->script.path.empty())
        report.script =
            script_result{g_circuit->script.path, g_circuit->script.written, g_circuit->script.reason};
    report.diagnostics = diagnose(g_circuit, path, report.error);
    if (g_circuit == nullptr)
        return;
    const std::vector<std::string>& node_names = report.diagnostics.node_names;
    collect_record(*g_circuit, node_names, report, request.element_texts);
    if (report.ok) {
        if (request.spice_deck) {
            spice_export deck = spice_deck(*g_circuit, path, {request.speed_rpm, node_names});
            report.spice_deck = std::move(deck.deck);
            report.spice_warnings = std::move(deck.warnings);
        }
        if (request.points > 0)
            report.waveforms =
                sample_waveforms(*g_circuit, request.speed_rpm, request.points, request.max_samples);
    }
    // The loop rows are taken over rather than copied: the record is released
    // next and nothing reads them there any more.
    report.loops = std::move(g_circuit->loop_matrix);
}

}  // namespace

void element_table::add(const numbers& element, const std::string_view (&texts)[k_text_parts])
{
    std::size_t total = 0;
    for (const std::string_view text : texts)
        total += text.size();
    if (total > UINT32_MAX)
        throw std::length_error("an element's texts longer than 4 GiB");
    row& added = rows_.emplace_back();
    added.n = element;
    added.start = chars_.size();
    for (int part = 0; part < k_text_parts; ++part) {
        added.sizes[part] = static_cast<std::uint32_t>(texts[part].size());
        chars_ += texts[part];
    }
}

import_report run_import(const std::string& path, std::vector<winding_option> windings,
                         const export_request& request)
{
    import_report report;
    report.file = path;
    std::unique_ptr<winding_record[]> records = winding_records(std::move(windings), report);
    const std::size_t winding_count = report.windings.size();
    InitializeWinding(records.get(), static_cast<std::int32_t>(winding_count));
    import_file(path, report);
    if (records != nullptr)
        CheckWinding(records.get());
    for (std::size_t i = 0; i < winding_count; ++i)
        report.windings[i].found = records[i].found != 0;
    // The records (a 512-byte name field each) are read once: they go back to
    // the heap at once, for the diagnosis and the tables below to reuse,
    // rather than lying under them to the end.
    records.reset();
    host_lists lists = collect_lists(report);
    collect_circuit(path, request, report);
    release(lists, request.keep_record);
    return report;
}

const char* kind_name(std::int32_t kind)
{
    switch (kind) {
        case kind_resistor:
            return "resistor";
        case kind_inductor:
            return "inductor";
        case kind_capacitor:
            return "capacitor";
        case kind_diode:
            return "diode";
        case kind_iswitch:
            return "current switch";
        case kind_vswitch:
            return "voltage switch";
        case kind_current_source:
            return "current source";
        case kind_voltage_source:
            return "voltage source";
        case kind_iprobe:
            return "current probe";
        case kind_vprobe:
            return "voltage probe";
        case kind_vccs:
            return "controlled source";
        case kind_bar:
            return "commutator bar";
        default:
            return "unknown kind";
    }
}

const char* source_type_name(std::int32_t type)
{
    switch (type) {
        case source_dc:
            return "DC";
        case source_time:
            return "time";
        case source_position:
            return "position";
        case source_speed:
            return "speed";
        default:
            return "host type";
    }
}
