// The samples each waveform needs of its own: a PULSE's or PWL's corners, an
// EXP's delays and bends, a SIN's or SFFM's periods, a bar's contact edges.
#include "deck/sample_plans.h"

#include <algorithm>
#include <cmath>

#include "deck/waveforms.h"
#include "elements/bar.h"
#include "elements/source.h"

namespace deck {
namespace {

double* abscissa_of(std::size_t kind)
{
    return kind == 0 ? &g_time : kind == 1 ? &g_position : &g_speed;
}

class planner {
public:
    planner(vrn_element& element, std::size_t kind, double end, std::int32_t limit)
        : element_(element), kind_(kind), end_(end), limit_(static_cast<std::size_t>(limit))
    {
        plan_.shown_to = end;
    }

    // Adds a sample at x when x lies in the window; false once the samples
    // are more than the limit, the window then cut short before x.
    bool add_sample(double x)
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
        return add_sample(x);
    }
    // The waveform past x is not shown: the window ends at the last sample before it.
    void cut(double x)
    {
        plan_.limited = true;
        double last = 0;
        for (const double sample : plan_.at)
            if (sample < x)
                last = std::max(last, sample);
        plan_.shown_to = last;
    }
    void period(double shortest) { plan_.period = shortest; }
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
            scale = std::max(scale, std::abs(value_at(element_, kind_, x)));
        const double beside = 1e-12 * end_;
        for (const double x : corners_) {
            if (x - beside < 0 || x + beside > end_ || x > plan_.shown_to)
                continue;
            const double before = value_at(element_, kind_, x - beside);
            const double at = value_at(element_, kind_, x);
            const double after = value_at(element_, kind_, x + beside);
            if (std::abs(at - before) > 1e-6 * scale)
                plan_.at.push_back(x - beside);
            if (std::abs(after - at) > 1e-6 * scale)
                plan_.at.push_back(x + beside);
        }
        return std::move(plan_);
    }

private:
    vrn_element& element_;
    std::size_t kind_;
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
            plan.add_sample(x);
        return;
    }
    const double reach = end * (limit - 1) / (wanted - 1);
    for (const double x : spread(0, reach, limit))
        plan.add_sample(x);
    plan.cut(std::nextafter(reach, end));
}

// Every corner the source names from 0 on, as its own breakpoints give them.
// At the start of a period the rounding of x / PER can place x at the end
// of the period before, whose next corner is x itself: the search goes on
// from a hair past x.
void corners(planner& plan, vrn_source& source, std::size_t kind, double end)
{
    const double hair = 1e-9 * end;
    double x = 0;
    if (!plan.corner(0))
        return;
    for (;;) {
        double next = x;
        for (const double from : {x, x + hair}) {
            *abscissa_of(kind) = from;
            next = from;
            if (source.next_breakpoint(next) == 0)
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
void exp_samples(planner& plan, const vrn_source& source)
{
    const double* points = source.points.data();
    const double td1 = points[2], tau1 = points[3], td2 = points[4], tau2 = points[5];
    plan.corner(td1);
    plan.corner(td2);
    static const double steps[] = {0.05, 0.125, 0.25, 0.5, 0.75, 1, 1.5, 2, 3, 4, 6};
    for (const double fraction : steps) {
        if (td1 + fraction * tau1 < td2)
            plan.add_sample(td1 + fraction * tau1);
        plan.add_sample(td2 + fraction * tau2);
    }
}

// Every period of a bar: the edges of full contact, the position where the
// resistance reaches the limit, and samples between them, geometrically
// closer towards the limit, where the resistance climbs fastest.
void bar_samples(planner& plan, const vrn_bar& bar, double end)
{
    const double period = bar.period > 0 ? bar.period : 0;
    plan.period(period);
    const double near = std::abs(bar.widb - bar.widc) / 2;
    const double far = (bar.widb + bar.widc) / 2;
    if (!(far > near))
        return;
    // r (far - near) / (far - d) reaches the limit at far - r (far - near) / limit.
    const double limit_at = std::max(near, far - bar.r * (far - near) / g_resistance_limit);
    std::vector<double> offsets{near, limit_at};
    constexpr int k_ramp_samples = 12;
    for (int j = 1; j < k_ramp_samples; ++j) {
        const double offset = far - (far - near) * std::pow((far - limit_at) / (far - near),
                                                            static_cast<double>(j) / k_ramp_samples);
        offsets.push_back(offset);
    }
    std::sort(offsets.begin(), offsets.end());
    // The repetitions that reach into [0, end]; counted apart from their
    // index, which a bar far from 0 makes too large to count by one.
    const double first = period > 0 ? std::floor((0 - bar.value - far) / period) : 0;
    const double last = period > 0 ? std::ceil((end - bar.value + far) / period) : 0;
    for (double repetition = 0; repetition <= last - first && repetition <= plan.limit(); ++repetition) {
        const double centre = bar.value + (first + repetition) * period;
        for (auto offset = offsets.rbegin(); offset != offsets.rend(); ++offset)
            if (!plan.add_sample(centre - *offset))
                return;
        for (const double offset : offsets)
            if (!plan.add_sample(centre + offset))
                return;
    }
}

}  // namespace

std::vector<double> spread(double first, double last, std::int32_t points)
{
    std::vector<double> at(static_cast<std::size_t>(points));
    for (std::int32_t i = 0; i < points; ++i)
        at[static_cast<std::size_t>(i)] =
            points == 1 ? first : first + (last - first) * static_cast<double>(i) / (points - 1);
    return at;
}

double value_at(vrn_element& element, std::size_t kind, double x)
{
    *abscissa_of(kind) = x;
    double source_term = 0;
    double coefficient = 0;
    element.evaluate(source_term, coefficient);
    return element.kind == kind_bar ? coefficient : source_term;
}

sample_plan plan_samples(vrn_element& element, std::size_t kind, double end, std::int32_t points,
                         std::int32_t limit)
{
    planner plan(element, kind, end, limit);
    if (element.kind == kind_bar) {
        bar_samples(plan, static_cast<const vrn_bar&>(element), end);
        return plan.done();
    }
    auto& source = static_cast<vrn_source&>(element);
    const double* parameters = source.points.data();
    switch (source.waveform) {
        case waveform_pulse:
        case waveform_pwl:
            plan.period(source.position_period());
            corners(plan, source, kind, end);
            break;
        case waveform_exp:
            exp_samples(plan, source);
            break;
        case waveform_sin:
            periodic(plan, parameters[2] > 0 ? 1 / parameters[2] : 0, end, points);
            break;
        case waveform_sffm: {
            const double highest = std::abs(parameters[2]) + std::abs(parameters[3] * parameters[4]);
            periodic(plan, highest > 0 ? 1 / highest : 0, end, points);
            break;
        }
        default:
            break;
    }
    return plan.done();
}

}  // namespace deck
