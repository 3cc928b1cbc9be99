// The fixture of the tests that import circuit files through the exported
// functions as a host does: a scratch folder of their own, the host's windings,
// the message of the import, and the lists a host asks for afterwards. Every
// test ends with the lists handed back and the circuit destroyed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/host_records.h"
#include "support/scratch.h"
#include "vrncircuit/vrncircuit.h"

class HostImportTest : public ::testing::Test {
protected:
    explicit HostImportTest(const char* folder) : dir_(folder) {}

    void TearDown() override
    {
        ClearProbeMemory(reinterpret_cast<void**>(&names_), reinterpret_cast<void**>(&sources_));
        ClearMemory(nullptr, nullptr);
    }

    // Writes text byte for byte as the file name in the folder; returns its path.
    std::string write(const std::string& name, const std::string& text) const
    {
        return dir_.write(name, text);
    }
    std::string path(const std::string& name) const { return dir_.file(name).string(); }

    // Declares the host's windings (none by default) and makes a fresh circuit.
    void declare(std::vector<winding_record> windings = {})
    {
        windings_ = std::move(windings);
        InitializeWinding(windings_.empty() ? nullptr : windings_.data(),
                          static_cast<std::int32_t>(windings_.size()));
    }

    // Imports the file at file_path into the present circuit; error_ holds the
    // message, empty before the import.
    bool import_path(const std::string& file_path)
    {
        error_[0] = '\0';
        return ImportCircuit(file_path.c_str(), error_);
    }

    // Writes text as the file name, declares the windings and imports the file.
    bool import_file(const std::string& name, const std::string& text,
                     std::vector<winding_record> windings = {})
    {
        const std::string file_path = write(name, text);
        declare(std::move(windings));
        return import_path(file_path);
    }

    // The names a name query of the exported interface lists.
    std::vector<std::string> listed(void (*query)(name_entry**, std::int32_t*))
    {
        std::int32_t count = 0;
        query(&names_, &count);
        return names_of(names_, count);
    }
    std::vector<std::string> inductors() { return listed(GetInductorName); }
    std::vector<std::string> current_probes() { return listed(GetCurrentProbe); }
    std::vector<std::string> voltage_probes() { return listed(GetVoltageProbe); }

    // The sources GetSourceType lists with their types; merged receives its
    // result. The previous array goes back with its count, as the host does.
    std::vector<std::pair<std::string, std::int32_t>> source_types(bool* merged = nullptr)
    {
        std::int32_t count = source_count_;
        const bool result = GetSourceType(&sources_, &count);
        source_count_ = count;
        if (merged != nullptr)
            *merged = result;
        std::vector<std::pair<std::string, std::int32_t>> out;
        for (std::int32_t i = 0; i < count; ++i)
            out.emplace_back(sources_[i].name, sources_[i].type);
        return out;
    }

    scratch_folder dir_;
    std::vector<winding_record> windings_;
    char error_[512] = {};
    name_entry* names_ = nullptr;
    source_type_record* sources_ = nullptr;
    std::int32_t source_count_ = 0;
};
