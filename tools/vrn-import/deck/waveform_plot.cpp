// The sampled waveforms as an SVG picture: one panel per source or bar.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "deck/waveforms.h"

namespace {

constexpr double k_width = 760;
constexpr double k_left = 84;  // room for the value axis' tick labels and unit
constexpr double k_right = 24;
constexpr double k_title_height = 44;
constexpr double k_panel_height = 190;
constexpr double k_plot_top = 30;  // from the panel's top: room for its heading
constexpr double k_plot_height = 116;

const char* const k_colors[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd",
                                "#ff7f0e", "#8c564b", "#e377c2", "#17becf"};

// Text for XML: markup characters escaped; bytes outside printable ASCII
// (names may hold any) shown as "?", so that the file is always valid.
std::string xml_text(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else if (b < 0x20 || b > 0x7E)
            out += '?';
        else
            out += c;
    }
    return out;
}

std::string coordinate(double x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", x);
    return text;
}

std::string label(double x)
{
    if (std::abs(x) < 1e-300)
        x = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", x);
    return text;
}

// Ticks 1, 2 or 5 times a power of ten apart, about five over [low, high];
// angles in degrees get steps that divide a full turn.
std::vector<double> linear_ticks(double low, double high, bool degrees = false)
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
    for (double t = std::ceil(low / step - 1e-9) * step; t <= high + step * 1e-9; t += step)
        ticks.push_back(std::abs(t) < step * 1e-9 ? 0 : t);
    return ticks;
}

