// Imports of the bundled circuits through the exported functions, summed up as
// one text of everything a host can ask afterwards, for fault loops that
// compare each import made under a fault with the undisturbed one.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "elements/element.h"
#include "support/host_records.h"
#include "support/scratch.h"
#include "support/script_check.h"
#include "vrncircuit/vrncircuit.h"

struct bundled_circuit {
    std::string file;  // below the source folder
    std::vector<std::string> windings;
    std::string source_types;  // the .src file written beside a schematic; empty: none
};

inline const std::vector<bundled_circuit>& bundled_circuits()
{
    static const std::vector<bundled_circuit> circuits = {
        {"examples/three_phase_motor.sph", {"PhaseA", "PhaseB", "PhaseC"}, ""},
        {"examples/dc_machine.spi", {"Coil1", "Coil2", "Coil3", "Coil4"}, ""},
        {"examples/rectifier.spi", {}, ""},
        {"examples/coupled_inductors.spi", {}, ""},
        {"tests/script/data/rectifier.ckt", {}, "Type file\nv1 2\nE_SrcType\n"},
        {"tests/schematic/data/drive.ckt", {"PhaseA"}, ""},
    };
    return circuits;
}

inline std::string file_text(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A bundled circuit copied into a scratch folder of its own (with its .src
// file), so that the script of a schematic lands there.
class circuit_copy {
public:
    explicit circuit_copy(const bundled_circuit& circuit) : circuit_(circuit)
    {
        const std::filesystem::path source = std::filesystem::path(VRN_SOURCE_DIR) / circuit.file;
        path_ = dir_.write(source.filename().string(), file_text(source));
        if (!circuit.source_types.empty())
            dir_.write(source.stem().string() + ".src", circuit.source_types);
    }

    const std::string& path() const { return path_; }
    std::filesystem::path script() const { return dir_.file("VeltrCkt.vbs"); }
    bool schematic() const { return path_.size() > 4 && path_.compare(path_.size() - 4, 4, ".ckt") == 0; }

    // A fresh host record for each of the circuit's windings.
    std::vector<winding_record> winding_records() const
    {
        std::vector<winding_record> records;
        for (const std::string& name : circuit_.windings)
            records.push_back(make_winding(name.c_str()));
        return records;
    }

    // InitializeWinding with the circuit's windings, then ImportCircuit.
    bool import(char (&error)[512]) const
    {
        std::vector<winding_record> records = winding_records();
        InitializeWinding(records.empty() ? nullptr : records.data(),
                          static_cast<std::int32_t>(records.size()));
        error[0] = '\0';
        return ImportCircuit(path_.c_str(), error);
    }

    // Everything the host can ask after a successful import, and the record's
    // elements with their nodes and tree flags, as one text. Releases every
    // array it was handed.
    std::string summary() const
    {
        std::string out;
        std::vector<winding_record> records = winding_records();
        out += CheckWinding(records.empty() ? nullptr : records.data()) ? "windings:" : "no windings:";
        for (const winding_record& r : records)
            out += r.found ? " found" : " missing";
        name_entry* names = nullptr;
        std::int32_t count = 0;
        GetInductorName(&names, &count);
        out += "\ninductors:";
        for (const std::string& name : names_of(names, count))
            out += " " + name;
        source_type_record* sources = nullptr;
        std::int32_t source_count = 0;
        out += GetSourceType(&sources, &source_count) ? "\nhost types:" : "\nown types:";
        for (std::int32_t i = 0; i < source_count; ++i)
            out += " " + std::string(sources[i].name) + "=" + std::to_string(sources[i].type);
        name_entry* iprobes = nullptr;
        std::int32_t iprobe_count = 0;
        GetCurrentProbe(&iprobes, &iprobe_count);
        out += "\ncurrent probes:";
        for (const std::string& name : names_of(iprobes, iprobe_count))
            out += " " + name;
        ClearProbeMemory(reinterpret_cast<void**>(&names), reinterpret_cast<void**>(&iprobes));
        GetVoltageProbe(&names, &count);
        out += "\nvoltage probes:";
        for (const std::string& name : names_of(names, count))
            out += " " + name;
        ClearProbeMemory(reinterpret_cast<void**>(&names), reinterpret_cast<void**>(&sources));
        if (g_circuit != nullptr) {
            out += "\nelements:";
            for (const auto& element : g_circuit->elements)
                if (element)
                    out += " " + element->name + "(" + std::to_string(element->node1) + "," +
                           std::to_string(element->node2) + (element->in_tree ? ",tree" : "") + ")";
            out += "\nloops: " + std::to_string(g_circuit->loop_count);
        }
        return out;
    }

private:
    bundled_circuit circuit_;
    scratch_folder dir_{"faults"};
    std::string path_;
};

// No partial file is left beside a schematic, and a script left there is
// whole: it ends with the trailer.
inline void expect_no_partial_script(const circuit_copy& copy)
{
    EXPECT_EQ(partial_scripts(copy.script().parent_path()), std::vector<std::string>{});
    if (!std::filesystem::exists(copy.script()))
        return;
    const std::string script = file_text(copy.script());
    const std::string trailer = "oProject.SaveAs oArgs(0), TRUE\n";
    const std::string stored =
        script.find("\r\n") != std::string::npos ? "oProject.SaveAs oArgs(0), TRUE\r\n" : trailer;
    EXPECT_TRUE(script.size() >= stored.size() &&
                script.compare(script.size() - stored.size(), stored.size(), stored) == 0)
        << "a partial script was left";
}
