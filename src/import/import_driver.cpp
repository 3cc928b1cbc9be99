#include "import/import_driver.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "circuit/file_reading.h"
#include "circuit/fixed_text.h"
#include "circuit/text.h"
#include "elements/element.h"
#include "netlist/netlist_reader.h"
#include "schematic/schematic_reader.h"
#include "topology/topology.h"

namespace {

// Refuses the path with one of the path messages, which only the caller sees;
// the record carries its code as for every other failure.
bool refuse_path(vrn_circuit& circuit, char* error_text, failure_code code, const char* message) noexcept
{
    circuit.failure = failure_record{code, -1};
    copy_text(error_text, message);
    return false;
}

// Hands the failure of a reader or check on to the caller.
bool report_failure(char* error_text) noexcept
{
    if (g_error_text[0] == '\0')
        fail(failure_code::unreported_failure, "%s", k_silent_failure_message);
    copy_text(error_text, g_error_text);
    return false;
}

// Reads one data line of the source-type file: a name and an integer, as a C
// "%s %d" scan reads them; words after the integer are ignored. False when the
// line has fewer than the two fields. A number beyond the int32 range is not an
// integer, so its line is ignored like any other line without a type.
bool parse_source_type_line(const char* line, char (&name)[k_text_size], std::int32_t& type) noexcept
{
    if (!copy_first_word(line, name))
        return false;
    const char* number = token_at(line, 1);
    return number != nullptr && leading_int32(number, type);
}

}  // namespace

bool import_circuit_file(vrn_circuit& circuit, const char* path, char* error_text)
{
    clear_error();
    if (bounded_length(path, k_text_size) > k_text_max)
        return refuse_path(circuit, error_text, failure_code::path_too_long, k_path_too_long_message);

    const char* file = path_file_part(path);
    circuit.circuit_dir.assign(path, static_cast<std::size_t>(file - path));
    const char* dot = path_extension(file);
    if (dot == nullptr) {
        circuit.circuit_base = file;
        return refuse_path(circuit, error_text, failure_code::extension_missing, k_no_extension_message);
    }
    circuit.circuit_base.assign(file, static_cast<std::size_t>(dot - file));

    const std::string_view extension(dot);
    bool read = false;
    if (extension == ".ckt") {
        read = read_schematic_file(circuit);
        if (read)
            read = read_source_types(circuit);
    } else if (extension == ".spi") {
        read = read_netlist(circuit, "spi");
    } else if (extension == ".sph") {
        read = read_netlist(circuit, "sph");
    } else {
        return refuse_path(circuit, error_text, failure_code::extension_unsupported,
                           k_unsupported_extension_message);
    }
    if (!read)
        return report_failure(error_text);

    renumber_nodes(circuit);
    if (!check_connections(circuit) || !check_source_loops(circuit) || !build_loops(circuit))
        return report_failure(error_text);

    clear_error();
    return true;
}

bool read_source_types(vrn_circuit& circuit)
{
    // The elements with a source type, by the key of their name, in element
    // order: a line costs the elements of its name, not the whole table. Only
    // these can ever be chosen; one whose type a line set to 0 is passed over
    // after, as the search in element order would pass it over.
    std::unordered_map<std::string, std::vector<vrn_element*>> sources;
    for (const auto& element : circuit.elements)
        if (element && element->source_type() != 0)
            sources[name_key(element->name.c_str())].push_back(element.get());

    const std::string path = circuit.circuit_dir + circuit.circuit_base + ".src";
    // Closed however the reading ends, an allocation failure included.
    struct closer {
        void operator()(std::FILE* f) const noexcept { std::fclose(f); }
    };
    const std::unique_ptr<std::FILE, closer> held(open_circuit_file(path.c_str()));
    std::FILE* file = held.get();
    if (file == nullptr)
        return true;

    char line[k_text_size];
    char name[k_text_size];
    while (read_line(file, line) != nullptr) {
        if (std::strcmp(line, "E_SrcType") == 0)
            break;
        std::int32_t type = 0;
        if (!parse_source_type_line(line, name, type))
            continue;
        const auto named = sources.find(name_key(name));
        if (named == sources.end())
            continue;
        for (vrn_element* element : named->second) {
            if (element->source_type() != 0) {
                element->set_source_type(type);
                break;
            }
        }
    }
    // Types after a failed read never arrived: the import cannot go on as if
    // the file ended there.
    const bool intact = !read_failed(file);
    if (!intact)
        return fail(failure_code::source_type_file_unreadable, "%s", k_source_type_read_error_message);
    return true;
}
