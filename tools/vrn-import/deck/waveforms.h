// The waveforms the host will see: every source that follows time, position or
// speed and every commutator bar's contact resistance, sampled with the
// library's own element evaluations, as a table and as a picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class vrn_circuit;

// The abscissae a waveform is sampled against.
enum class waveform_axis_kind { time, position, speed };

struct waveform_axis {
    waveform_axis_kind kind = waveform_axis_kind::time;
    std::string name;        // "time", "position", "speed"
    std::string unit;        // "s", "deg", "rpm"
    std::vector<double> at;  // the sample abscissae, rising, first to last
};

struct sampled_waveform {
    std::string name;         // the source's or bar's name
    std::string description;  // "voltage source", "current source", "commutator bar"
    std::string unit;         // "V", "A", "ohm"
    std::size_t axis = 0;     // index into waveform_samples::axes
    // After how much of the abscissa it repeats (a PULSE's PER, a PWL table's
    // span, a SIN's 1/FREQ, an SFFM's period at its highest frequency, a
    // bar's T); 0 when it does not.
    double period = 0;
    // Where its samples end: the axis' last abscissa, or less when showing it
    // all would take more than the limit; the values past it are NaN.
    double shown_to = 0;
    bool limited = false;  // shown_to falls short of the axis' end
    std::vector<double> values;  // one per abscissa of its axis
    // By abscissa: one of the evenly spread samples or of the waveform's own
    // (its corners, its periods' samples). The picture draws these alone,
    // straight lines between them being the waveform; the others are there
    // for the waveforms beside it on the axis.
    std::vector<bool> own;
};

struct waveform_samples {
    std::vector<waveform_axis> axes;  // only the axes a waveform uses, in the order time, position, speed
    std::vector<sampled_waveform> waveforms;  // in element order
    // Said to the author on standard error, code sample-limit: a waveform
    // shown over part of its axis only.
    std::vector<std::string> warnings;
    std::int32_t max_samples = 0;  // the limit the sampling had
};

constexpr std::int32_t k_default_points = 400;
// The most samples one waveform takes beyond the evenly spread ones, and the
// most --points asks for.
constexpr std::int32_t k_max_samples = 1000000;
// Samples a period of a SIN or SFFM gets at least.
constexpr std::int32_t k_samples_per_period = 24;

// Samples, at points abscissae from the first to the last each:
// - every source that follows the time over the circuit's .TRAN window, from 0
//   to its stop time (the deck's default window when the file gives none);
// - every position-following source and every bar over one period of
//   position from 0: one turn of 360 degrees, or the shortest span that holds
//   a turn and a whole number of each one's period (a PULSE's PER, a PWL
//   table's span, a SIN's 1/FREQ, a bar's T) when one of them does not divide
//   a turn;
// - every speed-following source from speed 0 to twice the given speed, or,
//   without one, to the end of its waveform's first period or table (1000 rpm
//   when it has none).
// Each value is what the element's evaluation gives with the process-wide
// time, position or speed set to the abscissa; they are restored afterwards.
//
// The points are the least: an axis' abscissae are the points evenly spread
// ones and, for each waveform on it, what it takes to be drawn as it is with
// straight lines between samples:
// - every corner of a PULSE or PWL (its next_breakpoint), and at a jump a
//   sample just beside it on the side whose value differs from the corner's;
// - the delays of an EXP, and samples along its rise and fall at fractions
//   and multiples of its time constants;
// - k_samples_per_period evenly spread ones for each period of a SIN, or of
//   an SFFM at its highest frequency;
// - the edges of a bar's contact, the position where its resistance reaches
//   the limit, and samples between them, every period.
// A waveform whose own samples would be more than max_samples (corners,
// counted without the pairs at jumps, or samples) is shown from the start of its axis to where that many reach; its
// values past it are NaN, and a warning says so.
// max_samples is that limit (lower in tests, to keep them small).
waveform_samples sample_waveforms(vrn_circuit& circuit, const std::optional<double>& speed_rpm,
                                  std::int32_t points, std::int32_t max_samples = k_max_samples);

// The samples as CSV: for each axis in use its abscissa column, then one
// column per waveform on it, each header "NAME [UNIT]"; one row per abscissa
// of the longest axis, the cells of a shorter axis and of a waveform past its
// shown part empty.
std::string waveform_csv(const waveform_samples& samples);

// The samples as an SVG picture: one panel per waveform, stacked, each with
// its axes, units, tick labels and a legend naming the waveform; a waveform
// shown over part of its axis says so in its panel. Each curve is drawn as
// paths of at most k_path_points points, so that no attribute grows beyond
// what an XML reader takes without being told to take more.
constexpr std::size_t k_path_points = 5000;
std::string waveform_svg(const waveform_samples& samples, const std::string& title);
