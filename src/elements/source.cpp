#include "elements/source.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "circuit/error_text.h"
#include "circuit/fixed_text.h"
#include "circuit/text.h"
#include "elements/model_text.h"

namespace {

// The angle of one full turn as the waveforms use it.
constexpr double k_two_pi = 6.283185307;

// Margin by which a corner must lie ahead of the abscissa.
constexpr double k_corner_margin = 1e-10;

// The waveform code that a keyword with count values names, or -1 when the
// keyword names none or the count does not fit it.
std::int32_t waveform_for(const char* keyword, std::int32_t count)
{
    // The counts accepted here are what keeps the waveform functions inside their values. A PWL
    // needs whole pairs and at least two of them, so 4 or 6 values pass and 5 do not; a SIN may
    // carry a sixth value, the phase.
    const waveform_names* named = waveform_of_keyword(keyword);
    switch (named != nullptr ? named->code : waveform_dc) {
        case waveform_sin:
            return count >= 5 ? waveform_sin : -1;
        case waveform_sffm:
            return count == 5 ? waveform_sffm : -1;
        case waveform_exp:
            return count == 6 ? waveform_exp : -1;
        case waveform_pulse:
            return count == 7 ? waveform_pulse : -1;
        case waveform_pwl:
            return count >= 4 && count % 2 == 0 ? waveform_pwl : -1;
        default:
            return -1;
    }
}

// x rounded to a stored double. A 32-bit x87 build keeps quotients in wider
// registers, where 1/0.05 lies just below 20; the period test must see the
// double that the arithmetic gives.
double as_stored(double x)
{
    // volatile forces a write to memory and a read back, which drops the extra register bits.
    volatile double stored = x;
    return stored;
}

// The value v of a ramp from a to b at the fraction f of its way (0 to 1), as
// the waveform's own arithmetic gives it; when that overflows (a and b so far
// apart that their difference is beyond the double range, or a ramp so steep
// that its slope is) the weighted sum of a and b, which lies between them.
double on_ramp(double v, double a, double b, double f)
{
    if (std::isfinite(v) || !std::isfinite(a) || !std::isfinite(b))
        return v;
    f = f < 0 ? 0 : f > 1 ? 1 : f;
    return a * (1 - f) + b * f;
}

double exp_value(const double* p, double x)
{
    const double v1 = p[0], v2 = p[1], td1 = p[2], tau1 = p[3], td2 = p[4], tau2 = p[5];
    if (x <= td1)
        return v1;
    if (x <= td2) {
        // A time constant of 0 is an immediate step.
        if (tau1 == 0)
            return v2;
        const double rise = 1 - std::exp(-(x - td1) / tau1);
        const double whole = 1 - std::exp(-(td2 - td1) / tau1);
        return on_ramp(v1 + (v2 - v1) * rise / whole, v1, v2, rise / whole);
    }
    if (tau2 == 0)
        return v1;
    const double f = 1 - std::exp(-(x - td2) / tau2);
    return on_ramp(v2 - (v2 - v1) * f, v2, v1, f);
}

double pulse_value(const double* p, double x)
{
    const double v1 = p[0], v2 = p[1], td = p[2], tr = p[3], tf = p[4], pw = p[5], per = p[6];
    double z = x - td;
    if (per != 0)
        z -= per * std::floor((x - td) / per);
    else if (z < 0)
        return v1;  // a pulse that does not repeat starts at TD
    if (z < 0)
        z = 0;  // rounding of the repetition
    if (z == 0 || z >= tr + pw + tf)
        return v1;
    if (z < tr)
        return on_ramp(v1 + z * (v2 - v1) / tr, v1, v2, z / tr);
    if (z <= tr + pw)
        return v2;
    return on_ramp(v2 + (z - tr - pw) * (v1 - v2) / tf, v2, v1, (z - tr - pw) / tf);
}

double pwl_value(const double* p, std::int32_t count, double x)
{
    const std::int32_t m = count / 2;
    const double x0 = p[0];
    const double span = p[2 * (m - 1)] - x0;
    if (span == 0)
        return x < x0 ? p[1] : p[2 * (m - 1) + 1];
    const double u = x - span * std::floor((x - x0) / span);
    std::int32_t i = 1;
    while (u >= p[2 * i] && i < m - 1)
        ++i;
    const double xa = p[2 * (i - 1)], ya = p[2 * (i - 1) + 1];
    const double xb = p[2 * i], yb = p[2 * i + 1];
    // A vertical segment holds its end value.
    if (xb == xa)
        return yb;
    return on_ramp(ya + (yb - ya) / (xb - xa) * (u - xa), ya, yb, (u - xa) / (xb - xa));
}

double sffm_value(const double* p, double x)
{
    const double vo = p[0], va = p[1], fc = p[2], mdi = p[3], fs = p[4];
    return vo + va * std::sin(k_two_pi * fc * x + mdi * std::sin(k_two_pi * fs * x));
}

double sin_value(const double* p, std::int32_t count, double x)
{
    const double vo = p[0], va = p[1], freq = p[2], td = p[3], theta = p[4];
    // A sixth value does two things: it holds vo up to td, and it delays the sine by that many
    // degrees. With five values the formula also applies before td.
    const bool with_phase = count > 5;
    if (with_phase && x <= td)
        return vo;
    const double phi = with_phase ? p[5] * k_two_pi / 360 : 0;
    return vo + va * std::sin(k_two_pi * freq * (x - td) - phi) * std::exp(-theta * (x - td));
}

// The first of the candidates that lies ahead of x by more than the margin.
bool first_ahead(const double* candidates, int n, double x, double& time)
{
    // Takes the first match, not the smallest, so callers pass the candidates in ascending order.
    // The margin keeps an abscissa that rounding left just short of a corner from getting that
    // same corner again. time is written only on success.
    for (int j = 0; j < n; ++j) {
        if (x < candidates[j] - k_corner_margin) {
            time = candidates[j];
            return true;
        }
    }
    return false;
}

}  // namespace

