// Sampling the circuit's sources and bars, and the samples as CSV.
#include "waveforms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "circuit/circuit.h"
#include "elements/bar.h"
#include "elements/source.h"
#include "spice_export.h"

namespace {

// The turn is the shortest position span sampled; the speed range applies when neither a given
// speed nor a waveform yields one.
constexpr double k_full_turn = 360;
constexpr double k_default_speed_range = 1000;

// The span of position that holds one turn and a whole number of every
// period: their least common multiple with 360 when all are whole numbers of
// degrees (up to ten turns), the longest of them and a turn otherwise.
double common_period(const std::vector<double>& periods)
{
    // Starting from a turn makes 360 the result for an empty list and the lower bound for any
    // other.
    double longest = k_full_turn;
    long long lcm = static_cast<long long>(k_full_turn);
    bool whole = true;
    for (const double p : periods) {
        longest = std::max(longest, p);
        // Periods of 90 keep 360, and 144 gives 720. A period of 7.5, or 7 together with 11
        // (27720, above 3600), ends the search for a multiple, and only the longest counts. Both
        // operands are at most 3600 here, so the multiple cannot overflow.
        if (whole && p == std::floor(p) && p >= 1 && p <= 10 * k_full_turn) {
            lcm = std::lcm(lcm, static_cast<long long>(p));
            whole = lcm <= 10 * k_full_turn;
        } else {
            whole = false;
        }
    }
    return whole ? static_cast<double>(lcm) : longest;
}

double position_period_of(const vrn_element& e)
{
    // Anything that is not a bar is cast to a source, so only elements of the position list may be
    // passed.
    if (e.kind == kind_bar) {
        const double t = static_cast<const vrn_bar&>(e).period;
        return t > 0 ? t : k_full_turn;
    }
    const double p = static_cast<const vrn_source&>(e).position_period();
    return p > 0 ? p : k_full_turn;
}

// Where a speed-following waveform without a given speed is worth looking:
// the end of its table or its first period.
double speed_extent(const vrn_source& s)
{
    // The parameters are in SPICE order: a PULSE ends its first period at TD + PER, a SIN at TD +
    // 1/FREQ, and an EXP is followed for three time constants after its second delay. A PWL table
    // holds pairs, so its last abscissa is second from the end.
    const std::vector<double>& p = s.points;
    double end = 0;
    if (s.waveform == waveform_pwl && p.size() >= 2)
        end = p[p.size() - 2];
    else if (s.waveform == waveform_pulse)
        end = p[2] + p[6];
    else if (s.waveform == waveform_sin && p[2] > 0)
        end = p[3] + 1 / p[2];
    else if (s.waveform == waveform_exp)
        end = p[4] + 3 * p[5];
    // Zero tells sample_waveforms that this source suggests no range.
    return end > 0 && std::isfinite(end) ? end : 0;
}

std::vector<double> spread(double first, double last, std::int32_t points)
{
    std::vector<double> at(static_cast<std::size_t>(points));
    // Each abscissa is computed from its index, so rounding does not build up: 5 points over 0 to
    // 360 give 0, 90, 180, 270 and 360. A single point is first itself, as points - 1 would be a
    // zero divisor.
    for (std::int32_t i = 0; i < points; ++i)
        at[static_cast<std::size_t>(i)] =
            points == 1 ? first : first + (last - first) * static_cast<double>(i) / (points - 1);
    return at;
}

// Restores the process-wide abscissae that the sampling moves.
class abscissa_guard {
public:
    abscissa_guard() : time_(g_time), position_(g_position), speed_(g_speed) {}
    ~abscissa_guard()
    {
        g_time = time_;
        g_position = position_;
        g_speed = speed_;
    }
    // Not copyable, since each copy would write the saved values back at its own end.
    abscissa_guard(const abscissa_guard&) = delete;
    abscissa_guard& operator=(const abscissa_guard&) = delete;

private:
    double time_, position_, speed_;
};

// CSV quoting: a field with a comma, a quote or a line break is quoted, its
// quotes doubled.
std::string csv_field(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    // For example, a"b,c becomes "a""b,c".
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

std::string csv_number(double x)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.10G", x);
    return text;
}

}  // namespace

