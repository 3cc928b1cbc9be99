#!/usr/bin/env bash
# Records what vrn-import prints for every circuit file it is given, so that a
# change meant to keep the outputs can be checked byte for byte:
#
#   scripts/snapshot.sh build/native/vrn-import /tmp/before FILE_OR_FOLDER...
#   (change, rebuild)
#   scripts/snapshot.sh build/native/vrn-import /tmp/after FILE_OR_FOLDER...
#   diff -r /tmp/before /tmp/after
#
# Each file is imported from a copy in a scratch folder (a .ckt import writes
# its editor script beside the circuit; the originals are never touched), once
# without windings and once with every inductor of the file declared as a
# winding, each as text, --json, --netlist and --strict with the DOT graph, the
# SPICE deck, the waveforms and the plot. Standard output, standard error and
# the exit status of every run are recorded, and every file the run wrote.
set -u
tool=$(realpath "$1"); out=$2; shift 2
mkdir -p "$out"
scratch=$(mktemp -d); trap 'rm -rf "$scratch"' EXIT
find "$@" -type f \( -name '*.spi' -o -name '*.sph' -o -name '*.ckt' \) | sort |
while IFS= read -r file; do
  key=$(printf '%s' "$file" | tr '/' '_')
  work="$scratch/$key"; mkdir -p "$work"
  cp "$file" "$work/"
  src="${file%.*}.src"; [ -f "$src" ] && cp "$src" "$work/"
  base=$(basename "$file")
  windings=()
  while IFS= read -r name; do windings+=(-w "$name"); done < <(
    grep -aoE '^[[:space:]]*[Ll][A-Za-z0-9_]+' "$file" | sed -E 's/^[[:space:]]*[Ll]//' | sort -u | head -20)
  for set in none all; do
    if [ "$set" = none ]; then args=(); else args=("${windings[@]}"); fi
    for mode in text json netlist strict; do
      case $mode in
        text) opts=() ;; json) opts=(--json) ;; netlist) opts=(--netlist) ;;
        strict) opts=(--strict --dot g.dot --export-spice deck.cir --waveforms w.csv --plot p.svg) ;;
      esac
      run="$out/$key.$set.$mode"
      (cd "$work" && "$tool" ${args[@]+"${args[@]}"} "${opts[@]}" "$base" >"$run.out" 2>"$run.err"; echo $? >"$run.status")
      for f in g.dot deck.cir w.csv p.svg VeltrCkt.vbs; do
        [ -f "$work/$f" ] && mv "$work/$f" "$run.$f"
      done
    done
  done
done
exit 0
