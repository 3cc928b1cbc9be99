// Whole in-process imports of generated schematics through the host's
// functions, the editor script written beside the file included:
//
//   schematic_bench [-r REPETITIONS] [-s ladder|probes|switches] [TERMINALS...]
//
// Defaults: 5 repetitions, the ladder, 10000 100000 1000000 terminals. Prints
// one table row per size: the terminals, wires and elements, the median time
// of an import and its growth from the size before. The probes and switches
// shapes (bench/circuits.h) draw a current probe or a voltage switch in every
// section, for the script's lookups of ammeters and controlling elements.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuits.h"
#include "vrncircuit/vrncircuit.h"

#if defined(_WIN32)
#include <process.h>
#define VRN_BENCH_PID() _getpid()
#else
#include <malloc.h>
#include <unistd.h>
#define VRN_BENCH_PID() getpid()
#endif

namespace {

// 1234567 as "1,234,567".
std::string grouped(std::int64_t value)
{
    std::string digits = std::to_string(value);
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

std::string duration_text(double seconds)
{
    char text[32];
    if (seconds < 1.0)
        std::snprintf(text, sizeof text, "%.3g ms", seconds * 1e3);
    else if (seconds < 100.0)
        std::snprintf(text, sizeof text, "%.3g s", seconds);
    else
        std::snprintf(text, sizeof text, "%.0f s", seconds);
    return text;
}

// The median of the times of `repetitions` imports of one generated schematic,
// each into a fresh record as a host's is; negative after a failed import.
double median_import(const std::string& path, int repetitions)
{
    std::vector<double> times;
    char error[512] = {};
    for (int i = 0; i < repetitions; ++i) {
        ClearMemory(nullptr, nullptr);
        InitializeWinding(nullptr, 0);
        const auto start = std::chrono::steady_clock::now();
        const bool imported = ImportCircuit(path.c_str(), error);
        const auto stop = std::chrono::steady_clock::now();
        if (!imported || g_circuit == nullptr || !g_circuit->script.written) {
            std::fprintf(stderr, "schematic_bench: %s: %s\n", path.c_str(),
                         imported ? "the editor script was not written" : error);
            return -1;
        }
        times.push_back(std::chrono::duration<double>(stop - start).count());
    }
    ClearMemory(nullptr, nullptr);
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// As in vrn_bench: the memory one import frees stays in the heap for the next.
void keep_freed_memory()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
#endif
}

int usage()
{
    std::fprintf(stderr, "usage: schematic_bench [-r REPETITIONS] [-s ladder|probes|switches] [TERMINALS...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int repetitions = 5;
    schematic_shape shape = schematic_shape::ladder;
    std::vector<std::int32_t> sizes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-r") == 0 && i + 1 < argc) {
            repetitions = std::atoi(argv[++i]);
            if (repetitions < 1)
                return usage();
            continue;
        }
        if (std::strcmp(argv[i], "-s") == 0 && i + 1 < argc) {
            if (!schematic_shape_of(argv[++i], shape))
                return usage();
            continue;
        }
        const long size = std::strtol(argv[i], nullptr, 10);
        if (size < 6 || size > 100000000)
            return usage();
        sizes.push_back(static_cast<std::int32_t>(size));
    }
    if (sizes.empty())
        sizes = {10000, 100000, 1000000};
    keep_freed_memory();

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vrn-schematic-bench-" + std::to_string(VRN_BENCH_PID()));
    std::filesystem::create_directories(dir);
    std::printf("| Terminals | Wires | Elements | Time per import | Growth from the size before |\n");
    std::printf("|---:|---:|---:|---:|---:|\n");
    int status = 0;
    double previous_time = 0;
    std::int32_t previous_size = 0;
    for (const std::int32_t size : sizes) {
        const generated_schematic s = make_schematic(size, shape);
        const std::string path =
            (dir / (schematic_shape_name(shape) + std::to_string(size) + ".ckt")).string();
        std::ofstream(path, std::ios::binary) << s.text;
        const double time = median_import(path, repetitions);
        if (time < 0) {
            status = 1;
            break;
        }
        std::string growth;
        if (previous_size > 0) {
            char text[64];
            std::snprintf(text, sizeof text, "×%.3g for ×%.3g", time / previous_time,
                          static_cast<double>(s.terminals) / previous_size);
            growth = text;
        }
        std::printf("| %s | %s | %s | %s | %s |\n", grouped(s.terminals).c_str(), grouped(s.wires).c_str(),
                    grouped(s.elements).c_str(), duration_text(time).c_str(), growth.c_str());
        std::fflush(stdout);
        previous_time = time;
        previous_size = s.terminals;
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return status;
}
