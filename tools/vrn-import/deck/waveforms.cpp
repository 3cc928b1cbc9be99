// Sampling the circuit's sources and bars, and the samples as CSV.
#include "deck/waveforms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "circuit/circuit.h"
#include "elements/bar.h"
#include "elements/source.h"
#include "deck/spice_export.h"

namespace {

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
    for (const double p : periods) {
        longest = std::max(longest, p);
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
    return end > 0 && std::isfinite(end) ? end : 0;
}

std::vector<double> spread(double first, double last, std::int32_t points)
{
    std::vector<double> at(static_cast<std::size_t>(points));
    for (std::int32_t i = 0; i < points; ++i)
        at[static_cast<std::size_t>(i)] =
            points == 1 ? first : first + (last - first) * static_cast<double>(i) / (points - 1);
    return at;
}

double* abscissa_of(std::size_t axis)
{
    return axis == 0 ? &g_time : axis == 1 ? &g_position : &g_speed;
}

// The waveform's value with the axis' abscissa at x: a source's term, a
// bar's resistance.
double value_at(vrn_element& e, std::size_t axis, double x)
{
    *abscissa_of(axis) = x;
    double source_term = 0;
    double coefficient = 0;
    e.evaluate(source_term, coefficient);
    return e.kind == kind_bar ? coefficient : source_term;
}

// The abscissae one waveform needs beyond the evenly spread ones, over
// [0, end], and how far they reach when there would be more than the limit.
struct sample_plan {
    std::vector<double> at;
    double shown_to = 0;
    bool limited = false;
    double period = 0;  // its shortest period, for the warning
};

class planner {
public:
    planner(vrn_element& e, std::size_t axis, double end, std::int32_t limit)
        : e_(e), axis_(axis), end_(end), limit_(static_cast<std::size_t>(limit))
    {
        plan_.shown_to = end;
    }

    // Takes x when it lies in the window; false once the samples are more
    // than the limit, the window then cut short before x.
    bool take(double x)
    {
        if (!(x >= 0 && x <= end_))
            return true;
        if (plan_.at.size() >= limit_) {
            cut(x);
            return false;
        }
        plan_.at.push_back(x);
        return true;
    }
    // A corner: itself, and, when done finds a jump there, a sample beside it.
    bool corner(double x)
    {
        if (x >= 0 && x <= end_)
            corners_.push_back(x);
        return take(x);
    }
    // The waveform past x is not shown: the window ends at the last sample before it.
    void cut(double x)
    {
        plan_.limited = true;
        double last = 0;
        for (const double a : plan_.at)
            if (a < x)
                last = std::max(last, a);
        plan_.shown_to = last;
    }
    void period(double p) { plan_.period = p; }
    std::int32_t limit() const { return static_cast<std::int32_t>(limit_); }

