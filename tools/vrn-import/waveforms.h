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
    std::vector<double> at;  // the sample abscissae, first to last
};

struct sampled_waveform {
    std::string name;         // the source's or bar's name
    std::string description;  // "voltage source", "current source", "commutator bar"
    std::string unit;         // "V", "A", "ohm"
    std::size_t axis = 0;     // index into waveform_samples::axes
    double period = 0;        // after how much of the abscissa it repeats; 0 when it does not
    std::vector<double> values;
};

struct waveform_samples {
    std::vector<waveform_axis> axes;  // only the axes a waveform uses, in the order time, position, speed
    std::vector<sampled_waveform> waveforms;  // in element order
};

constexpr std::int32_t k_default_points = 400;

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
waveform_samples sample_waveforms(vrn_circuit& circuit, const std::optional<double>& speed_rpm,
                                  std::int32_t points);

// The samples as CSV: for each axis in use its abscissa column, then one
// column per waveform on it, each header "NAME [UNIT]"; one row per sample.
std::string waveform_csv(const waveform_samples& samples);

// The samples as an SVG picture: one panel per waveform, stacked, each with
// its axes, units, tick labels and a legend naming the waveform.
std::string waveform_svg(const waveform_samples& samples, const std::string& title);
