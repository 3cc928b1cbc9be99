// What the fuzz targets share: a scratch folder of the process for the files an
// input becomes, and the way a broken promise is reported. A target is a plain
// function of the input bytes; libFuzzer calls it through its entry point, and
// the replay test calls it on every stored input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reports a promise the library broke for the input being run. The fuzzers stop
// with the text (libFuzzer keeps the input); the replay test fails the input.
void fuzz_failure(const std::string& what);

// Checks a promise; reports what when it does not hold.
inline void fuzz_expect(bool holds, const std::string& what)
{
    if (!holds)
        fuzz_failure(what);
}

// A folder of this process for the files of one input (made on first use,
// ending with a separator), and a file written there.
const std::string& fuzz_folder();
std::string fuzz_write(const std::string& name, const std::uint8_t* data, std::size_t size);
void fuzz_remove(const std::string& name);

// The targets.
int fuzz_netlist(const std::uint8_t* data, std::size_t size);
int fuzz_expression(const std::uint8_t* data, std::size_t size);
int fuzz_schematic(const std::uint8_t* data, std::size_t size);
