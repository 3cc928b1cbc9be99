// The ticks and value ranges of the waveform picture's panels.
#include "deck/plot_scales.h"

#include <algorithm>
#include <cmath>

#include "deck/waveforms.h"

namespace deck {

// Takes a fifth of the span as a rough step and rounds it up: 0 to 10 gives 2, so ticks 0, 2, ...
// 10.
std::vector<double> linear_ticks(double low, double high, bool degrees)
{
    const double span = high - low;
    const double rough = span / 5;
    const double power = std::pow(10, std::floor(std::log10(rough)));
    double step = power;
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= rough) {
            step = m * power;
            break;
        }
    if (degrees && rough >= 10 && rough <= 360)
        for (const double d : {15.0, 30.0, 45.0, 60.0, 90.0, 180.0, 360.0})
            if (d >= rough / 1.5) {
                step = d;
                break;
            }
    std::vector<double> ticks;
    // The tolerance keeps a tick that rounding puts just outside either end.
    for (double t = std::ceil(low / step - 1e-9) * step; t <= high + step * 1e-9; t += step)
        ticks.push_back(std::abs(t) < step * 1e-9 ? 0 : t);
    return ticks;
}

void value_range(const std::vector<double>& values, bool log_scale, double& low, double& high, double& scale)
{
    low = high = 0;
    scale = 1;
    bool any = false;
    for (const double v : values) {
        // With no finite value at all, the range becomes -1 to 1, or 0 to 1 in decades.
        if (!std::isfinite(v))
            continue;
        const double y = log_scale ? std::log10(v) : v;
        low = any ? std::min(low, y) : y;
        high = any ? std::max(high, y) : y;
        any = true;
    }
    if (log_scale) {
        // Whole decades: 0.02 to 500 becomes -2 to 3.
        low = std::floor(low);
        high = std::ceil(high);
        if (high <= low)
            high = low + 1;
        return;
    }
    // The factor 1.2 leaves room for the padding added below.
    if (!std::isfinite((high - low) * 1.2) || !std::isfinite(std::max(std::abs(low), std::abs(high)) * 1.2)) {
        scale = 0.125;
        low *= scale;
        high *= scale;
    }
    // Relative, so rounding noise on a large constant counts as flat; a constant 5 gets 4.5 to
    // 5.5.
    if (high - low <= 1e-12 * std::max(std::abs(low), std::abs(high))) {
        const double pad = low == 0 ? 1 : std::abs(low) * 0.1;
        low -= pad;
        high += pad;
        return;
    }
    const double pad = (high - low) * 0.06;
    low -= pad;
    high += pad;
}

bool wants_log_scale(const sampled_waveform& waveform)
{
    if (waveform.unit != "ohm")
        return false;
    double low = 0, high = 0;
    for (const double v : waveform.values) {
        if (std::isnan(v))
            continue;  // past the part shown
        if (!(v > 0) || !std::isfinite(v))
            return false;
        // Zero can mark "none yet" because only positive values get here.
        low = low == 0 ? v : std::min(low, v);
        high = std::max(high, v);
    }
    // Without values this is 0 / 0, a NaN that compares false: linear.
    return high / low > 1e3;
}

}  // namespace deck