// The value range of a panel, widened a little so the curve does not touch
// the frame; a flat curve gets a range around its value. The range is in the
// panel's units: the values times `scale`, a power of two below 1 when the
// values span more than a double holds (a sine of amplitude 1.7e308), so
// that the range, its padding and every position drawn stay finite.
void value_range(const std::vector<double>& values, bool log_scale, double& low, double& high, double& scale)
{
    low = high = 0;
    scale = 1;
    bool any = false;
    for (const double v : values) {
        if (!std::isfinite(v))
            continue;
        const double y = log_scale ? std::log10(v) : v;
        low = any ? std::min(low, y) : y;
        high = any ? std::max(high, y) : y;
        any = true;
    }
    if (log_scale) {
        low = std::floor(low);
        high = std::ceil(high);
        if (high <= low)
            high = low + 1;
        return;
    }
    if (!std::isfinite((high - low) * 1.2) || !std::isfinite(std::max(std::abs(low), std::abs(high)) * 1.2)) {
        scale = 0.125;
        low *= scale;
        high *= scale;
    }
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

// A bar's resistance spans many decades between contact and none: it is drawn
// on a logarithmic scale.
bool wants_log_scale(const sampled_waveform& w)
{
    if (w.unit != "ohm")
        return false;
    double low = 0, high = 0;
    for (const double v : w.values) {
        if (std::isnan(v))
            continue;  // past the part shown
        if (!(v > 0) || !std::isfinite(v))
            return false;
        low = low == 0 ? v : std::min(low, v);
        high = std::max(high, v);
    }
    return high / low > 1e3;
}

// Where a panel draws and how its abscissae and values map onto it.
struct panel_frame {
    double left = k_left;
    double right = k_width - k_right;
    double top = 0;  // the panel's heading
    double plot_top = 0;
    double plot_bottom = 0;
    bool log_scale = false;
    double y_low = 0, y_high = 0, y_scale = 1;
    double x_low = 0, x_high = 1;

    panel_frame(const waveform_axis& axis, const sampled_waveform& w, double panel_top)
        : top(panel_top), plot_top(panel_top + k_plot_top), plot_bottom(plot_top + k_plot_height),
          log_scale(wants_log_scale(w))
    {
        value_range(w.values, log_scale, y_low, y_high, y_scale);
        x_low = axis.at.empty() ? 0 : axis.at.front();
        x_high = axis.at.empty() ? 1 : axis.at.back();
        if (!(x_high > x_low))
            x_high = x_low + 1;
    }
    double px(double x) const { return left + (x - x_low) / (x_high - x_low) * (right - left); }
    double py(double y) const { return plot_bottom - (y - y_low) / (y_high - y_low) * k_plot_height; }
};

// The panel's heading and the frame of its plot.
void heading_and_frame(std::string& out, const panel_frame& f, const waveform_axis& axis, const sampled_waveform& w)
{
    const double left = f.left, right = f.right, top = f.top, plot_top = f.plot_top;
    const std::string heading = w.description + " following the " + axis.name;
    out +=
        "<text x=\"" + coordinate(left) + "\" y=\"" + coordinate(top + 18) +
        "\" font-size=\"11.5\" fill=\"#555\"><tspan font-size=\"14\" font-weight=\"bold\" fill=\"black\">" +
        xml_text(w.name) + "</tspan><tspan dx=\"8\">" + xml_text(heading) + "</tspan></text>\n";
    out += "<rect x=\"" + coordinate(left) + "\" y=\"" + coordinate(plot_top) + "\" width=\"" +
           coordinate(right - left) + "\" height=\"" + coordinate(k_plot_height) +
           "\" fill=\"#fafafa\" stroke=\"#888\"/>\n";
}

// Value axis: grid lines, tick labels and the unit.
void value_axis(std::string& out, const panel_frame& f, const sampled_waveform& w)
{
    const double left = f.left, right = f.right, plot_top = f.plot_top, plot_bottom = f.plot_bottom;
    const bool log_scale = f.log_scale;
    const double y_low = f.y_low, y_high = f.y_high, y_scale = f.y_scale;
    std::vector<double> y_ticks;
    if (log_scale) {
        const double decades = y_high - y_low;
        const double every = std::max(1.0, std::ceil(decades / 5));
        for (double d = y_low; d <= y_high + 1e-9; d += every)
            y_ticks.push_back(d);
    } else {
        y_ticks = linear_ticks(y_low, y_high);
    }
    for (const double t : y_ticks) {
        const double value = log_scale ? std::pow(10, t) : t / y_scale;
        if (!std::isfinite(value))
            continue;  // a tick of the padding beyond the double range
        const double y = f.py(t);
        out += "<line x1=\"" + coordinate(left) + "\" y1=\"" + coordinate(y) + "\" x2=\"" +
               coordinate(right) + "\" y2=\"" + coordinate(y) + "\" stroke=\"#ddd\"/>\n";
        out += "<text x=\"" + coordinate(left - 6) + "\" y=\"" + coordinate(y + 4) +
               "\" font-size=\"11\" text-anchor=\"end\">" + label(value) +
               "</text>\n";
    }
    const double unit_y = (plot_top + plot_bottom) / 2;
    out += "<text x=\"16\" y=\"" + coordinate(unit_y) +
           "\" font-size=\"12\" text-anchor=\"middle\" transform=\"rotate(-90 16 " + coordinate(unit_y) +
           ")\">" + xml_text(w.unit + (log_scale ? " (log scale)" : "")) + "</text>\n";
}

// Abscissa: grid lines, tick labels and the axis' name with its unit.
void abscissa(std::string& out, const panel_frame& f, const waveform_axis& axis)
{
    const double left = f.left, right = f.right, plot_top = f.plot_top, plot_bottom = f.plot_bottom;
    for (const double t : linear_ticks(f.x_low, f.x_high, axis.kind == waveform_axis_kind::position)) {
        const double x = f.px(t);
        out += "<line x1=\"" + coordinate(x) + "\" y1=\"" + coordinate(plot_top) + "\" x2=\"" +
               coordinate(x) + "\" y2=\"" + coordinate(plot_bottom) + "\" stroke=\"#ddd\"/>\n";
        out += "<text x=\"" + coordinate(x) + "\" y=\"" + coordinate(plot_bottom + 15) +
               "\" font-size=\"11\" text-anchor=\"middle\">" + label(t) + "</text>\n";
    }
    out += "<text x=\"" + coordinate((left + right) / 2) + "\" y=\"" + coordinate(plot_bottom + 32) +
           "\" font-size=\"12\" text-anchor=\"middle\">" + xml_text(axis.name + " [" + axis.unit + "]") +
           "</text>\n";
}

// The curve, as paths of at most k_path_points points each; a path starts
// where the one before ended, and a value that is not a number (past the
// part shown) leaves a gap.
void curve(std::string& out, const panel_frame& f, const waveform_axis& axis, const sampled_waveform& w,
           const char* color)
{
    std::string path;
    std::size_t path_points = 0;
    std::string last_point;
    const auto end_path = [&] {
        if (path_points > 1)
            out += std::string("<path class=\"curve\" fill=\"none\" stroke=\"") + color +
                   "\" stroke-width=\"1.6\" stroke-linejoin=\"round\" d=\"" + path + "\"/>\n";
        path.clear();
        path_points = 0;
    };
    for (std::size_t i = 0; i < w.values.size() && i < axis.at.size(); ++i) {
        if (i < w.own.size() && !w.own[i])
            continue;
        double y = w.values[i];
        if (!std::isfinite(y) || (f.log_scale && !(y > 0))) {
            end_path();
            last_point.clear();
            continue;
        }
        y = f.log_scale ? std::log10(y) : y * f.y_scale;
        const std::string point = coordinate(f.px(axis.at[i])) + "," + coordinate(f.py(y));
        if (path_points == k_path_points) {
            end_path();
            path = "M" + last_point;
            path_points = 1;
        }
        path += (path_points == 0 ? "M" : " L") + point;
        ++path_points;
        last_point = point;
    }
    end_path();
}

// A waveform shown over part of its axis says so across the plot, in the
// picture's own words: the empty part is not a value of 0.
void limit_notice(std::string& out, const panel_frame& f, const waveform_axis& axis, const sampled_waveform& w,
                  std::int32_t samples_limit)
{
    const double left = f.left, right = f.right, plot_bottom = f.plot_bottom;
    if (w.limited) {
        const std::string notice = "Shown from 0 to " + label(w.shown_to) + " " + axis.unit +
                                   " only: the whole axis takes over " + std::to_string(samples_limit) +
                                   " samples";
        const double nx = left + 8;
        const double ny = plot_bottom - 30;
        out += "<rect x=\"" + coordinate(nx) + "\" y=\"" + coordinate(ny) + "\" width=\"" +
               coordinate(std::min(right - left - 16, 16 + 7.6 * static_cast<double>(notice.size()))) +
               "\" height=\"22\" fill=\"#fff3cd\" stroke=\"#b00020\" stroke-width=\"1.5\"/>\n";
        out += "<text class=\"notice\" x=\"" + coordinate(nx + 8) + "\" y=\"" + coordinate(ny + 15.5) +
               "\" font-size=\"12.5\" font-weight=\"bold\" fill=\"#b00020\">" + xml_text(notice) + "</text>\n";
    }
}

// Legend: the line's colour, the waveform's name and unit.
void legend(std::string& out, const panel_frame& f, const sampled_waveform& w, const char* color)
{
    const double right = f.right, plot_top = f.plot_top;
    const std::string text = w.name + " [" + w.unit + "]";
    const double legend_width = 40 + 7 * static_cast<double>(std::min<std::size_t>(text.size(), 60));
    const double lx = right - legend_width - 6;
    const double ly = plot_top + 6;
    out += "<rect x=\"" + coordinate(lx) + "\" y=\"" + coordinate(ly) + "\" width=\"" +
           coordinate(legend_width) +
           "\" height=\"20\" fill=\"white\" fill-opacity=\"0.9\" stroke=\"#bbb\"/>\n";
    out += "<line x1=\"" + coordinate(lx + 6) + "\" y1=\"" + coordinate(ly + 10) + "\" x2=\"" +
           coordinate(lx + 28) + "\" y2=\"" + coordinate(ly + 10) + "\" stroke=\"" + color +
           "\" stroke-width=\"2\"/>\n";
    out += "<text x=\"" + coordinate(lx + 34) + "\" y=\"" + coordinate(ly + 14) + "\" font-size=\"11\">" +
           xml_text(text) + "</text>\n";
}

void panel(std::string& out, const waveform_axis& axis, const sampled_waveform& w, double top,
           const char* color, std::int32_t samples_limit)
{
    const panel_frame f(axis, w, top);
    out += "<g>\n";
    heading_and_frame(out, f, axis, w);
    value_axis(out, f, w);
    abscissa(out, f, axis);
    curve(out, f, axis, w, color);
    limit_notice(out, f, axis, w, samples_limit);
    legend(out, f, w, color);
    out += "</g>\n";
}

}  // namespace

std::string waveform_svg(const waveform_samples& samples, const std::string& title)
{
    const std::size_t panels = samples.waveforms.size();
    const double height =
        k_title_height + k_panel_height * static_cast<double>(std::max<std::size_t>(panels, 1));
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + coordinate(k_width) + "\" height=\"" +
           coordinate(height) + "\" viewBox=\"0 0 " + coordinate(k_width) + " " + coordinate(height) +
           "\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n";
    out += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    out += "<text x=\"" + coordinate(k_left) + "\" y=\"28\" font-size=\"16\" font-weight=\"bold\">" +
           xml_text(title) + "</text>\n";
    if (panels == 0)
        out += "<text x=\"" + coordinate(k_left) + "\" y=\"" + coordinate(k_title_height + 40) +
               "\" font-size=\"13\">No source follows the time, the position or the speed, and there is no "
               "commutator bar.</text>\n";
    for (std::size_t i = 0; i < panels; ++i) {
        const sampled_waveform& w = samples.waveforms[i];
        panel(out, samples.axes[w.axis], w, k_title_height + k_panel_height * static_cast<double>(i),
              k_colors[i % (sizeof k_colors / sizeof k_colors[0])], samples.max_samples);
    }
    out += "</svg>\n";
    return out;
}
