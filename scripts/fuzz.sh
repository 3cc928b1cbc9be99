#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each for a while on a copy of its seed
# corpus, with its dictionary. Prints each target's execution count. A finding
# (a crash, a sanitizer report, a broken promise) fails the script; libFuzzer
# leaves the input in the run folder, to be added to fuzz/regressions/TARGET/.
#
# Environment:
#   VRN_FUZZ_SECONDS  seconds per target (default 60)
#   VRN_FUZZ_JOBS     parallel fuzzing processes per target (default 1)
#   VRN_FUZZ_TARGETS  the targets (default: "netlist expression schematic")
#   VRN_BUILD_ROOT    where the build folder goes (default: build)
#   VRN_JOBS          parallel build jobs (default: nproc)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_root=${VRN_BUILD_ROOT:-build}
case "$build_root" in
/*) ;;
*) build_root="$root/$build_root" ;;
esac
seconds=${VRN_FUZZ_SECONDS:-60}
fuzz_jobs=${VRN_FUZZ_JOBS:-1}
targets=${VRN_FUZZ_TARGETS:-netlist expression schematic}
jobs=${VRN_JOBS:-$(nproc 2>/dev/null || echo 4)}
dir="$build_root/fuzz"

compiler=$(command -v clang++ || command -v clang++-14 || true)
if [ -z "$compiler" ]; then
    echo "error: clang++ is not installed (Debian: clang and libclang-rt-14-dev)" >&2
    exit 1
fi

generator=()
if command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
fi
cmake -S "$root" -B "$dir" "${generator[@]}" -DCMAKE_CXX_COMPILER="$compiler" \
    -DCMAKE_C_COMPILER="${compiler%++}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVRN_BUILD_TESTS=OFF -DVRN_BUILD_FUZZERS=ON >/dev/null
cmake --build "$dir" -j "$jobs" --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done)

# The inputs become files, in a folder of this run that goes with it; a memory
# file system keeps the disk out of the way.
temp_parent=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    temp_parent=/dev/shm
fi
temp_root=$(mktemp -d "$temp_parent/vrn-fuzz-run.XXXXXX")
trap 'rm -rf "$temp_root"' EXIT
export TMPDIR="$temp_root"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
status=0
for target in $targets; do
    run="$dir/run-$target"
    rm -rf "$run"
    mkdir -p "$run/corpus"
    cp "$root/fuzz/corpus/$target/"* "$run/corpus/"
    if [ -d "$root/fuzz/regressions/$target" ]; then
        cp "$root/fuzz/regressions/$target/"* "$run/corpus/" 2>/dev/null || true
    fi
    log="$run/fuzz.log"
    parallel=()
    if [ "$fuzz_jobs" -gt 1 ]; then
        parallel=(-fork="$fuzz_jobs")
    fi
    if (cd "$run" && "$dir/fuzz/fuzz_$target" "${parallel[@]}" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len=8192 -dict="$root/fuzz/dictionaries/$target.dict" \
        -print_final_stats=1 corpus >"$log" 2>&1); then
        result=ok
    else
        result=FAILED
        status=1
        tail -n 40 "$log" >&2
    fi
    # libFuzzer ends with "Done N runs in T second(s)"; with -fork the last
    # status line "#N: ..." carries the count of all its jobs.
    runs=$( (grep -o 'Done [0-9]* runs' "$log" || true) | awk '{s += $2} END {print s + 0}')
    if [ "$runs" = 0 ]; then
        runs=$( (grep -o '^#[0-9]*' "$log" || true) | tail -n 1 | tr -d '#')
    fi
    echo "fuzz $target: $result, ${runs:-0} executions in $seconds s ($fuzz_jobs job(s))"
done
exit $status
