// A fixture that writes a netlist into a directory of its own and reads it into a
// fresh circuit record, with the message forms of the reader for expectations.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "elements/elements.h"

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

class NetlistTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() / "vrn-netlist-tests" /
               (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        circuit_ = std::make_unique<vrn_circuit>("", "");
        g_circuit = circuit_.get();
    }

    void TearDown() override
    {
        g_circuit = nullptr;
        circuit_.reset();
        std::filesystem::remove_all(dir_);
    }

    // Declares host windings by name (without the leading L), as the host does.
    void declare_windings(const std::vector<std::string>& names)
    {
        circuit_->winding_count = static_cast<std::int32_t>(names.size());
        circuit_->winding_specs.clear();
        for (std::size_t i = 0; i < names.size(); ++i)
            circuit_->winding_specs.push_back("L" + names[i] + " IC=0 " + std::to_string(i));
        circuit_->winding_found.assign(names.size(), 0);
        circuit_->winding_non_strand.assign(names.size(), 0);
    }

    // Writes text as net.<extension> and reads it into the record.
    bool read(const std::string& text, const char* extension = "spi")
    {
        std::ofstream(dir_ / (std::string("net.") + extension), std::ios::binary) << text;
        circuit_->circuit_dir = dir_.string() + "/";
        circuit_->circuit_base = "net";
        return circuit_->read_netlist(extension);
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

    std::filesystem::path dir_;
    std::unique_ptr<vrn_circuit> circuit_;
};
