// A fixture that writes a circuit file into a folder of its own, imports it
// through the exported functions as a host does, and diagnoses the import from
// the record it left.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/fixed_text.h"
#include "diagnostics/diagnostics.h"
#include "support/scratch.h"
#include "vrncircuit/vrncircuit.h"

// A winding of the field model: its name without the leading L, and whether it
// is exempt from the strand-winding check.
struct test_winding {
    std::string name;
    bool non_strand = false;
};

class DiagnosticsTest : public ::testing::Test {
protected:
    void TearDown() override { ClearMemory(nullptr, nullptr); }

    // Writes text as file_name and returns its path.
    std::string write(const std::string& file_name, const std::string& text)
    {
        return dir_.write(file_name, text);
    }

    // Writes and imports the circuit with the windings declared, then
    // diagnoses the import; message_ holds the import's message.
    circuit_diagnostics import(const std::string& file_name, const std::string& text,
                               const std::vector<test_winding>& windings = {})
    {
        const std::string path = write(file_name, text);
        std::vector<winding_record> records(windings.size());
        for (std::size_t i = 0; i < windings.size(); ++i) {
            copy_field(records[i].name, windings[i].name);
            records[i].non_strand = windings[i].non_strand ? 1 : 0;
        }
        InitializeWinding(records.empty() ? nullptr : records.data(),
                          static_cast<std::int32_t>(records.size()));
        char error[k_text_size] = {};
        ok_ = ImportCircuit(path.c_str(), error);
        message_ = error;
        return diagnose(g_circuit, path, message_);
    }

    scratch_folder dir_{"diag"};
    bool ok_ = false;
    std::string message_;
};
