// A circuit record for element tests, set as g_circuit, with the process-wide
// evaluation values put back to their initial values around every test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "elements/element.h"

class ElementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_circuit_ = g_circuit;
        circuit_ = std::make_unique<vrn_circuit>("", "");
        g_circuit = circuit_.get();
        reset_values();
    }

    void TearDown() override
    {
        g_circuit = saved_circuit_;
        circuit_.reset();
        reset_values();
        clear_error();
    }

    static void reset_values()
    {
        g_temperature = 27;
        g_nominal_temperature = 27;
        g_time_step = 0.001;
        g_resistance_limit = 1e8;
        g_time = 0;
        g_position = 0;
        g_speed = 0;
    }

    // Stores an element in the circuit's elements and returns it.
    template <class T>
    T& add(std::unique_ptr<T> element)
    {
        T& stored = *element;
        circuit_->elements.push_back(std::move(element));
        circuit_->element_count = static_cast<std::int32_t>(circuit_->elements.size());
        return stored;
    }

    // The node voltages a simulation side would supply.
    void set_voltages(std::initializer_list<double> voltages)
    {
        circuit_->node_voltages.assign(voltages);
        circuit_->node_count = static_cast<std::int32_t>(circuit_->node_voltages.size());
    }

    static std::string line_of(vrn_element& element)
    {
        std::string text = "stale";
        element.write_line(text);
        return text;
    }

    static std::string model_of(vrn_element& element)
    {
        std::string text = "stale";
        element.write_model(text);
        return text;
    }

    std::unique_ptr<vrn_circuit> circuit_;
    vrn_circuit* saved_circuit_ = nullptr;
};
