#include "elements/bar.h"

#include <cmath>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "elements/model_text.h"
#include "elements/passive_common.h"

vrn_bar::vrn_bar(const char* name_text, std::int32_t n1, std::int32_t n2, double v, const char* model,
                 double initial)
    : vrn_element(name_text, n1, n2, v, model, initial)
{
    kind = kind_bar;
}

bool vrn_bar::parse_model(const char* text)
{
    std::string list;
    if (!model_parameter_list(text, "B", list))
        return false;
    if (list.find("TYPE=TIME") != std::string::npos)
        bar_type = 1;
    const model_keyword keywords[] = {{"R", &r}, {"WIDB", &widb}, {"WIDC", &widc}, {"T", &period}};
    apply_model_keywords(list, keywords);
    // R defaults to 0, so a model that omits it is refused; the negated test also refuses NaN.
    // With no negative width, the last test rules out a negative period.
    if (!(r > 0) || widb < 0 || widc < 0 || (widb + widc) / 2 > period)
        return false;
    model_resolved = true;
    return true;
}

bool vrn_bar::evaluate(double& source_term, double& coefficient)
{
    // Up to this distance the narrower width lies wholly within the wider.
    const double half_difference = std::fabs(widb - widc) / 2;
    const double half_sum = (widb + widc) / 2;
    const double offset = g_position - value;
    // Folded to the nearest repetition: with period 360, an offset of 350 gives distance 10.
    double distance = std::fabs(offset);
    if (period != 0)
        distance = std::fabs(offset - period * std::floor(offset / period + 0.5));

    // Widths 10 and 6 give half difference 2 and half sum 8; at distance 5 the overlap is 3 of 6,
    // hence 2 * r.
    double resistance = g_resistance_limit;
    if (distance <= half_difference)
        resistance = r;
    else if (distance < half_sum)
        resistance = r * (half_sum - half_difference) / (half_sum - distance);
    source_term = 0;
    // The quotient grows without bound as the overlap nears 0, hence the cap.
    coefficient = resistance > g_resistance_limit ? g_resistance_limit : resistance;
    return true;
}

void vrn_bar::write_model(std::string& out)
{
    // TYPE=POS reads back as the default, since parse_model looks only for TYPE=TIME.
    out = format_text(".MODEL %s B(R=%.16G WIDB=%.16G WIDC=%.16G T=%.16G TYPE=%s)", model_name.c_str(), r,
                      widb, widc, period, bar_type == 1 ? "TIME" : "POS");
}

void vrn_bar::write_line(std::string& out)
{
    if (circuit != nullptr && circuit->reduced_line_form) {
        double source_term = 0;
        double coefficient = 0;
        evaluate(source_term, coefficient);
        write_resistance_line(out, *this, coefficient);
        return;
    }
    out = format_text("%s %d %d %.16G %s", name.c_str(), node1, node2, value, model_name.c_str());
}
