// The libFuzzer entry point of one target, chosen by VRN_FUZZ_TARGET, and the
// failure report that stops the fuzzer.
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"

void fuzz_failure(const std::string& what)
{
    std::fprintf(stderr, "fuzz failure: %s\n", what.c_str());
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return VRN_FUZZ_TARGET(data, size);
}
