// The scales of the waveform picture's panels: their ticks and value ranges.
#pragma once

#include <vector>

struct sampled_waveform;

namespace deck {

// Ticks 1, 2 or 5 times a power of ten apart, about five over [low, high];
// angles in degrees get steps that divide a full turn.
std::vector<double> linear_ticks(double low, double high, bool degrees = false);

// The value range of a panel, widened a little so the curve does not touch
// the frame; a flat curve gets a range around its value. The range is in the
// panel's units: the values times `scale`, a power of two below 1 when the
// values span more than a double holds (a sine of amplitude 1.7e308), so
// that the range, its padding and every position drawn stay finite.
void value_range(const std::vector<double>& values, bool log_scale, double& low, double& high, double& scale);

// A bar's resistance spans many decades between contact and none: it is drawn
// on a logarithmic scale.
bool wants_log_scale(const sampled_waveform& waveform);

}  // namespace deck
