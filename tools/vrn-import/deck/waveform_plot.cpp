// The sampled waveforms as an SVG picture: one panel per source or bar.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "circuit/text.h"
#include "deck/plot_scales.h"
#include "deck/waveforms.h"

namespace {

using deck::linear_ticks;
using deck::value_range;
using deck::wants_log_scale;

// Sizes are in SVG user units, which the viewBox maps one to one onto the picture's width and
// height.
constexpr double k_width = 760;
constexpr double k_left = 84;  // room for the value axis' tick labels and unit
constexpr double k_right = 24;
constexpr double k_title_height = 44;
// Heading room of 30 and a plot of 116 leave 44 below the plot, which takes the tick labels (15
// down) and the axis name (32 down).
constexpr double k_panel_height = 190;
constexpr double k_plot_top = 30;  // from the panel's top: room for its heading
constexpr double k_plot_height = 116;

// Panels take these in turn and start over after the eighth.
const char* const k_colors[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd",
                                "#ff7f0e", "#8c564b", "#e377c2", "#17becf"};

// Text for XML: markup characters escaped; bytes outside printable ASCII
// (names may hold any) shown as "?", so that the file is always valid.
std::string xml_text(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        // Escaping in a single pass over the input keeps the "&" of an inserted entity from being
        // escaped again.
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else if (!is_printable(c))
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

// Six significant digits for ticks and the notice. A negative zero also passes the test below and
// becomes plain 0, since it would otherwise print as "-0".
std::string label(double x)
{
    if (std::abs(x) < 1e-300)
        x = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", x);
    return text;
}

// Where a panel draws and how its abscissae and values map onto it.
struct panel_frame {
    double left = k_left;
    double right = k_width - k_right;
    double top = 0;  // the panel's heading
    double plot_top = 0;
    double plot_bottom = 0;
    bool log_scale = false;
    // In plot units, not the waveform's own: exponents of ten on a log scale, values times y_scale
    // on a linear one. Whatever goes to py must be converted the same way.
    double y_low = 0, y_high = 0, y_scale = 1;
    double x_low = 0, x_high = 1;

    // Members are initialised in the order they are declared, so top, plot_top, plot_bottom and
    // log_scale must keep that order: plot_bottom is computed from plot_top, and the body needs
    // log_scale.
    panel_frame(const waveform_axis& axis, const sampled_waveform& waveform, double panel_top)
        : top(panel_top),
          plot_top(panel_top + k_plot_top),
          plot_bottom(plot_top + k_plot_height),
          log_scale(wants_log_scale(waveform))
    {
        value_range(waveform.values, log_scale, y_low, y_high, y_scale);
        x_low = axis.at.empty() ? 0 : axis.at.front();
        x_high = axis.at.empty() ? 1 : axis.at.back();
        // An axis with a single abscissa has no width; a span of 1 keeps px from dividing by zero.
        if (!(x_high > x_low))
            x_high = x_low + 1;
    }
    // The plot runs from 84 to 736, so on an axis from 0 to 360 the abscissa 90 lands at 84 + 0.25
    // x 652 = 247.
    double px(double x) const { return left + (x - x_low) / (x_high - x_low) * (right - left); }
    // SVG's y grows downwards, hence the subtraction: y_low falls on plot_bottom and y_high on
    // plot_top. The two must differ.
    double py(double y) const { return plot_bottom - (y - y_low) / (y_high - y_low) * k_plot_height; }
};

// The panel's heading and the frame of its plot.
void heading_and_frame(std::string& out, const panel_frame& frame, const waveform_axis& axis,
                       const sampled_waveform& waveform)
{
    const double left = frame.left, right = frame.right, top = frame.top, plot_top = frame.plot_top;
    const std::string heading = waveform.description + " following the " + axis.name;
    out +=
        "<text x=\"" + coordinate(left) + "\" y=\"" + coordinate(top + 18) +
        "\" font-size=\"11.5\" fill=\"#555\"><tspan font-size=\"14\" font-weight=\"bold\" fill=\"black\">" +
        xml_text(waveform.name) + "</tspan><tspan dx=\"8\">" + xml_text(heading) + "</tspan></text>\n";
    out += "<rect x=\"" + coordinate(left) + "\" y=\"" + coordinate(plot_top) + "\" width=\"" +
           coordinate(right - left) + "\" height=\"" + coordinate(k_plot_height) +
           "\" fill=\"#fafafa\" stroke=\"#888\"/>\n";
}

// Value axis: grid lines, tick labels and the unit.
void value_axis(std::string& out, const panel_frame& frame, const sampled_waveform& waveform)
{
    const double left = frame.left, right = frame.right, plot_top = frame.plot_top,
                 plot_bottom = frame.plot_bottom;
    const bool log_scale = frame.log_scale;
    const double y_low = frame.y_low, y_high = frame.y_high, y_scale = frame.y_scale;
    std::vector<double> y_ticks;
    if (log_scale) {
        const double decades = y_high - y_low;
        // Whole decades per step, so that about five steps span the range: exponents -3 to 9 are
        // 12 decades, ceil(12 / 5) = 3, giving ticks at -3, 0, 3, 6 and 9.
        const double every = std::max(1.0, std::ceil(decades / 5));
        // The small margin keeps the last tick when y_high falls short of it by a rounding error.
        for (double d = y_low; d <= y_high + 1e-9; d += every)
            y_ticks.push_back(d);
    } else {
        y_ticks = linear_ticks(y_low, y_high);
    }
    for (const double t : y_ticks) {
        // The tick's position stays in plot units; only its label is turned back into the
        // waveform's unit.
        const double value = log_scale ? std::pow(10, t) : t / y_scale;
        if (!std::isfinite(value))
            continue;  // a tick of the padding beyond the double range
        const double y = frame.py(t);
        out += "<line x1=\"" + coordinate(left) + "\" y1=\"" + coordinate(y) + "\" x2=\"" +
               coordinate(right) + "\" y2=\"" + coordinate(y) + "\" stroke=\"#ddd\"/>\n";
        // Text is placed by its baseline, so 4 units down centres the label on its grid line.
        out += "<text x=\"" + coordinate(left - 6) + "\" y=\"" + coordinate(y + 4) +
               "\" font-size=\"11\" text-anchor=\"end\">" + label(value) + "</text>\n";
    }
    // The unit is turned about its own anchor point, which keeps it centred on the plot's height.
    const double unit_y = (plot_top + plot_bottom) / 2;
    out += "<text x=\"16\" y=\"" + coordinate(unit_y) +
           "\" font-size=\"12\" text-anchor=\"middle\" transform=\"rotate(-90 16 " + coordinate(unit_y) +
           ")\">" + xml_text(waveform.unit + (log_scale ? " (log scale)" : "")) + "</text>\n";
}

// Abscissa: grid lines, tick labels and the axis' name with its unit.
void abscissa(std::string& out, const panel_frame& frame, const waveform_axis& axis)
{
    const double left = frame.left, right = frame.right, plot_top = frame.plot_top,
                 plot_bottom = frame.plot_bottom;
    for (const double t :
         linear_ticks(frame.x_low, frame.x_high, axis.kind == waveform_axis_kind::position)) {
        const double x = frame.px(t);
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
void curve(std::string& out, const panel_frame& frame, const waveform_axis& axis,
           const sampled_waveform& waveform, const char* color)
{
    std::string path;
    std::size_t path_points = 0;
    std::string last_point;
    // Writes the path gathered so far and starts an empty one. A path of a single point is
    // dropped, as it has no line to draw.
    const auto end_path = [&] {
        if (path_points > 1)
            out += std::string("<path class=\"curve\" fill=\"none\" stroke=\"") + color +
                   "\" stroke-width=\"1.6\" stroke-linejoin=\"round\" d=\"" + path + "\"/>\n";
        path.clear();
        path_points = 0;
    };
    for (std::size_t i = 0; i < waveform.values.size() && i < axis.at.size(); ++i) {
        // The axis holds the abscissae of every waveform that follows it. Rows sampled for another
        // waveform are passed over without breaking the line, so the neighbours on either side are
        // joined directly.
        if (i < waveform.own.size() && !waveform.own[i])
            continue;
        double y = waveform.values[i];
        // Zero and negative values have no logarithm, so on a log scale they leave a gap too. The
        // next drawable value then opens a new path with "M".
        if (!std::isfinite(y) || (frame.log_scale && !(y > 0))) {
            end_path();
            last_point.clear();
            continue;
        }
        // The same conversion as the frame's range: y_low and y_high are in these units.
        y = frame.log_scale ? std::log10(y) : y * frame.y_scale;
        const std::string point = coordinate(frame.px(axis.at[i])) + "," + coordinate(frame.py(y));
        // A full path is closed and the next begins at its last point, already counted as one, so
        // the curve shows no break at the seam.
        if (path_points == k_path_points) {
            end_path();
            path = "M" + last_point;
            path_points = 1;
        }
        path += (path_points == 0 ? "M" : " L") + point;
        ++path_points;
        last_point = point;
    }
    // The loop closes a path only at a gap or when it is full, so the last one is still pending
    // here.
    end_path();
}

// A waveform shown over part of its axis says so across the plot, in the
// picture's own words: the empty part is not a value of 0.
void limit_notice(std::string& out, const panel_frame& frame, const waveform_axis& axis,
                  const sampled_waveform& waveform, std::int32_t samples_limit)
{
    const double left = frame.left, right = frame.right, plot_bottom = frame.plot_bottom;
    if (waveform.limited) {
        // The notice gives the end of the part shown in the axis' unit and the sample limit that
        // cut it short.
        const std::string notice = "Shown from 0 to " + label(waveform.shown_to) + " " + axis.unit +
                                   " only: the whole axis takes over " + std::to_string(samples_limit) +
                                   " samples";
        const double nx = left + 8;
        const double ny = plot_bottom - 30;
        // The width is estimated at 7.6 units a character plus 16 of padding, and held within the
        // plot less 8 on each side. With the plot 652 wide, 60 characters give 472, while 82 would
        // give 639.2 and are held to 636.
        out += "<rect x=\"" + coordinate(nx) + "\" y=\"" + coordinate(ny) + "\" width=\"" +
               coordinate(std::min(right - left - 16, 16 + 7.6 * static_cast<double>(notice.size()))) +
               "\" height=\"22\" fill=\"#fff3cd\" stroke=\"#b00020\" stroke-width=\"1.5\"/>\n";
        out += "<text class=\"notice\" x=\"" + coordinate(nx + 8) + "\" y=\"" + coordinate(ny + 15.5) +
               "\" font-size=\"12.5\" font-weight=\"bold\" fill=\"#b00020\">" + xml_text(notice) +
               "</text>\n";
    }
}

// Legend: the line's colour, the waveform's name and unit.
void legend(std::string& out, const panel_frame& frame, const sampled_waveform& waveform, const char* color)
{
    const double right = frame.right, plot_top = frame.plot_top;
    const std::string text = waveform.name + " [" + waveform.unit + "]";
    // Estimated too: 40 for the line sample and margins, plus 7 a character up to 60. "V1 [V]" has
    // 6 characters, giving 82, so the box starts at 736 - 82 - 6 = 648.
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

// SVG paints later elements over earlier ones, so the order of calls matters: the grid lies under
// the curve, and the notice and legend lie over it. All of them use one frame, which keeps ticks
// and curve on the same scale.
void panel(std::string& out, const waveform_axis& axis, const sampled_waveform& waveform, double top,
           const char* color, std::int32_t samples_limit)
{
    const panel_frame frame(axis, waveform, top);
    out += "<g>\n";
    heading_and_frame(out, frame, axis, waveform);
    value_axis(out, frame, waveform);
    abscissa(out, frame, axis);
    curve(out, frame, axis, waveform, color);
    limit_notice(out, frame, axis, waveform, samples_limit);
    legend(out, frame, waveform, color);
    out += "</g>\n";
}

}  // namespace

// Stacks one panel per waveform, in the order of samples.waveforms. Each waveform's axis must be a
// valid index into samples.axes, as it is looked up unchecked.
std::string waveform_svg(const waveform_samples& samples, const std::string& title)
{
    const std::size_t panels = samples.waveforms.size();
    // With no waveforms, the room of one panel is kept for the message below: 44 + 190 = 234.
    // Three waveforms take 44 + 3 x 190 = 614.
    const double height =
        k_title_height + k_panel_height * static_cast<double>(std::max<std::size_t>(panels, 1));
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + coordinate(k_width) + "\" height=\"" +
           coordinate(height) + "\" viewBox=\"0 0 " + coordinate(k_width) + " " + coordinate(height) +
           "\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n";
    // An SVG has no background of its own; without this the picture would be transparent.
    out += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    out += "<text x=\"" + coordinate(k_left) + "\" y=\"28\" font-size=\"16\" font-weight=\"bold\">" +
           xml_text(title) + "</text>\n";
    if (panels == 0)
        out += "<text x=\"" + coordinate(k_left) + "\" y=\"" + coordinate(k_title_height + 40) +
               "\" font-size=\"13\">No source follows the time, the position or the speed, and there is no "
               "commutator bar.</text>\n";
    for (std::size_t i = 0; i < panels; ++i) {
        const sampled_waveform& waveform = samples.waveforms[i];
        panel(out, samples.axes[waveform.axis], waveform,
              k_title_height + k_panel_height * static_cast<double>(i),
              k_colors[i % (sizeof k_colors / sizeof k_colors[0])], samples.max_samples);
    }
    out += "</svg>\n";
    return out;
}
