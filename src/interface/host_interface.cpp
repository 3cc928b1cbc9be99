#include "interface/host_interface.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>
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
// current and tag, cut to 511 characters; put together piece by piece in a
// buffer, as the many windings of a large machine make the formatting of each
// count, and made a text once, so that a short one needs no allocation.
std::string winding_spec(const winding_record& record)
{
    const std::string_view name = host_name(record.name);
    char spec[k_text_size + 64];
    char* at = spec;
    *at++ = 'L';
    std::memcpy(at, name.data(), name.size());
    at += name.size();
    std::memcpy(at, " IC=", 4);
    at += 4;
    // "%G" writes a zero of either sign with its sign and no decimals.
    const double current = record.initial_current;
    std::string written;
    if (current == 0) {
        if (std::signbit(current))
            *at++ = '-';
        *at++ = '0';
    } else {
        written = format_text("%G", current);
    }
    std::size_t length = static_cast<std::size_t>(at - spec);
    if (!written.empty()) {
        // No finite double needs more than a few dozen characters.
        const std::size_t n = std::min(written.size(), sizeof spec - length);
        std::memcpy(at, written.data(), n);
        length += n;
    }
    if (length < sizeof spec)
        spec[length++] = ' ';
    const auto tag = std::to_chars(spec + length, spec + sizeof spec, static_cast<int>(record.tag));
    if (tag.ec == std::errc())
        length = static_cast<std::size_t>(tag.ptr - spec);
    return std::string(spec, std::min(length, k_text_max));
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
        const auto n = static_cast<std::size_t>(count);
        circuit.winding_specs.reserve(n);
        circuit.winding_found.assign(n, 0);
        circuit.winding_non_strand.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const winding_record& record = windings[i];
            circuit.winding_specs.push_back(winding_spec(record));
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
    if (circuit.winding_specs.empty() || windings == nullptr)
        return true;
    const std::size_t count = bound(circuit.winding_specs.size(), circuit.winding_count);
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
    try {
        for_each_element(circuit, circuit.element_count, [&](const vrn_element& element) {
            if (element.source_type() != 0)
                sources.push_back(&element);
        });
    } catch (...) {
        sources.clear();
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
    // The host's first record of each name, by the name's key, so that a
    // source costs one lookup; without the memory for it, each source searches
    // the host's records.
    std::unordered_map<std::string, std::size_t> first_previous;
    bool indexed = false;
    if (circuit.host_source_types && previous_count > 0) {
        try {
            for (std::size_t k = 0; k < previous_count; ++k) {
                char name[k_text_size];
                copy_field(name, host_name(previous[k].name));
                first_previous.emplace(name_key(name), k);
            }
            indexed = true;
        } catch (const std::bad_alloc&) {
            first_previous.clear();
        }
    }
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const vrn_element& source = *sources[i];
        copy_field(records[i].name, source.name);
        std::int32_t type = source.source_type();
        if (circuit.host_source_types && indexed) {
            try {
                const auto found = first_previous.find(name_key(records[i].name));
                if (found != first_previous.end() && previous[found->second].type > 0)
                    type = previous[found->second].type;
            } catch (const std::bad_alloc&) {
                indexed = false;
            }
        }
        if (circuit.host_source_types && !indexed) {
            for (std::size_t k = 0; k < previous_count; ++k) {
                char name[k_text_size];
                copy_field(name, host_name(previous[k].name));
                if (compare_names(name, records[i].name) == 0) {
                    if (previous[k].type > 0)
                        type = previous[k].type;
                    break;
                }
            }
        }
        records[i].type = type;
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
