// Runs one import as a host would and copies out everything the reports show.
#include "report/import_report.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>

#include "circuit/circuit.h"
#include "circuit/fixed_text.h"
#include "elements/coupling.h"
#include "elements/element.h"
#include "elements/probes.h"
#include "report/short_copy.h"
#include "deck/spice_export.h"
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

// Asks for the memory at address to be brought into the cache; nothing where
// the compiler has no way to ask.
void prefetch(const void* address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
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

void collect_record(const vrn_circuit& circuit, const std::vector<std::string>& node_names,
                    import_report& report, bool element_texts)
{
    const std::size_t slots = circuit.elements.size();
    // Room for the names of a usual circuit, and its lines when they are
    // taken; the store grows past it when the texts are longer.
    report.elements.reserve(slots, slots * (element_texts ? 64 : 16));
    std::string line;
    std::string model;
    char digits1[16];
    char digits2[16];
    for (std::size_t i = 0; i < slots; ++i) {
        // The elements lie apart on the heap, each read once here: the one a
        // few slots on is asked for early, so that it is at hand by then.
        constexpr std::size_t ahead = 16;
        if (i + ahead < slots) {
            const char* next = reinterpret_cast<const char*>(circuit.elements[i + ahead].get());
            if (next != nullptr) {
                // The fields read here lie in the first 128 bytes of an
                // element (all of it in a 32-bit build, where it is smaller),
                // across two or three cache lines.
                constexpr std::size_t fields = sizeof(vrn_element) < 128 ? sizeof(vrn_element) : 128;
                static_assert(fields > 64, "an element's fields span more than one cache line");
                prefetch(next);
                prefetch(next + 64);
                prefetch(next + (fields - 1));
            }
        }
        vrn_element* element = circuit.elements[i].get();
        if (element == nullptr)
            continue;
        element_table::numbers n;
        n.index = static_cast<std::int32_t>(i);
        n.kind = element->kind;
        n.node1 = element->node1;
        n.node2 = element->node2;
        n.value = element->value;
        n.initial_value = element->initial_value;
        n.in_tree = element->in_tree;
        n.winding = static_cast<std::int32_t>(i) < circuit.winding_element_count;
        n.source_type = element->source_type();
        // Each class writes its line and its model text in place of what the
        // texts held, or leaves them as they are when it writes none.
        line.clear();
        model.clear();
        if (element_texts) {
            element->write_line(line);
            element->write_model(model);
        }
        report.elements.add(n, {element->name, node_text(node_names, n.node1, digits1),
                                node_text(node_names, n.node2, digits2), element->model_name, line, model});
    }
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

}  // namespace

void element_table::reserve(std::size_t elements, std::size_t chars)
{
    rows_.reserve(elements);
    if (chars > chars_.size())
        chars_.resize(chars);
}

void element_table::add(const numbers& n, const std::string_view (&texts)[k_text_parts])
{
    std::size_t total = 0;
    for (const std::string_view text : texts)
        total += text.size();
    if (total > UINT32_MAX)
        throw std::length_error("an element's texts longer than 4 GiB");
    // The store grows in large steps, so that an element's texts go in
    // without a size check of their own.
    if (chars_.size() - used_ < total)
        chars_.resize(std::max(2 * chars_.size(), used_ + total));
    row& r = rows_.emplace_back();
    r.n = n;
    r.start = used_;
    char* at = chars_.data() + used_;
    for (int p = 0; p < k_text_parts; ++p) {
        const std::size_t size = texts[p].size();
        r.sizes[p] = static_cast<std::uint32_t>(size);
        copy_short(at, texts[p].data(), size);
        at += size;
    }
    used_ += total;
}

void element_table::push_back(const element_entry& e)
{
    add({e.index, e.kind, e.node1, e.node2, e.source_type, e.in_tree, e.winding, e.value, e.initial_value},
        {e.name, e.node1_name, e.node2_name, e.model, e.line, e.model_text});
}

import_report run_import(const std::string& path, std::vector<winding_option> windings,
                         const export_request& request)
{
    import_report report;
    report.file = path;

    // The host's records, zero-filled, padding included.
    const std::size_t winding_count = windings.size();
    std::unique_ptr<winding_record[]> records;
    if (winding_count > 0)
        records = std::make_unique<winding_record[]>(winding_count);
    // The names go on to the report as they are declared; the rest of the
    // declarations goes back to the heap before the import, for it to reuse,
    // rather than lying under it.
    report.windings.reserve(winding_count);
    for (std::size_t i = 0; i < winding_count; ++i) {
        winding_record& record = records[i];
        winding_option& w = windings[i];
        record.tag = w.tag;
        copy_field(record.name, w.name);
        record.initial_current = w.initial_current;
        record.non_strand = w.non_strand ? 1 : 0;
        report.windings.push_back({std::move(w.name), false});
    }
    std::vector<winding_option>().swap(windings);
    InitializeWinding(records.get(), static_cast<std::int32_t>(winding_count));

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

    if (records != nullptr)
        CheckWinding(records.get());
    for (std::size_t i = 0; i < winding_count; ++i)
        report.windings[i].found = records[i].found != 0;
    // The records (a 512-byte name field each) and the inductor list are read
    // once: they go back to the heap at once, for the diagnosis and the tables
    // below to reuse, rather than lying under them to the end.
    records.reset();

    name_entry* inductors = nullptr;
    std::int32_t inductor_count = 0;
    GetInductorName(&inductors, &inductor_count);
    report.inductors = names_of(inductors, inductor_count);
    {
        void* list = inductors;
        ClearProbeMemory(&list, nullptr);
        inductors = nullptr;
    }

    source_type_record* sources = nullptr;
    std::int32_t source_count = 0;
    GetSourceType(&sources, &source_count);
    for (std::int32_t i = 0; sources != nullptr && i < source_count; ++i)
        report.sources.push_back({field_text(sources[i].name), sources[i].type});

    name_entry* current_probes = nullptr;
    std::int32_t current_probe_count = 0;
    GetCurrentProbe(&current_probes, &current_probe_count);
    report.current_probes = names_of(current_probes, current_probe_count);

    name_entry* voltage_probes = nullptr;
    std::int32_t voltage_probe_count = 0;
    GetVoltageProbe(&voltage_probes, &voltage_probe_count);
    report.voltage_probes = names_of(voltage_probes, voltage_probe_count);

    if (g_circuit != nullptr && !g_circuit->script.path.empty())
        report.script =
            script_result{g_circuit->script.path, g_circuit->script.written, g_circuit->script.reason};
    // The diagnosis first: the element table then reuses the memory of its
    // second reading of the file. Nothing the table holds depends on it.
    report.diagnostics = diagnose(g_circuit, path, report.error);
    const std::vector<std::string>& node_names = report.diagnostics.node_names;
    if (g_circuit != nullptr)
        collect_record(*g_circuit, node_names, report, request.element_texts);
    if (report.ok && g_circuit != nullptr) {
        if (request.spice_deck) {
            spice_export deck = spice_deck(*g_circuit, path, {request.speed_rpm, node_names});
            report.spice_deck = std::move(deck.deck);
            report.spice_warnings = std::move(deck.warnings);
        }
        if (request.points > 0)
            report.waveforms = sample_waveforms(*g_circuit, request.speed_rpm, request.points, request.max_samples);
    }
    // The loop rows are taken over rather than copied: the record is released
    // next and nothing reads them there any more.
    if (g_circuit != nullptr)
        report.loops = std::move(g_circuit->loop_matrix);

    void* list_a = inductors;
    void* list_b = sources;
    ClearProbeMemory(&list_a, &list_b);
    list_a = current_probes;
    list_b = voltage_probes;
    if (request.keep_record)
        ClearProbeMemory(&list_a, &list_b);  // the lists alone
    else
        ClearMemory(&list_a, &list_b);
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
