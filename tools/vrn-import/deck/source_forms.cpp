// The sources' forms in the SPICE deck: ngspice's own waveforms where they
// give the circuit's values, corner tables and behavioural sources where they
// would not.
#include "deck/source_forms.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "deck/deck_words.h"
#include "elements/source.h"

namespace deck {
namespace {

// How the deck's abscissa, the time, maps onto a source's own: x = scale * t,
// or a fixed x when the source does not move.
struct motion {
    bool moves = true;
    double scale = 1;  // units of the source's abscissa per second
    double fixed = 0;  // the abscissa when it does not move
};

motion motion_of(const vrn_source& source, const std::optional<double>& rpm)
{
    if (source.type_code == source_position) {
        if (rpm && *rpm > 0)
            return {true, 6 * *rpm, 0};
        return {false, 1, 0};  // a standstill, given as --speed 0 or by no speed at all
    }
    if (source.type_code == source_speed)
        return {false, 1, rpm ? *rpm : 0};
    return {};  // time, and host types other than position and speed
}

// A table ngspice can hold: abscissae that never decrease (two equal ones make
// a jump) over a span that is not empty.
bool pwl_ordered(const vrn_source& source)
{
    const std::vector<double>& points = source.points;
    if (points.size() < 4 || !(points[points.size() - 2] > points[0]))
        return false;
    for (std::size_t i = 2; i + 1 < points.size(); i += 2)
        if (!(points[i] >= points[i - 2]))
            return false;
    return true;
}

// A PULSE or PWL source over one period as the corner table ngspice repeats:
// the times (seconds, from 0) and values of every corner, a jump as two
// points at one time (pwl_text moves the second just after the first).
// repeats is false for a waveform that does not repeat, which then holds its
// last value.
struct corner_table {
    std::vector<double> times;
    std::vector<double> values;
    bool repeats = true;
};

// The abscissae of one period from 0 where the waveform may bend or jump,
// rising, with the period's end (or the last corner's when it does not
// repeat); table.repeats is set on the way.
std::vector<double> corner_abscissae(const vrn_source& source, corner_table& table)
{
    const std::vector<double>& points = source.points;
    double period = 0;
    std::vector<double> bends;
    if (source.waveform == waveform_pulse) {
        const double td = points[2], tr = points[3], tf = points[4], pw = points[5];
        period = points[6];
        for (const double corner : {td, td + tr, td + tr + pw, td + tr + pw + tf})
            bends.push_back(corner);
    } else {
        period = points[points.size() - 2] - points[0];
        for (std::size_t i = 0; i + 1 < points.size(); i += 2)
            bends.push_back(points[i]);
    }
    table.repeats = period > 0;
    double end = 0;
    std::vector<double> corners = {0};
    for (double corner : bends) {
        if (table.repeats)
            corner -= period * std::floor(corner / period);
        if (corner >= 0)
            corners.push_back(corner);
        end = std::max(end, corner);
    }
    if (table.repeats)
        end = period;
    corners.push_back(end);
    std::sort(corners.begin(), corners.end());
    const double tiny = 1e-12 * std::max(1.0, end);
    corners.erase(
        std::unique(corners.begin(), corners.end(), [&](double a, double b) { return b - a <= tiny; }),
        corners.end());
    return corners;
}

corner_table corners_of(const vrn_source& source, double scale)
{
    corner_table table;
    const std::vector<double> corners = corner_abscissae(source, table);
    // Between two corners the waveform is a straight line; its values at the
    // ends from inside the segment come from two inner points.
    const auto add = [&](double x, double value) {
        if (!table.values.empty() && table.times.back() == x / scale && table.values.back() == value)
            return;
        table.times.push_back(x / scale);
        table.values.push_back(value);
    };
    if (corners.size() == 1) {
        add(0, source.value_at(0));
        return table;
    }
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        const double a = corners[i], b = corners[i + 1];
        const double v1 = source.value_at(a + (b - a) / 3);
        const double v2 = source.value_at(a + 2 * (b - a) / 3);
        const double slope_part = v2 - v1;
        double start = v1 - slope_part;
        double stop = v2 + slope_part;
        // Round-off in the extrapolation would read as a tiny jump.
        const double at_a = source.value_at(a), at_b = source.value_at(b);
        const double scale_v = std::max({1.0, std::abs(v1), std::abs(v2)}) * 1e-9;
        if (std::abs(start - at_a) <= scale_v)
            start = at_a;
        if (std::abs(stop - at_b) <= scale_v)
            stop = at_b;
        add(a, start);
        add(b, stop);
    }
    return table;
}

// The table as ngspice's PWL. ngspice wants its times to increase, so the
// second point of a jump comes a millionth of the table's span after the first.
std::string pwl_text(const corner_table& table)
{
    const double span = table.times.empty() ? 0 : table.times.back() - table.times.front();
    const double nudge = span > 0 ? span * 1e-6 : 1e-12;
    std::string text = "PWL(";
    double previous = 0;
    for (std::size_t i = 0; i < table.times.size(); ++i) {
        double time = table.times[i];
        if (i > 0 && !(time > previous))
            time = previous + nudge;
        previous = time;
        text += (i > 0 ? " " : "") + number(time) + " " + number(table.values[i]);
    }
    text += ")";
    if (table.repeats)
        text += " r=0";
    return text;
}

// The source as a behavioural expression of time; only EXP needs it.
std::string exp_expression(const vrn_source& source, double scale)
{
    const std::vector<double>& points = source.points;
    const double v1 = points[0], v2 = points[1], td1 = points[2], tau1 = points[3], td2 = points[4],
                 tau2 = points[5];
    const std::string x = scale == 1 ? std::string("time") : "(" + number(scale) + "*time)";
    const std::string fall = number(v2) + "-(" + number(v2 - v1) + ")*(1-exp(-(" + x + "-(" + number(td2) +
                             "))/(" + number(tau2) + ")))";
    std::string rise = fall;
    if (td2 > td1) {
        const double norm = 1 - std::exp(-(td2 - td1) / tau1);
        rise = "(" + x + "<=" + number(td2) + ")?(" + number(v1) + "+(" + number((v2 - v1) / norm) +
               ")*(1-exp(-(" + x + "-(" + number(td1) + "))/(" + number(tau1) + ")))):(" + fall + ")";
    }
    return "(" + x + "<=" + number(td1) + ")?(" + number(v1) + "):(" + rise + ")";
}

// A source that follows the rotor standing still: its value at the fixed
// abscissa as a DC source.
void standstill_form(const vrn_source& source, double abscissa, source_form& form)
{
    const double value = source.value_at(abscissa);
    form.note = source.name + " follows the rotor " +
                (source.type_code == source_speed ? "speed; here its value at " + number(abscissa) + " rpm"
                                                  : std::string("position; here its value at position 0"));
    form.text = "DC " + number(value);
    if (std::isnan(value))
        form.note += ", which is no number: 0 instead";
    else if (!std::isfinite(value))
        form.note += ", which is beyond the double range: the largest number of its sign instead";
}

std::string pulse_text(const vrn_source& source, double scale)
{
    const std::vector<double>& points = source.points;
    const double td = points[2], tr = points[3], tf = points[4], pw = points[5], per = points[6];
    // ngspice holds V1 before TD, where the pulse train here already
    // runs; both agree when the delay leaves room for a whole pulse.
    if (per > 0 && td >= 0 && tr >= 0 && tf >= 0 && pw >= 0 && td + tr + pw + tf <= per)
        return "PULSE(" + number(points[0]) + " " + number(points[1]) + " " + number(td / scale) + " " +
               number(tr / scale) + " " + number(tf / scale) + " " + number(pw / scale) + " " +
               number(per / scale) + ")";
    return pwl_text(corners_of(source, scale));
}

void pwl_form(const vrn_source& source, double scale, source_form& form)
{
    const std::vector<double>& points = source.points;
    if (!pwl_ordered(source)) {
        form.text = "DC " + number(source.value_at(0));
        form.note =
            source.name + ": the PWL abscissae go back or span nothing; written as the value at abscissa 0";
    } else if (points[0] == 0) {
        // The table repeats from its first point, as ngspice's r=0 does.
        corner_table table;
        for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
            table.times.push_back(points[i] / scale);
            table.values.push_back(points[i + 1]);
        }
        form.text = pwl_text(table);
    } else {
        form.text = pwl_text(corners_of(source, scale));
    }
}

