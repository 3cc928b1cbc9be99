#include "interface/host_interface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "circuit/fixed_text.h"
#include "circuit/text.h"
#include "elements/element.h"
#include "elements/probes.h"
#include "import/import_driver.h"
#include "interface/host_arrays.h"
#include "circuit/name_table.h"

namespace {

// A name written by the host into a 512-byte field: read no further than the
// field, and at most 511 characters of it.
std::string_view host_name(const char (&field)[k_text_size]) noexcept
{
    const void* end = std::memchr(field, '\0', k_text_max);
    return std::string_view(
        field, end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - field) : k_text_max);
}

// The descriptor of a host winding, "L%s IC=%G %d" of its name, initial
// current and tag, cut to 511 characters as every text the host hands over.
// A zero current, the usual one, is written as "%G" writes it ("0", "-0")
// without the formatting: 5.9 -> 0.6 ms for 25,000 windings (one snprintf
// of the whole descriptor against this, InitializeWinding alone).
std::string winding_descriptor(const winding_record& record)
{
    const double current = record.initial_current;
    std::string descriptor = "L";
    descriptor += host_name(record.name);
    descriptor += " IC=";
    if (current == 0)
        descriptor += std::signbit(current) ? "-0" : "0";
    else
        descriptor += format_text("%G", current);
    descriptor += ' ';
    descriptor += std::to_string(record.tag);
    if (descriptor.size() > k_text_max)
        descriptor.resize(k_text_max);
    return descriptor;
}

// Whether the inductor's name without its leading "L" (up to its first NUL) is
// name, ignoring case as compare_names does.
bool names_winding(const vrn_element& inductor, std::string_view name) noexcept
{
    return same_names(std::string_view(inductor.name.c_str() + 1), name);
}

// Copies a message into the caller's buffer (when there is one), cut to 511 characters.
void copy_message(char* error_text, const char* message) noexcept
{
    if (error_text != nullptr)
        copy_text(error_text, message);
}

// A count the record keeps, as a bound on a table that may be shorter.
std::size_t bound(std::size_t table_size, std::int32_t count) noexcept
{
    return std::min<std::size_t>(table_size, static_cast<std::size_t>(std::max<std::int32_t>(count, 0)));
}

// The elements in slots first to last - 1 that hold an element, in element order.
// A failed import may leave slots empty or counts ahead of the table.
template <typename Visit>
void for_each_element(const vrn_circuit& circuit, std::int32_t last, Visit visit)
{
    const std::size_t end = bound(circuit.elements.size(), last);
    for (std::size_t i = 0; i < end; ++i) {
        if (circuit.elements[i])
            visit(*circuit.elements[i]);
    }
}

// Whether GetInductorName lists an inductor of this name: not when its second
// character starts a number (L1, L+3, L.5).
bool is_listed_inductor(const vrn_element& element) noexcept
{
    return element.kind == kind_inductor && (element.name.size() < 2 || !is_number_start(element.name[1]));
}

// Hands names out as a name_entry array through the caller's pointer and count.
void hand_out_names(const std::vector<const std::string*>& listed, name_entry** names,
                    std::int32_t* count) noexcept
{
    if (listed.empty())
        return;
    auto* entries = static_cast<name_entry*>(allocate_host_array(listed.size(), sizeof(name_entry)));
    if (entries == nullptr)
        return;  // out of memory: the host sees an empty list
    for (std::size_t i = 0; i < listed.size(); ++i)
        copy_field(entries[i].name, *listed[i]);
    *names = entries;
    *count = static_cast<std::int32_t>(listed.size());
}

// Starts a list call: releases the caller's previous array and empties the list.
// True when there is a circuit to list from.
bool start_list(name_entry** names, std::int32_t* count) noexcept
{
    if (names == nullptr || count == nullptr)
        return false;
    release_host_array(names);
    *count = 0;
    return g_circuit != nullptr;
}

template <typename Probe>
void list_probes(const fixed_table<std::unique_ptr<Probe>>& probes, name_entry** names,
                 std::int32_t* count) noexcept
{
    try {
        std::vector<const std::string*> listed;
        for (const auto& probe : probes) {
            if (probe)
                listed.push_back(&probe->name);
        }
        hand_out_names(listed, names, count);
    } catch (...) {
        // Out of memory while collecting: the host sees an empty list.
    }
}

// The elements with a source type, in element order; false without the memory
// for them.
bool collect_sources(const vrn_circuit& circuit, std::vector<const vrn_element*>& sources) noexcept
{
    try {
        for_each_element(circuit, circuit.element_count, [&](const vrn_element& element) {
            if (element.source_type() != 0)
                sources.push_back(&element);
        });
        return true;
    } catch (...) {
        sources.clear();
        return false;
    }
}

