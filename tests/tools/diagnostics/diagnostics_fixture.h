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
#include "support/host_import.h"
#include "vrncircuit/vrncircuit.h"

// A winding of the field model: its name without the leading L, and whether it
// is exempt from the strand-winding check.
struct test_winding {
    std::string name;
    bool non_strand = false;
};

// The host records of windings of the field model.
inline std::vector<winding_record> host_windings(const std::vector<test_winding>& windings)
{
    std::vector<winding_record> records;
    for (const test_winding& w : windings)
        records.push_back(make_winding(w.name.c_str(), 0, 0, w.non_strand ? 1 : 0));
    return records;
}

class DiagnosticsTest : public HostImportTest {
protected:
    DiagnosticsTest() : HostImportTest("diag") {}

    // Writes and imports the circuit with the windings declared, then
    // diagnoses the import; message_ holds the import's message.
    circuit_diagnostics import(const std::string& file_name, const std::string& text,
                               const std::vector<test_winding>& windings = {})
    {
        const std::string file_path = write(file_name, text);
        declare(host_windings(windings));
        ok_ = import_path(file_path);
        message_ = error_;
        return diagnose(g_circuit, file_path, message_);
    }

    bool ok_ = false;
    std::string message_;
};
