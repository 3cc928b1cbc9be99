// A netlist import through the topology checks and every query. The first byte
// chooses the form (bit 0: sph, else spi) and which of seven host windings are
// declared (bits 1 to 7, one each); the rest is the file. A successful import
// is run once more as vrn-import runs it, and the tool's graph, deck, waveform
// table and picture are made and checked (fuzz/tool_outputs.h), at the speed
// the input's length chooses.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "elements/element.h"
#include "fuzz_support.h"
#include "tool_outputs.h"
#include "vrncircuit/vrncircuit.h"

namespace {

const char* const k_winding_names[] = {"PhaseA", "PhaseB", "PhaseC", "Coil1", "Coil2", "Coil3", "Coil4"};

std::vector<winding_record> windings_of(std::uint8_t choice)
{
    std::vector<winding_record> records;
    for (int i = 0; i < 7; ++i) {
        if ((choice >> (i + 1) & 1) == 0)
            continue;
        winding_record record;
        std::memset(&record, 0, sizeof record);
        std::strcpy(record.name, k_winding_names[i]);
        record.tag = i;
        record.non_strand = static_cast<std::uint8_t>(i == 6);
        records.push_back(record);
    }
    return records;
}

// The same windings as the tool's --winding options.
std::vector<winding_option> winding_options_of(const std::vector<winding_record>& records)
{
    std::vector<winding_option> options;
    for (const winding_record& record : records)
        options.push_back({record.name, record.initial_current, record.tag, record.non_strand != 0});
    return options;
}

// An error message: present, terminated inside its buffer, at most 511 characters.
void expect_message(const char* error)
{
    const std::size_t length = strnlen(error, 512);
    fuzz_expect(length > 0 && length < 512, "a failed import without a proper message");
}

void ask_every_query(std::vector<winding_record>& records)
{
    fuzz_expect(CheckWinding(records.empty() ? nullptr : records.data()),
                "CheckWinding failed after an import");
    name_entry* inductors = nullptr;
    std::int32_t inductor_count = 0;
    GetInductorName(&inductors, &inductor_count);
    fuzz_expect(inductor_count >= 0 && (inductor_count == 0) == (inductors == nullptr), "inductor list");
    for (std::int32_t i = 0; i < inductor_count; ++i)
        fuzz_expect(strnlen(inductors[i].name, 512) < 512, "an unterminated inductor name");

    source_type_record* sources = nullptr;
    std::int32_t source_count = 0;
    GetSourceType(&sources, &source_count);
    // Pass the list back with the host's types written into it, as a host does.
    for (std::int32_t i = 0; i < source_count; ++i)
        sources[i].type = 3 - sources[i].type;
    GetSourceType(&sources, &source_count);
    for (std::int32_t i = 0; i < source_count; ++i)
        fuzz_expect(strnlen(sources[i].name, 512) < 512, "an unterminated source name");

    name_entry* iprobes = nullptr;
    std::int32_t iprobe_count = 0;
    GetCurrentProbe(&iprobes, &iprobe_count);
    name_entry* vprobes = nullptr;
    std::int32_t vprobe_count = 0;
    GetVoltageProbe(&vprobes, &vprobe_count);
    ClearProbeMemory(reinterpret_cast<void**>(&iprobes), reinterpret_cast<void**>(&vprobes));
    fuzz_expect(iprobes == nullptr && vprobes == nullptr, "ClearProbeMemory left a list");
    ClearMemory(reinterpret_cast<void**>(&inductors), reinterpret_cast<void**>(&sources));
}

}  // namespace

int fuzz_netlist(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool sph = (data[0] & 1) != 0;
    std::vector<winding_record> records = windings_of(data[0]);
    const std::string path = fuzz_write(sph ? "input.sph" : "input.spi", data + 1, size - 1);

    InitializeWinding(records.empty() ? nullptr : records.data(), static_cast<std::int32_t>(records.size()));
    char error[512];
    std::memset(error, 'x', sizeof error);
    const bool imported = ImportCircuit(path.c_str(), error);
    char query[512] = "";
    const bool clean = ImportCircuit(nullptr, query);
    if (imported) {
        fuzz_expect(clean && g_error_text[0] == '\0', "a successful import left a message");
        // Numbers are finite: no element holds a value that is not.
        for (const auto& element : g_circuit->elements) {
            fuzz_expect(element != nullptr, "a successful import left an empty slot");
            if (element != nullptr)
                fuzz_expect(std::isfinite(element->value) && std::isfinite(element->initial_value),
                            "an element with a value that is not finite: " + element->name);
        }
    } else {
        expect_message(error);
        if (!clean)
            fuzz_expect(std::strcmp(query, error) == 0, "the error query differs from the import's message");
    }
    // Every query also answers on what a failed import left.
    ask_every_query(records);
    fuzz_expect(g_circuit == nullptr, "ClearMemory left a circuit");

    if (imported) {
        // The record goes before the outputs are made from the report.
        const import_report report = tool_import(path, winding_options_of(records), fuzz_speed(size), false);
        fuzz_expect(report.ok,
                    "the tool's import of the file fails where the host's succeeded: " + report.error);
        check_tool_outputs(report);
    }
    return 0;
}