// The types the host gave in its previous array, which a source of the same
// name (ignoring case) keeps when it is above 0: the host's first record of
// each name counts.
class host_source_types {
public:
    // The host's first record of each name, by the name's key, so that a
    // source costs one lookup; without the memory for it, each source searches
    // the host's records.
    host_source_types(const source_type_record* previous, std::size_t count) noexcept
        : previous_(previous), count_(count)
    {
        if (count_ == 0)
            return;
        try {
            for (std::size_t k = 0; k < count_; ++k) {
                char name[k_text_size];
                copy_field(name, host_name(previous_[k].name));
                first_.emplace(name_key(name), k);
            }
            indexed_ = true;
        } catch (const std::bad_alloc&) {
            first_.clear();
        }
    }

    // The type of the source of this name: the host's when it gave one above
    // 0, else the source's own.
    std::int32_t type_of(const char* name, std::int32_t own) noexcept
    {
        if (count_ == 0)
            return own;
        if (indexed_) {
            try {
                const auto found = first_.find(name_key(name));
                return found != first_.end() && previous_[found->second].type > 0
                           ? previous_[found->second].type
                           : own;
            } catch (const std::bad_alloc&) {
                indexed_ = false;
            }
        }
        for (std::size_t k = 0; k < count_; ++k) {
            char host[k_text_size];
            copy_field(host, host_name(previous_[k].name));
            if (compare_names(host, name) == 0)
                return previous_[k].type > 0 ? previous_[k].type : own;
        }
        return own;
    }

private:
    const source_type_record* previous_;
    std::size_t count_;
    std::unordered_map<std::string, std::size_t> first_;
    bool indexed_ = false;
};

}  // namespace

void destroy_circuit() noexcept
{
    if (g_circuit == nullptr)
        return;
    // The record never closes its log itself; close it here so that no stream
    // outlives the circuit whichever call replaces or clears it.
    if (g_circuit->debug_log != nullptr) {
        std::fclose(g_circuit->debug_log);
        g_circuit->debug_log = nullptr;
    }
    delete g_circuit;
    g_circuit = nullptr;
}

namespace {

// Set when the last InitializeWinding ran out of memory: the imports after it
// answer that failure instead of blaming the host's calling order.
bool g_initialize_out_of_memory = false;

}  // namespace

void initialize_windings(const winding_record* windings, std::int32_t count) noexcept
{
    destroy_circuit();
    g_initialize_out_of_memory = false;
    try {
        g_circuit = new vrn_circuit("", "");
        if (count <= 0 || windings == nullptr)
            return;
        vrn_circuit& circuit = *g_circuit;
        const auto declared = static_cast<std::size_t>(count);
        circuit.winding_descriptors.reserve(declared);
        circuit.winding_found.assign(declared, 0);
        circuit.winding_non_strand.resize(declared);
        for (std::size_t i = 0; i < declared; ++i) {
            const winding_record& record = windings[i];
            circuit.winding_descriptors.push_back(winding_descriptor(record));
            circuit.winding_non_strand[i] = record.non_strand;
        }
        circuit.winding_count = count;
    } catch (...) {
        // Without its windings the circuit would import as if the host had none:
        // leave no circuit at all, so that the next import is refused.
        destroy_circuit();
        fail(failure_code::out_of_memory, "%s", k_out_of_memory_message);
        g_initialize_out_of_memory = true;
    }
}

bool import_circuit(const char* path, char* error_text) noexcept
{
    if (path == nullptr) {
        if (g_error_text[0] == '\0')
            return true;
        copy_message(error_text, g_error_text);
        return false;
    }
    if (g_circuit == nullptr && g_initialize_out_of_memory) {
        fail(failure_code::out_of_memory, "%s", k_out_of_memory_message);
        copy_message(error_text, g_error_text);
        return false;
    }
    if (g_circuit == nullptr) {
        clear_error();
        copy_message(error_text, k_coding_error_message);
        return false;
    }
    // The driver writes the caller's buffer; give it one when the caller has none.
    char scratch[k_text_size];
    char* buffer = error_text != nullptr ? error_text : scratch;
    try {
        return import_circuit_file(*g_circuit, path, buffer);
    } catch (const std::bad_alloc&) {
        fail(failure_code::out_of_memory, "%s", k_out_of_memory_message);
    } catch (...) {
        fail(failure_code::internal_error, "%s", k_internal_error_message);
    }
    copy_message(error_text, g_error_text);
    return false;
}

