#!/usr/bin/env bash
# Builds and runs every test in four configurations: native, native with
# AddressSanitizer and UndefinedBehaviorSanitizer, and the 32-bit and 64-bit
# Windows DLLs cross-built with mingw-w64 whose tests run under wine.
#
# Environment:
#   VRN_BUILD_ROOT       where the build folders go (default: build)
#   VRN_JOBS             parallel build and test jobs (default: nproc)
#   VRN_REQUIRE_WINDOWS  1: a missing cross toolchain or wine is a failure,
#                        not a skip (for both Windows configurations)
#   VRN_CONFIGS          the configurations to run
#                        (default: "native asan windows windows64")
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_root=${VRN_BUILD_ROOT:-build}
case "$build_root" in
/*) ;;
*) build_root="$root/$build_root" ;;
esac
jobs=${VRN_JOBS:-$(nproc 2>/dev/null || echo 4)}
configs=${VRN_CONFIGS:-native asan windows windows64}
require_windows=${VRN_REQUIRE_WINDOWS:-0}

generator=()
if command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
fi

step() {
    printf '\n==== %s\n' "$*"
}

# Configures, builds and tests one configuration.
#   run_config <name> <cmake configure arguments...>
run_config() {
    local name=$1
    shift
    local dir="$build_root/$name"
    step "$name: configure ($dir)"
    cmake -S "$root" -B "$dir" "${generator[@]}" --preset "$name" "$@"
    step "$name: build"
    cmake --build "$dir" -j "$jobs"
    step "$name: test"
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --no-tests=error
}

# Tells why a Windows configuration cannot run here, or nothing when it can.
#   windows_missing <i686|x86_64>
windows_missing() {
    local arch=$1 tool
    for tool in "$arch-w64-mingw32-gcc-posix" "$arch-w64-mingw32-g++-posix" \
        "$arch-w64-mingw32-windres" "$arch-w64-mingw32-objdump" wine wineserver; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "$tool is not installed"
            return
        fi
    done
    if [ ! -f /usr/src/googletest/CMakeLists.txt ]; then
        echo "the GoogleTest sources (/usr/src/googletest) are not installed"
        return
    fi
    # 32-bit programs need Debian's wine32 package beside wine, 64-bit ones wine64.
    local wine_package=wine32:i386
    if [ "$arch" = x86_64 ]; then
        wine_package=wine64
    fi
    if command -v dpkg >/dev/null 2>&1 && ! dpkg -s "$wine_package" >/dev/null 2>&1; then
        echo "${wine_package%:*} is not installed"
        return
    fi
}

started=$(date +%s)
skipped_windows=""
for config in $configs; do
    case "$config" in
    native)
        # With Google Benchmark installed the native build also runs a quick
        # pass of the benchmarks among its tests.
        native_args=()
        if [ -f /usr/include/benchmark/benchmark.h ]; then
            native_args+=(-DVRN_BUILD_BENCHMARKS=ON)
        fi
        run_config native "${native_args[@]}"
        ;;
    asan)
        # Any report stops the test that made it.
        export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1"
        export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
        run_config asan
        unset ASAN_OPTIONS UBSAN_OPTIONS
        ;;
    windows | windows64)
        arch=i686
        if [ "$config" = windows64 ]; then
            arch=x86_64
        fi
        missing=$(windows_missing "$arch")
        if [ -n "$missing" ]; then
            if [ "$require_windows" = 1 ]; then
                echo "error: the $config configuration cannot run: $missing." >&2
                exit 1
            fi
            skipped_windows="$skipped_windows $config ($missing)"
            step "$config: SKIPPED ($missing)"
            continue
        fi
        run_config "$config"
        ;;
    *)
        echo "error: unknown configuration '$config' (native, asan, windows or windows64)" >&2
        exit 2
        ;;
    esac
done

step "done in $(($(date +%s) - started)) s: $configs"
if [ -n "$skipped_windows" ]; then
    echo "NOTE: Windows builds and their tests under wine were SKIPPED:$skipped_windows."
    echo "      Install g++-mingw-w64-i686, g++-mingw-w64-x86-64, wine, wine64 and wine32"
    echo "      (after dpkg --add-architecture i386) to run them."
fi