waveform_samples sample_waveforms(vrn_circuit& circuit, const std::optional<double>& speed_rpm,
                                  std::int32_t points)
{
    // Index 0 is time, 1 position and 2 speed; ends, names, units and kinds below follow the same
    // order.
    std::vector<vrn_element*> by_axis[3];
    for (const auto& slot : circuit.elements) {
        if (!slot)
            continue;
        if (slot->kind == kind_bar) {
            by_axis[1].push_back(slot.get());
            continue;
        }
        if (slot->kind != kind_voltage_source && slot->kind != kind_current_source)
            continue;
        const auto& s = static_cast<const vrn_source&>(*slot);
        // A constant source follows no abscissa and gets no curve.
        if (s.waveform == waveform_dc)
            continue;
        // Every type code other than the position and speed ones counts as time-following.
        by_axis[s.type_code == source_position ? 1
                : s.type_code == source_speed  ? 2
                                               : 0]
            .push_back(slot.get());
    }

    double ends[3] = {};
    // The file's window counts only when both its step and its stop are positive.
    ends[0] = circuit.tran_step > 0 && circuit.tran_stop > 0 ? circuit.tran_stop : k_default_tran_stop;
    std::vector<double> periods;
    for (const vrn_element* e : by_axis[1])
        periods.push_back(position_period_of(*e));
    ends[1] = common_period(periods);
    if (speed_rpm && *speed_rpm > 0) {
        // The given speed falls in the middle of the axis: 1500 rpm is sampled from 0 to 3000. A
        // zero or negative speed is treated as none given.
        ends[2] = 2 * *speed_rpm;
    } else {
        // All speed-following sources share one axis, so the one that reaches furthest sets its
        // end.
        for (const vrn_element* e : by_axis[2])
            ends[2] = std::max(ends[2], speed_extent(static_cast<const vrn_source&>(*e)));
        if (!(ends[2] > 0))
            ends[2] = k_default_speed_range;
    }

    static const char* const names[3] = {"time", "position", "speed"};
    static const char* const units[3] = {"s", "deg", "rpm"};
    static const waveform_axis_kind kinds[3] = {waveform_axis_kind::time, waveform_axis_kind::position,
                                                waveform_axis_kind::speed};
    waveform_samples samples;
    // Must exist before the first abscissa is written below. Its destructor also runs when an
    // evaluation throws.
    const abscissa_guard guard;
    for (int a = 0; a < 3; ++a) {
        if (by_axis[a].empty())
            continue;
        waveform_axis axis;
        axis.kind = kinds[a];
        axis.name = names[a];
        axis.unit = units[a];
        axis.at = spread(0, ends[a], points);
        // The index the axis will have once it is pushed after its waveforms. Unused axes are
        // skipped, so with only position and speed in use these are 0 and 1.
        const std::size_t axis_index = samples.axes.size();
        for (vrn_element* e : by_axis[a]) {
            sampled_waveform w;
            w.name = e->name;
            w.axis = axis_index;
            w.description = e->kind == kind_bar              ? "commutator bar"
                            : e->kind == kind_voltage_source ? "voltage source"
                                                             : "current source";
            w.unit = e->kind == kind_bar ? "ohm" : e->kind == kind_voltage_source ? "V" : "A";
            if (e->kind == kind_bar) {
                // The bar's own value, without the full turn that position_period_of puts in for a
                // missing one.
                w.period = static_cast<const vrn_bar&>(*e).period;
            } else {
                const auto& s = static_cast<const vrn_source&>(*e);
                // An EXP runs once, so it reports 0, which the plot reads as not repeating.
                w.period =
                    s.waveform == waveform_pulse || s.waveform == waveform_pwl || s.waveform == waveform_sin
                        ? s.position_period()
                        : 0;
            }
            for (const double x : axis.at) {
                double* abscissa = a == 0 ? &g_time : a == 1 ? &g_position : &g_speed;
                *abscissa = x;
                double source_term = 0;
                double coefficient = 0;
                // One call yields both results: a bar's resistance is read from the coefficient, a
                // source's value from the source term. One value per abscissa keeps values and
                // axis.at the same length.
                e->evaluate(source_term, coefficient);
                w.values.push_back(e->kind == kind_bar ? coefficient : source_term);
            }
            samples.waveforms.push_back(std::move(w));
        }
        samples.axes.push_back(std::move(axis));
    }
    return samples;
}

std::string waveform_csv(const waveform_samples& samples)
{
    std::string out;
    // The longest axis sets the row count; shorter columns are filled with empty cells, so that
    // later columns stay in place.
    std::size_t rows = 0;
    bool first = true;
    // Puts the comma before every cell but the first of a line, so first must be set again at the
    // start of each row.
    const auto cell = [&](const std::string& text) {
        out += (first ? "" : ",") + text;
        first = false;
    };
    // Columns are grouped by axis, as in "time [s],V1 [V],position [deg],B1 [ohm]". The row loop
    // below must walk axes and waveforms in the same order, or values end up under the wrong
    // header.
    for (std::size_t a = 0; a < samples.axes.size(); ++a) {
        cell(csv_field(samples.axes[a].name + " [" + samples.axes[a].unit + "]"));
        rows = std::max(rows, samples.axes[a].at.size());
        for (const sampled_waveform& w : samples.waveforms)
            if (w.axis == a)
                cell(csv_field(w.name + " [" + w.unit + "]"));
    }
    // Without any axis the result is this single line break.
    out += "\n";
    for (std::size_t row = 0; row < rows; ++row) {
        first = true;
        for (std::size_t a = 0; a < samples.axes.size(); ++a) {
            const std::vector<double>& at = samples.axes[a].at;
            cell(row < at.size() ? csv_number(at[row]) : "");
            for (const sampled_waveform& w : samples.waveforms)
                if (w.axis == a)
                    cell(row < w.values.size() ? csv_number(w.values[row]) : "");
        }
        out += "\n";
    }
    return out;
}
