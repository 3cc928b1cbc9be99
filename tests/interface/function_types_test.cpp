// The header's function-pointer types: each is exactly the type of its
// function (in C++ as in C, see c_function_types.c), and the functions work
// when called through them.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "vrncircuit/vrncircuit.h"

extern "C" int c_pointer_session(const char* motor_path);

static_assert(std::is_same_v<decltype(&InitializeWinding), vrn_InitializeWinding_fn>);
static_assert(std::is_same_v<decltype(&InitializeCircuit), vrn_InitializeCircuit_fn>);
static_assert(std::is_same_v<decltype(&ImportCircuit), vrn_ImportCircuit_fn>);
static_assert(std::is_same_v<decltype(&CheckWinding), vrn_CheckWinding_fn>);
static_assert(std::is_same_v<decltype(&GetInductorName), vrn_GetInductorName_fn>);
static_assert(std::is_same_v<decltype(&GetSourceType), vrn_GetSourceType_fn>);
static_assert(std::is_same_v<decltype(&GetCurrentProbe), vrn_GetCurrentProbe_fn>);
static_assert(std::is_same_v<decltype(&GetVoltageProbe), vrn_GetVoltageProbe_fn>);
static_assert(std::is_same_v<decltype(&ClearMemory), vrn_ClearMemory_fn>);
static_assert(std::is_same_v<decltype(&ClearProbeMemory), vrn_ClearProbeMemory_fn>);

TEST(FunctionTypes, CHostImportsThroughThePointers)
{
    const std::string motor = std::string(VRN_SOURCE_DIR) + "/examples/three_phase_motor.sph";
    EXPECT_EQ(c_pointer_session(motor.c_str()), 0);
}