    // The samples, with one beside each corner shown on the side where the
    // waveform jumps away from its value at the corner, so that the step is
    // drawn upright (beyond the limit, which counts the corners). The two lie a millionth of a
    // millionth of the window away: over so little a ramp changes by far
    // less than a millionth of the largest value at a corner, a jump by more.
    sample_plan done()
    {
        double scale = 0;
        for (const double x : corners_)
            scale = std::max(scale, std::abs(value_at(e_, axis_, x)));
        const double d = 1e-12 * end_;
        for (const double x : corners_) {
            if (x - d < 0 || x + d > end_ || x > plan_.shown_to)
                continue;
            const double before = value_at(e_, axis_, x - d);
            const double at = value_at(e_, axis_, x);
            const double after = value_at(e_, axis_, x + d);
            if (std::abs(at - before) > 1e-6 * scale)
                plan_.at.push_back(x - d);
            if (std::abs(after - at) > 1e-6 * scale)
                plan_.at.push_back(x + d);
        }
        return std::move(plan_);
    }

private:
    vrn_element& e_;
    std::size_t axis_;
    double end_;
    std::size_t limit_;
    sample_plan plan_;
    std::vector<double> corners_;
};

// k_samples_per_period a period over [0, end], or over the start of it that
// the limit reaches.
void periodic(planner& plan, double period, double end, std::int32_t points)
{
    if (!(period > 0) || !std::isfinite(period))
        return;
    plan.period(period);
    const double wanted = std::ceil(end / period * k_samples_per_period) + 1;
    if (wanted <= points)
        return;
    const std::int32_t limit = plan.limit();
    if (wanted <= limit) {
        for (const double x : spread(0, end, static_cast<std::int32_t>(wanted)))
            plan.take(x);
        return;
    }
    const double reach = end * (limit - 1) / (wanted - 1);
    for (const double x : spread(0, reach, limit))
        plan.take(x);
    plan.cut(std::nextafter(reach, end));
}

// Every corner the source names from 0 on, as its own breakpoints give them.
// At the start of a period the rounding of x / PER can place x at the end
// of the period before, whose next corner is x itself: the search goes on
// from a hair past x.
void corners(planner& plan, vrn_source& s, std::size_t axis, double end)
{
    const double hair = 1e-9 * end;
    double x = 0;
    if (!plan.corner(0))
        return;
    for (;;) {
        double next = x;
        for (const double from : {x, x + hair}) {
            *abscissa_of(axis) = from;
            next = from;
            if (s.next_breakpoint(next) == 0)
                return;
            if (next > from)
                break;
        }
        if (!(next > x) || next > end || !plan.corner(next))
            return;
        x = next;
    }
}

// The delays of an EXP, and its rise and fall at fractions and multiples of
// the time constants, where the curve bends most.
void exp_samples(planner& plan, const vrn_source& s)
{
    const double* p = s.points.data();
    const double td1 = p[2], tau1 = p[3], td2 = p[4], tau2 = p[5];
    plan.corner(td1);
    plan.corner(td2);
    static const double steps[] = {0.05, 0.125, 0.25, 0.5, 0.75, 1, 1.5, 2, 3, 4, 6};
    for (const double f : steps) {
        if (td1 + f * tau1 < td2)
            plan.take(td1 + f * tau1);
        plan.take(td2 + f * tau2);
    }
}

// Every period of a bar: the edges of full contact, the position where the
// resistance reaches the limit, and samples between them, geometrically
// closer towards the limit, where the resistance climbs fastest.
void bar_samples(planner& plan, const vrn_bar& b, double end)
{
    const double period = b.period > 0 ? b.period : 0;
    plan.period(period);
    const double near = std::abs(b.widb - b.widc) / 2;
    const double far = (b.widb + b.widc) / 2;
    if (!(far > near))
        return;
    // r (far - near) / (far - d) reaches the limit at far - r (far - near) / limit.
    const double limit_at = std::max(near, far - b.r * (far - near) / g_resistance_limit);
    std::vector<double> offsets{near, limit_at};
    constexpr int k_ramp_samples = 12;
    for (int j = 1; j < k_ramp_samples; ++j) {
        const double d = far - (far - near) * std::pow((far - limit_at) / (far - near),
                                                       static_cast<double>(j) / k_ramp_samples);
        offsets.push_back(d);
    }
    std::sort(offsets.begin(), offsets.end());
    // The repetitions that reach into [0, end]; counted apart from their
    // index, which a bar far from 0 makes too large to count by one.
    const double first = period > 0 ? std::floor((0 - b.value - far) / period) : 0;
    const double last = period > 0 ? std::ceil((end - b.value + far) / period) : 0;
    for (double n = 0; n <= last - first && n <= plan.limit(); ++n) {
        const double centre = b.value + (first + n) * period;
        for (auto d = offsets.rbegin(); d != offsets.rend(); ++d)
            if (!plan.take(centre - *d))
                return;
        for (const double d : offsets)
            if (!plan.take(centre + d))
                return;
    }
}

sample_plan plan_samples(vrn_element& e, std::size_t axis, double end, std::int32_t points,
                         std::int32_t limit)
{
    planner plan(e, axis, end, limit);
    if (e.kind == kind_bar) {
        bar_samples(plan, static_cast<const vrn_bar&>(e), end);
        return plan.done();
    }
    auto& s = static_cast<vrn_source&>(e);
    const double* p = s.points.data();
    switch (s.waveform) {
        case waveform_pulse:
        case waveform_pwl:
            plan.period(s.position_period());
            corners(plan, s, axis, end);
            break;
        case waveform_exp:
            exp_samples(plan, s);
            break;
        case waveform_sin:
            periodic(plan, p[2] > 0 ? 1 / p[2] : 0, end, points);
            break;
        case waveform_sffm: {
            const double highest = std::abs(p[2]) + std::abs(p[3] * p[4]);
            periodic(plan, highest > 0 ? 1 / highest : 0, end, points);
            break;
        }
        default:
            break;
    }
    return plan.done();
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

// CSV quoting: a field with a comma, a quote or a line break is quoted, its
// quotes doubled.
std::string csv_field(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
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

// The elements with a waveform, by the axis they follow: 0 time, 1 position
// (and every commutator bar), 2 speed.
void waveforms_by_axis(const vrn_circuit& circuit, std::vector<vrn_element*> (&by_axis)[3])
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
        const auto& s = static_cast<const vrn_source&>(*slot);
        if (s.waveform == waveform_dc)
            continue;
        by_axis[s.type_code == source_position ? 1
                : s.type_code == source_speed  ? 2
                                               : 0]
            .push_back(slot.get());
    }
}

// Where each axis ends: the .TRAN stop, the common period of the position
// waveforms, and twice the speed given or the speeds the sources reach.
void axis_ends(const vrn_circuit& circuit, const std::vector<vrn_element*> (&by_axis)[3],
               const std::optional<double>& speed_rpm, double (&ends)[3])
{
    ends[0] = circuit.tran_step > 0 && circuit.tran_stop > 0 ? circuit.tran_stop : k_default_tran_stop;
    std::vector<double> periods;
    for (const vrn_element* e : by_axis[1])
        periods.push_back(position_period_of(*e));
    ends[1] = common_period(periods);
    if (speed_rpm && *speed_rpm > 0) {
        ends[2] = 2 * *speed_rpm;
    } else {
        ends[2] = 0;
        for (const vrn_element* e : by_axis[2])
            ends[2] = std::max(ends[2], speed_extent(static_cast<const vrn_source&>(*e)));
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
sampled_waveform sample_one(vrn_element& e, std::size_t a, const waveform_axis& axis, std::size_t axis_index,
                            const sample_plan& plan, const std::vector<double>& evenly)
{
    sampled_waveform w;
    w.name = e.name;
    w.axis = axis_index;
    w.description = e.kind == kind_bar              ? "commutator bar"
                    : e.kind == kind_voltage_source ? "voltage source"
                                                    : "current source";
    w.unit = e.kind == kind_bar ? "ohm" : e.kind == kind_voltage_source ? "V" : "A";
    w.period = plan.period;
    w.shown_to = plan.shown_to;
    w.limited = plan.limited;
    w.own.assign(axis.at.size(), false);
    mark_rows(axis.at, evenly, w.own);
    mark_rows(axis.at, plan.at, w.own);
    w.values.reserve(axis.at.size());
    for (const double x : axis.at)
        w.values.push_back(x <= plan.shown_to ? value_at(e, a, x) : NAN);
    return w;
}

// The warning of a waveform shown over part of its axis only.
std::string sample_limit_warning(const sampled_waveform& w, const waveform_axis& axis, double end,
                                 std::int32_t max_samples)
{
    return "the " + w.description + " " + w.name +
           (w.period > 0 ? " repeats every " + short_number(w.period) + " " + axis.unit : " has many corners") +
           ": drawing it from 0 to " + short_number(end) + " " + axis.unit + " takes more than the " +
           std::to_string(max_samples) +
           " samples a waveform may have, so the waveform table and picture show it from 0 to " +
           short_number(w.shown_to) + " " + axis.unit + " only";
}

}  // namespace

waveform_samples sample_waveforms(vrn_circuit& circuit, const std::optional<double>& speed_rpm,
                                  std::int32_t points, std::int32_t max_samples)
{
    std::vector<vrn_element*> by_axis[3];
    waveforms_by_axis(circuit, by_axis);
    double ends[3] = {};
    axis_ends(circuit, by_axis, speed_rpm, ends);

    static const char* const names[3] = {"time", "position", "speed"};
    static const char* const units[3] = {"s", "deg", "rpm"};
    static const waveform_axis_kind kinds[3] = {waveform_axis_kind::time, waveform_axis_kind::position,
                                                waveform_axis_kind::speed};
    waveform_samples samples;
    samples.max_samples = max_samples;
    const abscissa_guard guard;
    for (std::size_t a = 0; a < 3; ++a) {
        if (by_axis[a].empty())
            continue;
        waveform_axis axis;
        axis.kind = kinds[a];
        axis.name = names[a];
        axis.unit = units[a];
        const std::vector<double> evenly = spread(0, ends[a], points);
        axis.at = evenly;
        std::vector<sample_plan> plans;
        for (vrn_element* e : by_axis[a]) {
            plans.push_back(plan_samples(*e, a, ends[a], points, max_samples));
            axis.at.insert(axis.at.end(), plans.back().at.begin(), plans.back().at.end());
        }
        std::sort(axis.at.begin(), axis.at.end());
        axis.at.erase(std::unique(axis.at.begin(), axis.at.end()), axis.at.end());

        const std::size_t axis_index = samples.axes.size();
        for (std::size_t i = 0; i < by_axis[a].size(); ++i) {
            sampled_waveform w = sample_one(*by_axis[a][i], a, axis, axis_index, plans[i], evenly);
            if (w.limited)
                samples.warnings.push_back(sample_limit_warning(w, axis, ends[a], max_samples));
            samples.waveforms.push_back(std::move(w));
        }
        samples.axes.push_back(std::move(axis));
    }
    return samples;
}

std::string waveform_csv(const waveform_samples& samples)
{
    std::string out;
    std::size_t rows = 0;
    bool first = true;
    const auto cell = [&](const std::string& text) {
        out += (first ? "" : ",") + text;
        first = false;
    };
    for (std::size_t a = 0; a < samples.axes.size(); ++a) {
        cell(csv_field(samples.axes[a].name + " [" + samples.axes[a].unit + "]"));
        rows = std::max(rows, samples.axes[a].at.size());
        for (const sampled_waveform& w : samples.waveforms)
            if (w.axis == a)
                cell(csv_field(w.name + " [" + w.unit + "]"));
    }
    out += "\n";
    for (std::size_t row = 0; row < rows; ++row) {
        first = true;
        for (std::size_t a = 0; a < samples.axes.size(); ++a) {
            const std::vector<double>& at = samples.axes[a].at;
            cell(row < at.size() ? csv_number(at[row]) : "");
            for (const sampled_waveform& w : samples.waveforms)
                if (w.axis == a)
                    cell(row < w.values.size() && at[row] <= w.shown_to && std::isfinite(w.values[row])
                             ? csv_number(w.values[row])
                             : "");
        }
        out += "\n";
    }
    return out;
}
