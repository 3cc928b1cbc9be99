// Whole in-process imports of generated circuits through the host's functions:
// reading, renumbering, the connection and tree checks and the loop matrix.
// Besides the time, each run reports the circuit's nodes, loops and loop
// nonzeros, and the most heap memory the import held at once (peak_MiB).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuits.h"
#include "vrncircuit/vrncircuit.h"

#if defined(_WIN32)
#include <malloc.h>
#include <process.h>
#define VRN_BENCH_PID() _getpid()
#define VRN_BLOCK_SIZE(p) _msize(p)
#else
#include <malloc.h>
#include <unistd.h>
#define VRN_BENCH_PID() getpid()
#define VRN_BLOCK_SIZE(p) malloc_usable_size(p)
#endif

// ---- Heap accounting: bytes held now and the most held since the last reset ----

namespace {
std::atomic<std::size_t> g_held{0};
std::atomic<std::size_t> g_peak{0};
}  // namespace

// Kept out of line, the allocation and the release: inlined into a
// container, GCC pairs the malloc of this operator new with the operator
// delete the container calls and warns of a mismatch that is none.
#if defined(__GNUC__) && !defined(__clang__)
#define VRN_OUT_OF_LINE [[gnu::noinline]]
#else
#define VRN_OUT_OF_LINE
#endif

VRN_OUT_OF_LINE void* operator new(std::size_t size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    const std::size_t held = g_held += VRN_BLOCK_SIZE(p);
    std::size_t peak = g_peak.load();
    while (held > peak && !g_peak.compare_exchange_weak(peak, held)) {
    }
    return p;
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

VRN_OUT_OF_LINE void operator delete(void* p) noexcept
{
    if (p == nullptr)
        return;
    g_held -= VRN_BLOCK_SIZE(p);
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    operator delete(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    operator delete(p);
}

namespace {

// One generated circuit written to a scratch file, its windings declared.
class bench_file {
public:
    bench_file(circuit_shape shape, std::int32_t elements)
    {
        dir_ = std::filesystem::temp_directory_path() / ("vrn-bench-" + std::to_string(VRN_BENCH_PID()));
        std::filesystem::create_directories(dir_);
        const generated_circuit c = make_circuit(shape, elements);
        path_ = (dir_ / (std::string(shape_name(shape)) + std::to_string(elements) + ".spi")).string();
        std::ofstream(path_, std::ios::binary) << c.netlist;
        elements_ = c.elements;
        records_.resize(c.windings.size());
        for (std::size_t i = 0; i < c.windings.size(); ++i) {
            std::memset(&records_[i], 0, sizeof records_[i]);
            std::strncpy(records_[i].name, c.windings[i].c_str(), sizeof records_[i].name - 1);
        }
    }
    ~bench_file() { std::filesystem::remove_all(dir_); }

    void declare()
    {
        InitializeWinding(records_.empty() ? nullptr : records_.data(),
                          static_cast<std::int32_t>(records_.size()));
    }
    const std::string& path() const { return path_; }
    std::int32_t elements() const { return elements_; }

private:
    std::filesystem::path dir_;
    std::string path_;
    std::int32_t elements_ = 0;
    std::vector<winding_record> records_;
};

void Import(benchmark::State& state, circuit_shape shape)
{
    bench_file file(shape, static_cast<std::int32_t>(state.range(0)));
    char error[512] = {};
    std::size_t peak = 0;
    for (auto _ : state) {
        // Each import starts from a fresh record, as a host's does.
        state.PauseTiming();
        ClearMemory(nullptr, nullptr);
        file.declare();
        const std::size_t before = g_held.load();
        g_peak = before;
        state.ResumeTiming();
        if (!ImportCircuit(file.path().c_str(), error)) {
            state.SkipWithError(error);
            break;
        }
        peak = std::max(peak, g_peak.load() - before);
    }
    if (g_circuit != nullptr) {
        state.counters["elements"] = file.elements();
        state.counters["nodes"] = g_circuit->node_count;
        state.counters["loops"] = g_circuit->loop_count;
        state.counters["nonzeros"] = static_cast<double>(g_circuit->loop_matrix.nonzeros());
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    state.SetItemsProcessed(state.iterations() * file.elements());
    ClearMemory(nullptr, nullptr);
}

void Ladder(benchmark::State& state)
{
    Import(state, circuit_shape::ladder);
}
void Grid(benchmark::State& state)
{
    Import(state, circuit_shape::grid);
}
void Machine(benchmark::State& state)
{
    Import(state, circuit_shape::machine);
}

// The sizes of the comparison; --benchmark_filter picks some of them (the
// quick pass of the test script takes the small ones).
void sizes(benchmark::internal::Benchmark* b)
{
    for (const int n : {1000, 10000, 50000, 200000})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(Ladder)->Apply(sizes);
BENCHMARK(Grid)->Apply(sizes);
BENCHMARK(Machine)->Apply(sizes);

// Keeps the memory an import frees in the process's heap for the next one, as
// the heap of a host that has imported before holds it: with the C library's
// defaults, blocks above its mapping threshold go back to the system when they
// are freed and are faulted in and cleared again by the next import, which
// makes the time of a large circuit depend on the cost of the system's page
// clearing (high and variable on virtual machines) rather than on the import.
// VRN_BENCH_DEFAULT_HEAP=1 in the environment keeps the library's defaults.
void keep_freed_memory()
{
#if defined(__GLIBC__)
    const char* keep_default = std::getenv("VRN_BENCH_DEFAULT_HEAP");
    if (keep_default != nullptr && std::strcmp(keep_default, "1") == 0)
        return;
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    keep_freed_memory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
