// Where a waveform is sampled beyond the evenly spread abscissae of its axis,
// so that straight lines between its samples draw it as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class vrn_element;

namespace deck {

// The axes by their kind: 0 time, 1 position (and every commutator bar), 2 speed.
constexpr std::size_t k_axis_kinds = 3;

// points abscissae evenly spread from first to last (first alone for one).
std::vector<double> spread(double first, double last, std::int32_t points);

// The waveform's value with the process-wide abscissa of the axis kind at x:
// a source's term, a bar's resistance.
double value_at(vrn_element& element, std::size_t kind, double x);

// The abscissae one waveform needs beyond the evenly spread ones, over
// [0, end], and how far they reach when there would be more than the limit.
struct sample_plan {
    std::vector<double> at;
    double shown_to = 0;
    bool limited = false;
    double period = 0;  // its shortest period, for the warning
};

// The plan of the element's waveform on the axis of that kind over [0, end],
// beside points evenly spread samples, of at most limit samples.
sample_plan plan_samples(vrn_element& element, std::size_t kind, double end, std::int32_t points,
                         std::int32_t limit);

}  // namespace deck
