// Sampling the circuit's sources and bars; where each waveform is sampled
// beyond the evenly spread abscissae is sample_plans.cpp's, the samples as
// CSV waveform_csv.cpp's and as a picture waveform_plot.cpp's.
#include "deck/waveforms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "circuit/circuit.h"
#include "deck/sample_plans.h"
#include "deck/spice_export.h"
#include "elements/bar.h"
#include "elements/source.h"

namespace {

using deck::k_axis_kinds;
using deck::sample_plan;

constexpr double k_full_turn = 360;
constexpr double k_default_speed_range = 1000;

// The span of position that holds one turn and a whole number of every
// period: their least common multiple with 360 when all are whole numbers of
// degrees (up to ten turns), the longest of them and a turn otherwise.
double common_period(const std::vector<double>& periods)
{
    double longest = k_full_turn;
    long long lcm = static_cast<long long>(k_full_turn);
    bool whole = true;
    for (const double period : periods) {
        longest = std::max(longest, period);
        if (whole && period == std::floor(period) && period >= 1 && period <= 10 * k_full_turn) {
            lcm = std::lcm(lcm, static_cast<long long>(period));
            whole = lcm <= 10 * k_full_turn;
        } else {
            whole = false;
        }
    }
    return whole ? static_cast<double>(lcm) : longest;
}

double position_period_of(const vrn_element& element)
{
    const double period = element.kind == kind_bar
                              ? static_cast<const vrn_bar&>(element).period
                              : static_cast<const vrn_source&>(element).position_period();
    return period > 0 ? period : k_full_turn;
}

// Where a speed-following waveform without a given speed is worth looking:
// the end of its table or its first period.
double speed_extent(const vrn_source& source)
{
    const std::vector<double>& points = source.points;
    double end = 0;
    if (source.waveform == waveform_pwl && points.size() >= 2)
        end = points[points.size() - 2];
    else if (source.waveform == waveform_pulse)
        end = points[2] + points[6];
    else if (source.waveform == waveform_sin && points[2] > 0)
        end = points[3] + 1 / points[2];
    else if (source.waveform == waveform_exp)
        end = points[4] + 3 * points[5];
    return end > 0 && std::isfinite(end) ? end : 0;
}

// A number as the warnings write it.
std::string short_number(double x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", x);
    return text;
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
    abscissa_guard(const abscissa_guard&) = delete;
    abscissa_guard& operator=(const abscissa_guard&) = delete;

private:
    double time_, position_, speed_;
};

// The elements with a waveform, by the kind of axis they follow: 0 time,
// 1 position (and every commutator bar), 2 speed.
void waveforms_by_axis(const vrn_circuit& circuit, std::vector<vrn_element*> (&by_axis)[k_axis_kinds])
{
    for (const auto& slot : circuit.elements) {
        if (!slot)
            continue;
        if (slot->kind == kind_bar) {
            by_axis[1].push_back(slot.get());
            continue;
        }
        if (slot->kind != kind_voltage_source && slot->kind != kind_current_source)
            continue;
        const auto& source = static_cast<const vrn_source&>(*slot);
        if (source.waveform == waveform_dc)
            continue;
        by_axis[source.type_code == source_position ? 1
                : source.type_code == source_speed  ? 2
                                                    : 0]
            .push_back(slot.get());
    }
}

// Where each axis ends: the .TRAN stop, the common period of the position
// waveforms, and twice the speed given or the speeds the sources reach.
void axis_ends(const vrn_circuit& circuit, const std::vector<vrn_element*> (&by_axis)[k_axis_kinds],
               const std::optional<double>& speed_rpm, double (&ends)[k_axis_kinds])
{
    ends[0] = circuit.tran_step > 0 && circuit.tran_stop > 0 ? circuit.tran_stop : k_default_tran_stop;
    std::vector<double> periods;
    for (const vrn_element* element : by_axis[1])
        periods.push_back(position_period_of(*element));
    ends[1] = common_period(periods);
    if (speed_rpm && *speed_rpm > 0) {
        ends[2] = 2 * *speed_rpm;
    } else {
        ends[2] = 0;
        for (const vrn_element* element : by_axis[2])
            ends[2] = std::max(ends[2], speed_extent(static_cast<const vrn_source&>(*element)));
        if (!(ends[2] > 0))
            ends[2] = k_default_speed_range;
    }
}

// Marks the rows of the axis at which the abscissae xs lie.
void mark_rows(const std::vector<double>& at, const std::vector<double>& xs, std::vector<bool>& rows)
{
    for (const double x : xs)
        rows[static_cast<std::size_t>(std::lower_bound(at.begin(), at.end(), x) - at.begin())] = true;
}

// One waveform sampled at every row of its axis (a value that is no number
// past the part shown), its own rows its plan's samples and the evenly spread ones.
sampled_waveform sample_one(vrn_element& element, std::size_t kind, const waveform_axis& axis,
                            std::size_t axis_index, const sample_plan& plan,
                            const std::vector<double>& evenly)
{
    sampled_waveform waveform;
    waveform.name = element.name;
    waveform.axis = axis_index;
    waveform.description = element.kind == kind_bar              ? "commutator bar"
                           : element.kind == kind_voltage_source ? "voltage source"
                                                                 : "current source";
    waveform.unit = element.kind == kind_bar ? "ohm" : element.kind == kind_voltage_source ? "V" : "A";
    waveform.period = plan.period;
    waveform.shown_to = plan.shown_to;
    waveform.limited = plan.limited;
    waveform.own.assign(axis.at.size(), false);
    mark_rows(axis.at, evenly, waveform.own);
    mark_rows(axis.at, plan.at, waveform.own);
    waveform.values.reserve(axis.at.size());
    for (const double x : axis.at)
        waveform.values.push_back(x <= plan.shown_to ? deck::value_at(element, kind, x) : NAN);
    return waveform;
}

// The warning of a waveform shown over part of its axis only.
std::string sample_limit_warning(const sampled_waveform& waveform, const waveform_axis& axis, double end,
                                 std::int32_t max_samples)
{
    return "the " + waveform.description + " " + waveform.name +
           (waveform.period > 0 ? " repeats every " + short_number(waveform.period) + " " + axis.unit
                                : " has many corners") +
           ": drawing it from 0 to " + short_number(end) + " " + axis.unit + " takes more than the " +
           std::to_string(max_samples) +
           " samples a waveform may have, so the waveform table and picture show it from 0 to " +
           short_number(waveform.shown_to) + " " + axis.unit + " only";
}

}  // namespace

