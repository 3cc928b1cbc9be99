// The tool's outputs of one import, made and checked.
#include "tool_outputs.h"

#include <algorithm>
#include <utility>

#include "elements/element_types.h"
#include "fuzz_support.h"
#include "report/report_dot.h"
#include "deck/waveforms.h"

// Runs one input through the tool's import and holds each output against the report it came from.
// A caller picks a speed from the input's length, passes it to the import, and hands the resulting
// report to the checks, which build the graph, table and picture from it and take the deck it
// already carries. The expected counts and table layout are derived from the report itself, so a
// dropped or split item shows as a mismatch. The speed depends on the length alone, so a stored
// input replays the same way.
std::optional<double> fuzz_speed(std::size_t input_size)
{
    if (input_size % 2 == 1)
        return 1500.0;
    return std::nullopt;
}

import_report tool_import(const std::string& path, std::vector<winding_option> windings,
                          const std::optional<double>& speed, bool keep_record)
{
    // The request main.cpp makes for these options.
    export_request request;
    request.speed_rpm = speed;
    request.points = k_fuzz_points;
    request.max_samples = k_fuzz_max_samples;
    request.element_texts = false;  // neither --json nor --netlist
    request.spice_deck = true;
    request.keep_record = keep_record;
    return run_import(path, std::move(windings), request);
}

csv_layout table_layout(const waveform_samples& samples)
{
    csv_layout layout;
    for (std::size_t a = 0; a < samples.axes.size(); ++a) {
        // The post-increment records the abscissa's index and reserves its column before the axis'
        // waveforms are counted. Two axes with 2 and 1 waveforms give abscissae 0 and 3 and 5
        // columns.
        layout.abscissae.push_back(layout.columns++);
        for (const sampled_waveform& w : samples.waveforms)
            layout.columns += w.axis == a ? 1 : 0;
        layout.rows = std::max(layout.rows, samples.axes[a].at.size());
    }
    return layout;
}

namespace {

// The couplings the deck writes: of two different inductors of the circuit,
// found by their exact names.
std::size_t deck_couplings(const import_report& report)
{
    std::size_t written = 0;
    for (const coupling_entry& k : report.couplings) {
        bool first = false;
        bool second = false;
        for (const element_view& e : report.elements) {
            if (e.kind() != kind_inductor)
                continue;
            first = first || e.name() == k.inductor1;
            second = second || e.name() == k.inductor2;
        }
        // A coupling of an inductor with itself sets both flags from one element, so the names are
        // compared as well.
        if (first && second && k.inductor1 != k.inductor2)
            ++written;
    }
    return written;
}

void expect_no_fault(const std::string& fault, const char* output, const import_report& report)
{
    fuzz_expect(fault.empty(), std::string(output) + " of " + report.file + ": " + fault);
}

}  // namespace

void check_tool_outputs(const import_report& report)
{
    // The graph, which the tool also writes for a failed import.
    const dot_reading graph = read_dot(dot_graph(report));
    expect_no_fault(graph.fault, "the graph", report);
    // The edge count means something only when the whole graph parsed.
    if (graph.fault.empty())
        fuzz_expect(graph.edges == report.elements.size(),
                    "the graph of " + report.file + " has " + std::to_string(graph.edges) + " edges for " +
                        std::to_string(report.elements.size()) + " elements");
    if (!report.ok)
        return;

    // Four elements and one written coupling give at least 5 element lines; with two current
    // probes, up to 7 are accepted.
    const std::size_t least = report.elements.size() + deck_couplings(report);
    expect_no_fault(deck_fault(report.spice_deck, least, least + report.current_probes.size()), "the deck",
                    report);

    const waveform_samples& samples = report.waveforms;
    for (const waveform_axis& axis : samples.axes)
        fuzz_expect(axis.at.size() >= static_cast<std::size_t>(k_fuzz_points),
                    "an axis of the waveforms of " + report.file + " with fewer samples than asked for");
    expect_no_fault(csv_fault(waveform_csv(samples), table_layout(samples)), "the waveform table", report);
    expect_no_fault(svg_fault(waveform_svg(samples, "Waveforms of " + report.file), k_path_points),
                    "the waveform picture", report);
}
