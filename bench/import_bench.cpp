// Whole imports of generated ladder netlists through the host's functions:
// reading, renumbering, the connection and tree checks and the loop matrix.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "circuit/circuit.h"
#include "vrncircuit/vrncircuit.h"

#if defined(_WIN32)
#include <process.h>
#define VRN_BENCH_PID() _getpid()
#else
#include <unistd.h>
#define VRN_BENCH_PID() getpid()
#endif

namespace {

// A source feeding a ladder of series resistors and shunt capacitors that ends
// in the winding LA: elements elements in all (an even count of at least 4),
// elements / 2 + 1 nodes and elements / 2 loops, one per resistor and one for
// the winding.
std::string ladder_netlist(int elements)
{
    const int rungs = (elements - 2) / 2;
    std::string text = "ladder of " + std::to_string(elements) + " elements\nV1 1 0 DC 1\n";
    for (int i = 1; i <= rungs; ++i) {
        text += "R" + std::to_string(i) + " " + std::to_string(i) + " " + std::to_string(i + 1) + " 10\n";
        text += "C" + std::to_string(i) + " " + std::to_string(i + 1) + " 0 1u\n";
    }
    text += "LA " + std::to_string(rungs + 1) + " 0 1m\n.END\n";
    return text;
}

void WholeImportOfLadder(benchmark::State& state)
{
    const int elements = static_cast<int>(state.range(0));
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vrn-bench-" + std::to_string(VRN_BENCH_PID()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / ("ladder" + std::to_string(elements) + ".spi")).string();
    std::ofstream(path, std::ios::binary) << ladder_netlist(elements);

    winding_record winding;
    std::memset(&winding, 0, sizeof winding);
    std::strcpy(winding.name, "A");
    winding.non_strand = 1;
    InitializeWinding(&winding, 1);

    char error[512] = {};
    for (auto _ : state) {
        if (!ImportCircuit(path.c_str(), error)) {
            state.SkipWithError(error);
            break;
        }
    }
    if (g_circuit) {
        state.counters["nodes"] = g_circuit->node_count;
        state.counters["loops"] = g_circuit->loop_count;
    }
    state.SetItemsProcessed(state.iterations() * elements);

    ClearMemory(nullptr, nullptr);
    std::filesystem::remove_all(dir);
}

BENCHMARK(WholeImportOfLadder)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
