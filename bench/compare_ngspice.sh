#!/usr/bin/env bash
# Times vrn-import whole-process against "ngspice -b" on the same generated
# decks, the two runs of each repetition one after the other, and prints the
# median times, their ratio and each program's peak resident memory.
#
#   bench/compare_ngspice.sh [-f] [-r REPETITIONS] [-s "SHAPES"] [-n "SIZES"] BUILD_DIR
#
# BUILD_DIR holds vrn-import and bench/make_circuit (a build configured with
# -DVRN_BUILD_BENCHMARKS=ON). Defaults: 5 repetitions, the shapes ladder, grid
# and machine, the sizes 1000 10000 50000. vrn-import gets the deck's
# windings as --winding arguments on the command line, which the system copies
# into the new process (about 6 ms for the 25,000 windings of the
# 50,000-element machine); with -f they come from a winding file
# (--winding-file) instead, as a field model of thousands of windings would
# declare them. Each run is timed by bench/run_timed, which spawns the program
# with its argument list already built (so that this shell's own expansion of
# the windings is not counted) and reads its peak memory from the system.
set -euo pipefail

repetitions=5
shapes="ladder grid machine"
sizes="1000 10000 50000"
winding_file=0
while getopts "fr:s:n:" option; do
    case "$option" in
    f) winding_file=1 ;;
    r) repetitions=$OPTARG ;;
    s) shapes=$OPTARG ;;
    n) sizes=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
if [ $# -ne 1 ]; then
    echo "usage: $0 [-f] [-r REPETITIONS] [-s SHAPES] [-n SIZES] BUILD_DIR" >&2
    exit 2
fi
build=$1
tool=$build/vrn-import
generator=$build/bench/make_circuit
timer=$build/bench/run_timed
for program in "$tool" "$generator" "$timer"; do
    if [ ! -x "$program" ]; then
        echo "error: $program is missing (build with -DVRN_BUILD_BENCHMARKS=ON)" >&2
        exit 2
    fi
done
for program in ngspice; do
    if ! command -v "$program" >/dev/null 2>&1; then
        echo "error: $program is not installed" >&2
        exit 2
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs one program once; prints its wall time in seconds and its peak memory
# in KiB.
measure() {
    "$timer" "$@"
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

printf '| shape | elements | vrn-import | ngspice -b | ngspice / vrn-import | vrn-import peak | ngspice peak |\n'
printf '|---|---:|---:|---:|---:|---:|---:|\n'
for shape in $shapes; do
    for size in $sizes; do
        deck=$work/$shape-$size.spi
        elements=$("$generator" "$shape" "$size" "$deck" "$work/windings")
        if [ "$winding_file" = 1 ]; then
            # The generator writes "-w" and SPEC lines; the winding file holds the SPECs.
            grep -vx -- '-w' "$work/windings" >"$work/windings.txt" || true
            windings=(--winding-file "$work/windings.txt")
        else
            mapfile -t windings <"$work/windings"
        fi
        : >"$work/vrn" && : >"$work/ngspice"
        for ((i = 0; i < repetitions; i++)); do
            measure "$tool" "${windings[@]}" "$deck" >>"$work/vrn"
            measure ngspice -b "$deck" >>"$work/ngspice"
        done
        vrn_time=$(cut -d' ' -f1 "$work/vrn" | median)
        ng_time=$(cut -d' ' -f1 "$work/ngspice" | median)
        vrn_peak=$(cut -d' ' -f2 "$work/vrn" | sort -n | tail -1)
        ng_peak=$(cut -d' ' -f2 "$work/ngspice" | sort -n | tail -1)
        awk -v s="$shape" -v n="$elements" -v a="$vrn_time" -v b="$ng_time" -v pa="$vrn_peak" -v pb="$ng_peak" 'BEGIN {
            r = a > 0 ? sprintf("%.1f", b / a) : "-"
            printf "| %s | %d | %.1f ms | %.1f ms | %s | %.1f MiB | %.1f MiB |\n", s, n, a * 1000, b * 1000, r, pa / 1024, pb / 1024 }'
    done
done