bool is_position_period(double p)
{
    // 20 and 45 pass; 50 fails because 360 leaves a remainder of 10, and 0.02, the period of a 50
    // Hz sine, fails the lower bound.
    return p >= 10 && p <= 360 && p == std::floor(p) && std::fmod(360.0, p) == 0;
}

double vrn_source::position_period() const
{
    const std::size_t n = points.size();
    if (waveform == waveform_pulse && n >= 7)
        return points[6];
    if (waveform == waveform_pwl && n >= 2)
        return as_stored(points[n - 2] - points[0]);
    if (waveform == waveform_sin && n >= 3 && points[2] != 0)
        return as_stored(1 / points[2]);
    return 0;
}

vrn_source::vrn_source(const char* name_text, std::int32_t n1, std::int32_t n2, double v)
    : vrn_element(name_text, n1, n2, v, nullptr, 0)
{
    // Any first letter other than V makes a current source.
    kind = (name[0] == 'V' || name[0] == 'v') ? kind_voltage_source : kind_current_source;
    // A source refers to no model, so nothing is left to resolve.
    model_resolved = true;
}

bool vrn_source::parse_model(const char* text)
{
    const char* received = text != nullptr ? text : "";
    const char* rest = received;
    // A leading number is read without a scale word. A word that is no finite
    // decimal number is no leading number: the text is then read as a keyword
    // and refused as any other word that names no waveform.
    if (is_number_start(rest[0]) && scan_decimal(rest, value)) {
        rest = token_at(received, 1);
        if (rest == nullptr)
            return true;
    }

    char copy[k_text_size];
    copy_field(copy, view_of(rest));
    upper_case(copy);
    replace_first(copy, '(', ' ');
    replace_first(copy, ')', '\0');

    char keyword[k_text_size] = {};
    char second[k_text_size] = {};
    if (const char* at = token_at(copy, 0))
        copy_first_word(at, keyword);
    if (const char* at = token_at(copy, 1))
        copy_first_word(at, second);
    waveform = waveform_dc;

    if (std::strcmp(keyword, "DC") == 0 && read_value(second, value))
        return true;

    type_code = source_time;
    if (std::strstr(received, "TYPE=POS") != nullptr)
        type_code = source_position;
    if (std::strstr(received, "POSITION") != nullptr)
        type_code = source_position;
    if (std::strstr(received, "SPEED") != nullptr)
        type_code = source_speed;

    // The values: the words after the keyword up to the first that is none. A
    // value is a finite decimal number, with a scale word that keeps it within
    // the double range; a word that only starts like a number (an overflow,
    // an infinity, NaN, a hexadecimal form, a lone sign) is none.
    std::vector<double> values;
    for (const char* at = token_at(copy, 1); at != nullptr; at = token_at(at, 1)) {
        char word[k_text_size];
        double v = 0;
        if (!copy_first_word(at, word) || !read_value(word, v))
            break;
        values.push_back(v);
    }
    const auto count = static_cast<std::int32_t>(values.size());
    const std::int32_t code = waveform_for(keyword, count);
    if (code < 0)
        return fail(failure_code::source_text_invalid, "Invalid source %s format.", name.c_str());

    points = std::move(values);
    point_count = count;
    waveform = code;

    if (is_position_period(position_period()) && type_code == source_time)
        type_code = source_position;
    return true;
}

double vrn_source::abscissa() const
{
    if (type_code == source_position)
        return g_position;
    if (type_code == source_speed)
        return g_speed;
    return g_time;
}