bool check_windings(winding_record* windings) noexcept
{
    if (g_circuit == nullptr)
        return false;
    const vrn_circuit& circuit = *g_circuit;
    if (circuit.winding_descriptors.empty() || windings == nullptr)
        return true;
    const std::size_t count = bound(circuit.winding_descriptors.size(), circuit.winding_count);
    const std::size_t winding_slots = bound(circuit.elements.size(), circuit.winding_element_count);
    // Mostly host winding i sits in slot i: a record whose slot holds its
    // inductor is found without a search.
    std::size_t settled = 0;
    while (settled < count && settled < winding_slots) {
        const vrn_element* element = circuit.elements[settled].get();
        if (element == nullptr || element->name.empty())
            break;
        if (!names_winding(*element, host_name(windings[settled].name)))
            break;
        windings[settled].found = 1;
        ++settled;
    }
    if (settled == count)
        return true;
    // The winding inductors' names without their leading "L", by key, so that
    // each other record costs one lookup; without the memory for them, each
    // record searches the winding inductors.
    try {
        name_table inductors(true);
        inductors.reserve(winding_slots);
        for_each_element(circuit, circuit.winding_element_count, [&](const vrn_element& element) {
            if (!element.name.empty())
                (void)inductors.intern(std::string_view(element.name.c_str() + 1));
        });
        for (std::size_t i = settled; i < count; ++i)
            windings[i].found = inductors.index_of(host_name(windings[i].name)) >= 0 ? 1 : 0;
        return true;
    } catch (const std::bad_alloc&) {
    }
    for (std::size_t i = 0; i < count; ++i) {
        winding_record& record = windings[i];
        char name[k_text_size];
        copy_field(name, host_name(record.name));
        bool found = false;
        for_each_element(circuit, circuit.winding_element_count, [&](const vrn_element& element) {
            // The inductor's name without its leading "L".
            if (!found && !element.name.empty() && compare_names(name, element.name.c_str() + 1) == 0)
                found = true;
        });
        record.found = found ? 1 : 0;
    }
    return true;
}

void list_inductor_names(name_entry** names, std::int32_t* count) noexcept
{
    if (!start_list(names, count))
        return;
    try {
        std::vector<const std::string*> listed;
        for_each_element(*g_circuit, g_circuit->element_count, [&](const vrn_element& element) {
            if (is_listed_inductor(element))
                listed.push_back(&element.name);
        });
        hand_out_names(listed, names, count);
    } catch (...) {
        // Out of memory while collecting: the host sees an empty list.
    }
}

bool list_source_types(source_type_record** list, std::int32_t* count) noexcept
{
    if (g_circuit == nullptr || list == nullptr || count == nullptr)
        return false;
    const vrn_circuit& circuit = *g_circuit;

    // The host's previous array, bounded by what was allocated for it.
    const source_type_record* previous = *list;
    std::size_t previous_count = 0;
    if (previous == nullptr)
        *count = 0;
    else
        previous_count = bound(host_array_count(previous), *count);

    std::vector<const vrn_element*> sources;
    if (!collect_sources(circuit, sources)) {
        release_host_array(list);
        *count = 0;
        return false;
    }
    if (sources.empty()) {
        release_host_array(list);
        *count = 0;
        return true;
    }
    auto* records =
        static_cast<source_type_record*>(allocate_host_array(sources.size(), sizeof(source_type_record)));
    if (records == nullptr) {
        release_host_array(list);
        *count = 0;
        return false;
    }
    host_source_types host_types(previous, circuit.host_source_types ? previous_count : 0);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const vrn_element& source = *sources[i];
        copy_field(records[i].name, source.name);
        records[i].type = host_types.type_of(records[i].name, source.source_type());
    }
    release_host_array(list);
    *list = records;
    *count = static_cast<std::int32_t>(sources.size());
    return circuit.host_source_types;
}

void list_current_probes(name_entry** names, std::int32_t* count) noexcept
{
    if (start_list(names, count))
        list_probes(g_circuit->iprobes, names, count);
}

void list_voltage_probes(name_entry** names, std::int32_t* count) noexcept
{
    if (start_list(names, count))
        list_probes(g_circuit->vprobes, names, count);
}

void clear_memory(void** list_a, void** list_b) noexcept
{
    destroy_circuit();
    release_host_array(list_a);
    release_host_array(list_b);
}

void clear_probe_memory(void** list_a, void** list_b) noexcept
{
    release_host_array(list_a);
    release_host_array(list_b);
}
