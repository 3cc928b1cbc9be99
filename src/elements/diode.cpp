#include "elements/diode.h"

#include <algorithm>
#include <cmath>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "elements/model_text.h"

namespace {

// The temperature-dependent quantities both diode models start from.
struct diode_point {
    double area;               // |value|
    double series;             // rs / area
    double thermal_voltage;    // n * 0.02585 * T / 300, T in kelvin
    double saturation;         // is * area, scaled to the present temperature
    double breakdown_current;  // ibv * area
};

diode_point diode_quantities(const vrn_diode& d)
{
    diode_point p{};
    p.area = std::fabs(d.value);
    p.series = p.area > 0 ? d.rs / p.area : 0;
    const double kelvin = g_temperature + 273;
    p.thermal_voltage = d.n * 0.02585 * kelvin / 300;
    const double ratio = kelvin / (d.tnom + 273);
    p.saturation =
        d.is * p.area * std::exp((ratio - 1) * d.eg / p.thermal_voltage) * std::pow(ratio, d.xti / d.n);
    p.breakdown_current = d.ibv * p.area;
    return p;
}

}  // namespace

vrn_diode::vrn_diode(const char* name_text, std::int32_t n1, std::int32_t n2, double v, const char* model,
                     double initial)
    : vrn_element(name_text, n1, n2, v, model, initial)
{
    kind = kind_diode;
}

bool vrn_diode::parse_model(const char* text)
{
    const model_keyword keywords[] = {{"IS", &is},   {"RS", &rs},  {"N", &n},     {"BV", &bv},
                                      {"IBV", &ibv}, {"EG", &eg},  {"XTI", &xti}, {"TNOM", &tnom},
                                      {"TT", &tt},   {"CJO", &cjo}};
    if (!apply_model_text(text, "D", keywords))
        return false;
    model_resolved = true;
    return true;
}

bool vrn_diode::evaluate(double& source_term, double& coefficient)
{
    const diode_point p = diode_quantities(*this);
    const double vt = p.thermal_voltage;
    const double is_t = p.saturation;
    const double ib = p.breakdown_current;
    const double rs_a = p.series;
    double vd = node_voltage(node1) - node_voltage(node2);

    const bool limited = circuit == nullptr || circuit->diode_alt_model;
    if (limited) {
        // The off resistance: the slope of the curve at the origin, at most
        // 1e8, and no more than the breakdown slope. Without a junction
        // (saturation current 0) the slope is unbounded and so taken as 1e8.
        double r0 = 1e8;
        if (is_t != 0 && vt / is_t < r0)
            r0 = vt / is_t;
        const double rb = ib > 0 ? bv / ib : r0;
        const double roff = std::min(rb, r0);
        source_term = 0;
        coefficient = roff + rs_a;
        const double i = current;
        if (!(i * vd > 0))
            return true;
        if (i > 0) {
            // Without saturation current the forward curve never leaves the off state.
            if (is_t == 0)
                return true;
            const double ve = vt * std::log((i + is_t) / is_t);
            if (ve / i < roff) {
                const double rd = vt / (i + is_t);
                coefficient = rd + rs_a;
                source_term = ve - i * rd;
            }
            return true;
        }
        // The breakdown branch needs a breakdown current and an off resistance
        // to measure the breakdown threshold against; without either its
        // voltage has no finite value and the off state stays.
        if (roff != 0 && ib != 0 && i < -(bv / roff + is_t) && vd < -bv) {
            const double ve = -bv - vt * std::log(-(i + is_t) / ib);
            if (ve / i < roff) {
                const double rd = -vt / (i + is_t);
                coefficient = rd + rs_a;
                source_term = ve - i * rd;
            }
        }
        return true;
    }

    // Exponential model: a Newton linearisation at the diode voltage, with the
    // exponents kept at most 220 so that the exponentials stay finite.
    if (vd / vt > 220)
        vd = 220 * vt;
    if (-(bv + vd) / vt > 220)
        vd = -220 * vt - bv;
    const double ef = std::exp(vd / vt);
    const double eb = std::exp(-(bv + vd) / vt);
    const double id = is_t * (ef - 1) - ib * eb;
    const double gd = is_t * ef / vt + ib * eb / vt;
    if (gd < 1 / g_resistance_limit) {
        coefficient = g_resistance_limit + rs_a;
        source_term = 0;
        return true;
    }
    const double rd = 1 / gd;
    coefficient = rd + rs_a;
    source_term = vd - id * rd;
    return true;
}

void vrn_diode::write_model(std::string& out)
{
    out = format_text(".MODEL %s D(IS=%G RS=%G N=%G TT=%G CJO=%G EG=%G XTI=%G BV=%G IBV=%G TNOM=%G )",
                      model_name.c_str(), is, rs, n, tt, cjo, eg, xti, bv, ibv, tnom);
}

void vrn_diode::write_line(std::string& out)
{
    if (initial_value < 0 && circuit != nullptr && circuit->circuit_mode != 0) {
        out = format_text("V%s %d %d 0", name.c_str(), node1, node2);
        return;
    }
    const bool reduced = circuit != nullptr && circuit->reduced_line_form;
    out = format_text("%s %d %d %s %.16G", name.c_str(), node1, node2, model_name.c_str(),
                      reduced ? std::fabs(value) : value);
}