waveform_samples sample_waveforms(vrn_circuit& circuit, const std::optional<double>& speed_rpm,
                                  std::int32_t points, std::int32_t max_samples)
{
    std::vector<vrn_element*> by_axis[k_axis_kinds];
    waveforms_by_axis(circuit, by_axis);
    double ends[k_axis_kinds] = {};
    axis_ends(circuit, by_axis, speed_rpm, ends);

    static const char* const names[k_axis_kinds] = {"time", "position", "speed"};
    static const char* const units[k_axis_kinds] = {"s", "deg", "rpm"};
    static const waveform_axis_kind kinds[k_axis_kinds] = {
        waveform_axis_kind::time, waveform_axis_kind::position, waveform_axis_kind::speed};
    waveform_samples samples;
    samples.max_samples = max_samples;
    const abscissa_guard guard;
    for (std::size_t kind = 0; kind < k_axis_kinds; ++kind) {
        if (by_axis[kind].empty())
            continue;
        waveform_axis axis;
        axis.kind = kinds[kind];
        axis.name = names[kind];
        axis.unit = units[kind];
        const std::vector<double> evenly = deck::spread(0, ends[kind], points);
        axis.at = evenly;
        std::vector<sample_plan> plans;
        for (vrn_element* element : by_axis[kind]) {
            plans.push_back(deck::plan_samples(*element, kind, ends[kind], points, max_samples));
            axis.at.insert(axis.at.end(), plans.back().at.begin(), plans.back().at.end());
        }
        std::sort(axis.at.begin(), axis.at.end());
        axis.at.erase(std::unique(axis.at.begin(), axis.at.end()), axis.at.end());

        const std::size_t axis_index = samples.axes.size();
        for (std::size_t i = 0; i < by_axis[kind].size(); ++i) {
            sampled_waveform waveform =
                sample_one(*by_axis[kind][i], kind, axis, axis_index, plans[i], evenly);
            if (waveform.limited)
                samples.warnings.push_back(sample_limit_warning(waveform, axis, ends[kind], max_samples));
            samples.waveforms.push_back(std::move(waveform));
        }
        samples.axes.push_back(std::move(axis));
    }
    return samples;
}