std::string sin_text(const std::vector<double>& points, double scale)
{
    const double vo = points[0], va = points[1], freq = points[2], td = points[3], theta = points[4];
    if (points.size() > 5) {
        // ngspice adds the phase where the circuit subtracts it.
        return "SIN(" + number(vo) + " " + number(va) + " " + number(freq * scale) + " " +
               number(td / scale) + " " + number(theta * scale) + " " +
               number(points[5] == 0 ? 0.0 : -points[5]) + ")";
    }
    // Without a phase the sine runs before its delay too: the delay
    // becomes a phase, and the damping's growth before it a larger
    // amplitude.
    return "SIN(" + number(vo) + " " + number(va * std::exp(theta * td)) + " " + number(freq * scale) +
           " 0 " + number(theta * scale) + " " + number(td == 0 ? 0.0 : -360 * freq * td) + ")";
}

std::string sffm_text(const std::vector<double>& points, double scale)
{
    return "SFFM(" + number(points[0]) + " " + number(points[1]) + " " + number(points[2] * scale) + " " +
           number(points[3]) + " " + number(points[4] * scale) + ")";
}

}  // namespace

source_form source_form_of(const vrn_source& source, const std::optional<double>& rpm)
{
    source_form form;
    form.letter = source.kind == kind_voltage_source ? 'V' : 'I';
    if (source.waveform == waveform_dc) {
        form.text = "DC " + number(source.value);
        return form;
    }
    const motion movement = motion_of(source, rpm);
    if (!movement.moves) {
        standstill_form(source, movement.fixed, form);
        return form;
    }
    const double scale = movement.scale;
    if (source.type_code == source_position)
        form.note =
            source.name + " follows the rotor position; here " + number(scale) + " degrees per second";
    switch (source.waveform) {
        case waveform_pulse:
            form.text = pulse_text(source, scale);
            break;
        case waveform_pwl:
            pwl_form(source, scale, form);
            break;
        case waveform_sin:
            form.text = sin_text(source.points, scale);
            break;
        case waveform_sffm:
            form.text = sffm_text(source.points, scale);
            break;
        case waveform_exp:
            form.letter = 'B';
            form.text = std::string(source.kind == kind_voltage_source ? "V" : "I") + "={" +
                        exp_expression(source, scale) + "}";
            break;
        default:
            form.text = "DC " + number(source.value);
            break;
    }
    return form;
}

}  // namespace deck
