// The fuzz targets' run of vrn-import's own code on an input file: the import
// report, then the graph, the SPICE deck, the waveform table and the picture,
// each made as the tool makes it and checked by fuzz/output_checks.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/import_report.h"
#include "cli/options.h"
#include "output_checks.h"

// Samples per waveform in the fuzz runs, evenly spread and of a waveform's
// own (its corners, its periods' samples) at most: sampling costs an
// evaluation per sample and element, and a few samples reach every line of
// the table and the picture, the sample limit included.
constexpr std::int32_t k_fuzz_points = 16;
constexpr std::int32_t k_fuzz_max_samples = 200;

// The speed an input runs at, as --speed gives it: 1500 rpm for an input of
// odd length, none (the rotor stands still) for one of even length.
std::optional<double> fuzz_speed(std::size_t input_size);

// Imports path as `vrn-import --dot G --export-spice D --waveforms W --plot P
// --points 16 [--speed S] FILE` does, with the declared windings, a waveform
// taking k_fuzz_max_samples of its own at most. keep_record
// leaves the circuit record after the report, as the tool leaves it, for the
// caller to read and release; without it the record is released before the
// outputs are made, so that anything they took from it shows under the
// sanitizers.
import_report tool_import(const std::string& path, std::vector<winding_option> windings,
                          const std::optional<double>& speed, bool keep_record);

// The layout waveform_csv gives samples: per axis its abscissa column, then
// one per waveform on it, and a row per sample of the longest axis.
csv_layout table_layout(const waveform_samples& samples);

// Makes the graph of report, and after a successful import the deck (made by
// the import), the table and the picture, and reports every fault the output
// checks find in them, or an output that does not hold each element of the
// report once: one edge of the graph, one element line of the deck (a coupling
// of two inductors one more, a current probe perhaps one more for its sensing
// source).
void check_tool_outputs(const import_report& report);