double vrn_source::value_at(double x) const
{
    // points is indexed unchecked below, so waveform, points and point_count must change together,
    // as they do in parse_model.
    const double* p = points.data();
    switch (waveform) {
        case waveform_exp:
            return exp_value(p, x);
        case waveform_pulse:
            return pulse_value(p, x);
        case waveform_pwl:
            return pwl_value(p, point_count, x);
        case waveform_sffm:
            return sffm_value(p, x);
        case waveform_sin:
            return sin_value(p, point_count, x);
        default:
            return value;
    }
}

bool vrn_source::evaluate(double& source_term, double& coefficient)
{
    source_term = value_at(abscissa());
    coefficient = 0;
    return kind == kind_voltage_source;
}

void vrn_source::write_model(std::string& out)
{
    // Relies on the waveform codes running without a gap from EXP to SIN.
    if (waveform < waveform_exp || waveform > waveform_sin) {
        out = format_text("%.16G", value);
        return;
    }
    out = std::string(names_of_waveform(waveform).keyword) + "(";
    for (const double point : points)
        append_text(out, "%.16G ", point);
    out += ')';
}

void vrn_source::write_line(std::string& out)
{
    // The value one step back and the present one; g_time is put back exactly.
    const double time = g_time;
    double coefficient = 0;
    double previous = 0;
    double present = 0;
    // evaluate takes the time from g_time, so the global itself has to move. A source that follows
    // the position or speed sees no change, gets equal values and thus no ramp.
    g_time = time - g_time_step;
    evaluate(previous, coefficient);
    g_time = time;
    evaluate(present, coefficient);

    out = format_text("%s %d %d %.16G", name.c_str(), node1, node2, present);
    // At time 0 there is no earlier step, so only the value is written. Half a step, rather than a
    // whole one, tolerates rounding in g_time. A rise from 8 to 10 over 1e-6 appends " PWL(0 8
    // 1E-06 10)".
    if (g_time >= g_time_step / 2 && previous != present)
        append_text(out, " PWL(0 %.16G %.16G %.16G)", previous, g_time_step, present);
}

std::int32_t vrn_source::source_type() const
{
    return type_code;
}

void vrn_source::set_source_type(std::int32_t t)
{
    type_code = t;
}

std::int32_t vrn_source::next_breakpoint(double& time)
{
    const double x = abscissa();
    const double* p = points.data();
    if (waveform == waveform_pulse) {
        const double td = p[2], tr = p[3], tf = p[4], pw = p[5], per = p[6];
        if (per == 0) {
            const double corners[] = {td, td + tr, td + tr + pw, td + tr + pw + tf};
            return first_ahead(corners, 4, x, time) ? type_code : 0;
        }
        // k numbers the period that holds x. The start of that period is not a candidate, since x
        // has reached it; when no corner is left, the next start is the answer. With td 0, tr 1,
        // pw 5, tf 2 and per 20, x = 23 gives 26 and x = 30 gives 40.
        const double k = std::floor((x - td) / per);
        const double start = td + k * per;
        const double corners[] = {start + tr, start + tr + pw, start + tr + pw + tf};
        if (!first_ahead(corners, 3, x, time))
            time = td + (k + 1) * per;
        return type_code;
    }
    if (waveform == waveform_pwl) {
        const std::int32_t m = point_count / 2;
        const double x0 = p[0];
        const double span = p[2 * (m - 1)] - x0;
        if (span == 0) {
            for (std::int32_t i = 0; i < m; ++i) {
                if (x < p[2 * i] - k_corner_margin) {
                    time = p[2 * i];
                    return type_code;
                }
            }
            return 0;
        }
        // Inner corners are shifted by k whole spans; the end of the span, which is also the start
        // of the next, comes last. With abscissae 0, 1 and 4, x = 4.5 gives 5 and x = 5.5 gives 8.
        const double k = std::floor((x - x0) / span);
        for (std::int32_t i = 1; i <= m - 2; ++i) {
            const double corner = p[2 * i] + k * span;
            if (x < corner - k_corner_margin) {
                time = corner;
                return type_code;
            }
        }
        time = p[2 * (m - 1)] + k * span;
        return type_code;
    }
    return 0;
}

const waveform_names& names_of_waveform(std::int32_t code)
{
    for (const waveform_names& w : k_waveforms)
        if (w.code == code)
            return w;
    // The fallback needs DC to stay the first entry of the table.
    return k_waveforms[0];
}

const waveform_names* waveform_of_keyword(const char* keyword)
{
    // The match is exact, which is why parse_model puts its copy in upper case first. The result
    // points into the constant table and needs no release.
    for (const waveform_names& w : k_waveforms)
        if (std::strcmp(keyword, w.keyword) == 0)
            return &w;
    return nullptr;
}
