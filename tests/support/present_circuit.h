// A fixture whose tests run on a fresh circuit record made the present one
// (g_circuit) for the length of each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "circuit/circuit.h"

class PresentCircuitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        circuit_ = std::make_unique<vrn_circuit>("", "");
        g_circuit = circuit_.get();
    }

    void TearDown() override
    {
        g_circuit = nullptr;
        circuit_.reset();
    }

    std::unique_ptr<vrn_circuit> circuit_;
};
