// A fixture that writes a netlist into a directory of its own and reads it into a
// fresh circuit record, with the message forms of the reader for expectations.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "elements/elements.h"
#include "netlist/netlist_reader.h"
#include "support/present_circuit.h"
#include "support/scratch.h"

inline std::string invalid_data(const std::string& line)
{
    return "Error in netlist file.\nInvalid data format in line: \n" + line;
}

inline std::string device_name(const std::string& name, const std::string& word, const std::string& line)
{
    return "Error in netlist file.\nDeviceName '" + name + "' is " + word + " in line: \n" + line;
}

inline std::string zero_value(const std::string& line)
{
    return "Error in netlist file.\nZero or negative value found in line: \n" + line;
}

class NetlistTest : public PresentCircuitTest {
protected:
    // Declares host windings by name (without the leading L), as the host does.
    void declare_windings(const std::vector<std::string>& names)
    {
        circuit_->winding_count = static_cast<std::int32_t>(names.size());
        circuit_->winding_descriptors.clear();
        for (std::size_t i = 0; i < names.size(); ++i)
            circuit_->winding_descriptors.push_back("L" + names[i] + " IC=0 " + std::to_string(i));
        circuit_->winding_found.assign(names.size(), 0);
        circuit_->winding_non_strand.assign(names.size(), 0);
    }

    // Writes text as net.<extension> and reads it into the record.
    bool read(const std::string& text, const char* extension = "spi")
    {
        dir_.write(std::string("net.") + extension, text);
        circuit_->circuit_dir = dir_.path().string() + "/";
        circuit_->circuit_base = "net";
        return read_netlist(*circuit_, extension);
    }

    std::string error() const { return g_error_text; }

    // The element named name, or null.
    vrn_element* element(const char* name) const
    {
        const int i = circuit_->find_element(name);
        return i < 0 ? nullptr : circuit_->elements[static_cast<std::size_t>(i)].get();
    }

    // The element names in table order ("-" for an empty slot).
    std::vector<std::string> element_names() const
    {
        std::vector<std::string> names;
        for (const auto& e : circuit_->elements)
            names.push_back(e ? e->name : "-");
        return names;
    }

    scratch_folder dir_{"netlist"};
};
