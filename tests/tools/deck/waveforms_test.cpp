// The sampled waveforms against values worked out by hand from each rule, and
// the table and picture made of them.
#include "deck/waveforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "elements/element.h"
#include "report/import_report.h"

namespace {

const std::string k_data = std::string(VRN_SOURCE_DIR) + "/tests/tools/data/";
const std::string k_examples = std::string(VRN_SOURCE_DIR) + "/examples/";

// The CSV by column header; an empty cell reads as NaN.
std::map<std::string, std::vector<double>> csv_columns(const std::string& csv,
                                                       std::vector<std::string>& header)
{
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    header.clear();
    std::istringstream names(line);
    for (std::string name; std::getline(names, name, ',');)
        header.push_back(name);
    std::map<std::string, std::vector<double>> columns;
    while (std::getline(lines, line)) {
        std::istringstream cells(line + ",");
        std::string cell;
        for (std::size_t i = 0; i < header.size() && std::getline(cells, cell, ','); ++i)
            columns[header[i]].push_back(cell.empty() ? NAN : std::stod(cell));
    }
    return columns;
}

// The CSV of an import of path with points samples.
std::map<std::string, std::vector<double>> sampled(const std::string& path, std::int32_t points,
                                                   std::vector<std::string>& header,
                                                   import_report* kept = nullptr,
                                                   std::int32_t max_samples = k_max_samples)
{
    export_request request;
    request.points = points;
    request.max_samples = max_samples;
    import_report report = run_import(path, {}, request);
    EXPECT_TRUE(report.ok) << report.error;
    auto columns = csv_columns(waveform_csv(report.waveforms), header);
    if (kept != nullptr)
        *kept = std::move(report);
    return columns;
}

// The row of the abscissa column whose value is x, to the CSV's ten digits;
// the last such row (the value after a jump). -1 when there is none.
long row_of(const std::vector<double>& abscissae, double x)
{
    long row = -1;
    for (std::size_t i = 0; i < abscissae.size(); ++i)
        if (std::abs(abscissae[i] - x) <= 1e-9 * std::max(1e-300, std::abs(x)) || abscissae[i] == x)
            row = static_cast<long>(i);
    return row;
}

// How often a column rises through level, NaN cells skipped.
int rises_through(const std::vector<double>& values, double level)
{
    int rises = 0;
    bool below = false, known = false;
    for (const double v : values) {
        if (std::isnan(v))
            continue;
        if (known && below && v > level)
            ++rises;
        below = v <= level;
        known = true;
    }
    return rises;
}

// The points of the curves drawn in the panel of the waveform named name, in
// order, from the "d" attributes of its paths.
std::vector<std::pair<double, double>> drawn_points(const std::string& svg, const std::string& name)
{
    const std::size_t panel = svg.find(">" + name + "</tspan>");
    const std::size_t end = svg.find("</g>", panel);
    std::vector<std::pair<double, double>> points;
    for (std::size_t at = svg.find("<path class=\"curve\"", panel); at < end;
         at = svg.find("<path class=\"curve\"", at + 1)) {
        const std::size_t d = svg.find(" d=\"", at) + 4;
        std::string text = svg.substr(d, svg.find('"', d) - d);
        for (char& c : text)
            if (c == 'M' || c == 'L' || c == ',')
                c = ' ';
        std::istringstream words(text);
        for (double x = 0, y = 0; words >> x >> y;)
            points.emplace_back(x, y);
    }
    return points;
}

struct hand_value {
    const char* column;
    std::size_t row;  // of the 41 evenly spread samples of its axis
    double value;
};

}  // namespace

TEST(Waveforms, SamplesAgreeWithTheRules)
{
    // 41 samples: time every 0.5 ms over the 20 ms window; position every 9
    // degrees over a turn, which holds the PULSE's period 180 and the bar's 60;
    // speed every 25 rpm up to the end of the SIN's first period.
    // The corners, jumps and periods add samples between these.
    std::vector<std::string> header;
    const auto columns = sampled(k_data + "waveforms.sph", 41, header);
    EXPECT_EQ(header,
              (std::vector<std::string>{"time [s]", "IPWL [A]", "VPULSE [V]", "VSIN [V]", "position [deg]",
                                        "BX [ohm]", "VPOS [V]", "speed [rpm]", "VSPD [V]"}));
    const hand_value expected[] = {
        {"time [s]", 3, 1.5e-3},
        {"position [deg]", 40, 360},
        {"speed [rpm]", 40, 1000},
        // PULSE(0 10 1m 1m 1m 2m 10m): before the delay it repeats the period before
        {"VPULSE [V]", 0, 0},
        {"VPULSE [V]", 3, 5},   // half way up the rise
        {"VPULSE [V]", 6, 10},  // on the top
        {"VPULSE [V]", 9, 5},   // half way down the fall
        {"VPULSE [V]", 23, 5},  // 11.5 ms: the next period's rise
        // SIN(1 2 100 0 0): 1 + 2 sin(2 pi 100 t)
        {"VSIN [V]", 1, 1 + 2 * std::sin(6.283185307 * 100 * 0.5e-3)},
        {"VSIN [V]", 5, 3},
        {"VSIN [V]", 15, -1},
        // PWL(0 0 2m 4 4m 0) repeats with its span of 4 ms
        {"IPWL [A]", 1, 1},
        {"IPWL [A]", 11, 3},  // 5.5 ms is 1.5 ms into the second repetition
        {"IPWL [A]", 13, 3},  // 6.5 ms: 2.5 ms in, on the way down
        {"IPWL [A]", 39, 1},  // 19.5 ms: 3.5 ms in
        // PULSE(0 1 0 30 30 60 180) of the position in degrees
        {"VPOS [V]", 1, 0.3},  // 9 degrees up a 30 degree rise
        {"VPOS [V]", 5, 1},
        {"VPOS [V]", 12, 0.4},  // 108 degrees: 18 into the fall
        {"VPOS [V]", 14, 0},
        {"VPOS [V]", 21, 0.3},  // 189 degrees: the second period
        // the bar B(R=0.01 WIDB=10 WIDC=6 T=60) at 0: full contact within 2
        // degrees, r (8 - 2)/(8 - d) up to 8, none beyond, every 60 degrees
        {"BX [ohm]", 0, 0.01},
        {"BX [ohm]", 1, 1e8},           // 9 degrees: no contact
        {"BX [ohm]", 6, 0.01 * 6 / 2},  // 54 degrees: 6 before the next repetition
        {"BX [ohm]", 7, 0.012},         // 63 degrees: 3 past it
        {"BX [ohm]", 11, 1e8},          // 99 degrees: 21 from the nearest, 120
        {"BX [ohm]", 13, 0.012},        // 117 degrees: 3 before 120
        {"BX [ohm]", 20, 0.01},         // 180 degrees
        // SIN(0 5 0.001 0 0) SPEED: a function of the speed in rpm
        {"VSPD [V]", 5, 5 * std::sin(6.283185307 / 8)},
        {"VSPD [V]", 10, 5},
    };
    const std::map<std::string, std::pair<std::string, double>> axis_of = {
        {"time [s]", {"time [s]", 20e-3}},      {"IPWL [A]", {"time [s]", 20e-3}},
        {"VPULSE [V]", {"time [s]", 20e-3}},    {"VSIN [V]", {"time [s]", 20e-3}},
        {"position [deg]", {"position [deg]", 360}}, {"BX [ohm]", {"position [deg]", 360}},
        {"VPOS [V]", {"position [deg]", 360}},  {"speed [rpm]", {"speed [rpm]", 1000}},
        {"VSPD [V]", {"speed [rpm]", 1000}}};
    for (const hand_value& e : expected) {
        SCOPED_TRACE(std::string(e.column) + " row " + std::to_string(e.row));
        const auto column = columns.find(e.column);
        ASSERT_NE(column, columns.end());
        const auto& [axis, end] = axis_of.at(e.column);
        const long row = row_of(columns.at(axis), end * static_cast<double>(e.row) / 40);
        ASSERT_GE(row, 0);
        EXPECT_NEAR(column->second[static_cast<std::size_t>(row)], e.value, 1e-7 * std::max(1.0, std::abs(e.value)));
    }
}

TEST(Waveforms, SpeedSetsTheSpeedRangeAndNothingIsLeftMoved)
{
    export_request request;
    request.points = 5;
    request.speed_rpm = 300;
    const double time = g_time, position = g_position, speed = g_speed;
    const import_report report = run_import(k_data + "waveforms.sph", {}, request);
    ASSERT_TRUE(report.ok) << report.error;
    ASSERT_EQ(report.waveforms.axes.size(), 3u);
    const waveform_axis& axis = report.waveforms.axes[2];
    EXPECT_EQ(axis.name, "speed");
    // up to twice the speed, through the five evenly spread samples and 24
    // for each period of the sine of 1000 rpm
    EXPECT_EQ(axis.at.front(), 0);
    EXPECT_EQ(axis.at.back(), 600);
    for (const double x : {150.0, 300.0, 450.0})
        EXPECT_NE(std::find(axis.at.begin(), axis.at.end(), x), axis.at.end()) << x;
    EXPECT_GE(axis.at.size(), std::size_t{600 * 24 / 1000});
    EXPECT_EQ(g_time, time);
    EXPECT_EQ(g_position, position);
    EXPECT_EQ(g_speed, speed);
}

TEST(Waveforms, PictureHasAPanelPerWaveformWithItsUnitAndLegend)
{
    export_request request;
    request.points = 41;
    const import_report report = run_import(k_data + "waveforms.sph", {}, request);
    ASSERT_TRUE(report.ok) << report.error;
    const std::string svg = waveform_svg(report.waveforms, "Waveforms of <waveforms.sph> & more");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("Waveforms of &lt;waveforms.sph&gt; &amp; more"), std::string::npos);
    std::size_t panels = 0;
    for (std::size_t at = svg.find("<g>"); at != std::string::npos; at = svg.find("<g>", at + 1))
        ++panels;
    EXPECT_EQ(panels, report.waveforms.waveforms.size());
    for (const sampled_waveform& w : report.waveforms.waveforms) {
        SCOPED_TRACE(w.name);
        EXPECT_GE(drawn_points(svg, w.name).size(), 41u);
    }
    EXPECT_EQ(svg.find("class=\"notice\""), std::string::npos);  // nothing is cut short
    for (const char* text : {">BX [ohm]<", ">ohm (log scale)<", ">VPOS [V]<", ">position [deg]<",
                             ">time [s]<", ">speed [rpm]<", ">IPWL [A]<"}) {
        SCOPED_TRACE(text);
        EXPECT_NE(svg.find(text), std::string::npos);
    }
}

TEST(Waveforms, EveryPulseOfAFastGateIsSampledAndDrawn)
{
    // The rectifier's gate, PULSE(0 5 0 1u 1u 40u 100u), makes 400 pulses in
    // the 40 ms window: 400 evenly spread samples alone would fall on one
    // phase of it and draw one long pulse.
    std::vector<std::string> header;
    import_report report;
    const auto columns = sampled(k_examples + "rectifier.spi", 400, header, &report);
    EXPECT_EQ(rises_through(columns.at("VGATE [V]"), 2.5), 400);
    const auto& time = columns.at("time [s]");
    for (const double corner : {1e-6, 41e-6, 42e-6, 0.0399, 0.039901, 0.039941, 0.039942}) {
        SCOPED_TRACE(corner);
        EXPECT_GE(row_of(time, corner), 0);
    }
    // the sine keeps its evenly spread samples among them
    EXPECT_GE(row_of(time, 0.04 * 200 / 399), 0);

    // The picture draws the same pulses: in pixels the top is up.
    const std::string svg = waveform_svg(report.waveforms, "rectifier");
    const auto drawn = drawn_points(svg, "VGATE");
    ASSERT_FALSE(drawn.empty());
    double top = drawn[0].second, bottom = drawn[0].second;
    for (const auto& [x, y] : drawn) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    std::vector<double> heights;
    for (const auto& point : drawn)
        heights.push_back(bottom - point.second);
    EXPECT_EQ(rises_through(heights, (bottom - top) / 2), 400);
}

TEST(Waveforms, TrapezoidKeepsEveryCornerAtFewPoints)
{
    // VA PWL(0 0 30 100 150 100 210 -100 330 -100 360 0) of the position at
    // 50 points, 7.3 degrees apart: none of its corners falls on one of them.
    std::vector<std::string> header;
    import_report report;
    const auto columns = sampled(k_examples + "three_phase_motor.sph", 50, header, &report);
    const auto& position = columns.at("position [deg]");
    const auto& va = columns.at("VA [V]");
    const std::pair<double, double> corners[] = {{0, 0},    {30, 100},   {150, 100},
                                                 {210, -100}, {330, -100}, {360, 0}};
    for (const auto& [x, v] : corners) {
        SCOPED_TRACE(x);
        const long row = row_of(position, x);
        ASSERT_GE(row, 0);
        EXPECT_EQ(va[static_cast<std::size_t>(row)], v);
    }
    // Between two corners the samples lie on the straight line joining them.
    for (std::size_t i = 0; i < position.size(); ++i) {
        if (position[i] > 30 && position[i] < 150) {
            EXPECT_EQ(va[i], 100) << position[i];
        }
    }

    // The picture runs through every corner: its highest points span 30 to
    // 150 degrees, its lowest 210 to 330, at the plot's pixel scale.
    const std::string svg = waveform_svg(report.waveforms, "motor");
    const auto drawn = drawn_points(svg, "VA");
    ASSERT_FALSE(drawn.empty());
    double top = drawn[0].second;
    for (const auto& point : drawn)
        top = std::min(top, point.second);
    double first_top = 1e9, last_top = -1e9;
    for (const auto& [x, y] : drawn)
        if (y == top) {
            first_top = std::min(first_top, x);
            last_top = std::max(last_top, x);
        }
    const double left = drawn.front().first, right = drawn.back().first;
    EXPECT_NEAR((first_top - left) / (right - left) * 360, 30, 0.01);
    EXPECT_NEAR((last_top - left) / (right - left) * 360, 150, 0.01);
}

TEST(Waveforms, JumpsAreDrawnUpright)
{
    // PWL(0 0 1m 1 1m 3 2m 0) steps from 1 to 3 at 1 ms and every 2 ms on;
    // PULSE(0 2 0.5m 0 0 1m 2m) steps up at 0.5 ms and down at 1.5 ms. At 7
    // points, 1.67 ms apart, a sample at each corner alone would draw a
    // step as a slope to the next sample.
    std::vector<std::string> header;
    import_report report;
    const auto columns = sampled(k_data + "jumps.sph", 7, header, &report);
    const auto& time = columns.at("time [s]");
    const auto& step = columns.at("VSTEP [V]");
    const auto& square = columns.at("VSQ [V]");
    // The values on either side of a jump, in the rows of its abscissa to ten digits.
    const auto sides = [&](const std::vector<double>& values, double x) {
        std::vector<double> found;
        for (std::size_t i = 0; i < time.size(); ++i)
            if (std::abs(time[i] - x) < 1e-12)
                found.push_back(values[i]);
        return found;
    };
    for (const double x : {1e-3, 3e-3, 9e-3}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(sides(step, x), (std::vector<double>{1, 3}));
    }
    EXPECT_EQ(sides(square, 0.5e-3), (std::vector<double>{0, 2}));
    EXPECT_EQ(sides(square, 1.5e-3), (std::vector<double>{2, 0}));
    EXPECT_EQ(sides(square, 9.5e-3), (std::vector<double>{2, 0}));

    // In the picture: a segment straight up or down at each jump, to the
    // pixel, and no other.
    const std::string svg = waveform_svg(report.waveforms, "jumps");
    const auto upright = [&](const std::string& name) {
        const auto drawn = drawn_points(svg, name);
        int count = 0;
        for (std::size_t i = 1; i < drawn.size(); ++i)
            if (drawn[i].first == drawn[i - 1].first && drawn[i].second != drawn[i - 1].second)
                ++count;
        return count;
    };
    EXPECT_EQ(upright("VSTEP"), 5);
    EXPECT_EQ(upright("VSQ"), 10);
}

TEST(Waveforms, AWaveformTooFastForTheLimitIsShownInPartAndSaysSo)
{
    // PULSE(0 1 0 1n 1n 3n 10n) and a 1 GHz SIN over 10 ms, with a limit of
    // 1000 samples of their own (the tool's is k_max_samples: the test
    // tool.sample_limit runs it): 1000 corners, four a period, reach 2.5 us,
    // 1000 samples of the sine, 24 a period, 41.625 ns. The slow sine is
    // drawn whole.
    std::vector<std::string> header;
    import_report report;
    const auto columns = sampled(k_data + "sample_limit.sph", 400, header, &report, 1000);
    const waveform_samples& samples = report.waveforms;
    ASSERT_EQ(samples.waveforms.size(), 3u);
    const sampled_waveform& pulse = samples.waveforms[0];
    const sampled_waveform& sine = samples.waveforms[1];
    const sampled_waveform& slow = samples.waveforms[2];
    EXPECT_TRUE(pulse.limited);
    EXPECT_NEAR(pulse.shown_to, 2.495e-6, 1e-15);  // the 1000th corner: the end of the 250th pulse
    EXPECT_TRUE(sine.limited);
    EXPECT_NEAR(sine.shown_to, 10e-3 * 999 / (24 * 1e7), 1e-17);
    EXPECT_FALSE(slow.limited);
    EXPECT_EQ(slow.shown_to, 10e-3);
    ASSERT_EQ(samples.warnings.size(), 2u);
    EXPECT_EQ(samples.warnings[0],
              "the voltage source VFAST repeats every 1e-08 s: drawing it from 0 to 0.01 s takes more than the "
              "1000 samples a waveform may have, so the waveform table and picture show it from 0 to "
              "2.495e-06 s only");
    EXPECT_EQ(samples.warnings[1].rfind("the voltage source VGHZ repeats every 1e-09 s: ", 0), 0u)
        << samples.warnings[1];

    // The table leaves the cells past the part shown empty; the slow wave
    // has a value in every row.
    const auto& time = columns.at("time [s]");
    const auto& fast = columns.at("VFAST [V]");
    const auto& whole = columns.at("VSLOW [V]");
    for (std::size_t i = 0; i < time.size(); ++i) {
        SCOPED_TRACE(time[i]);
        EXPECT_EQ(std::isnan(fast[i]), time[i] > pulse.shown_to * (1 + 1e-9));
        EXPECT_FALSE(std::isnan(whole[i]));
    }
    EXPECT_TRUE(std::isnan(fast.back()));
    EXPECT_EQ(rises_through(fast, 0.5), 250);  // every pulse up to where it is shown

    // The panel says so in plain sight, in bold dark red, and the slow wave's does not.
    const std::string svg = waveform_svg(samples, "limit");
    const std::size_t notice = svg.find("<text class=\"notice\"");
    ASSERT_NE(notice, std::string::npos);
    EXPECT_NE(svg.find("font-weight=\"bold\" fill=\"#b00020\">Shown from 0 to 2.495e-06 s only: the whole axis "
                       "takes over 1000 samples</text>",
                       notice),
              std::string::npos)
        << svg.substr(notice, 300);
    EXPECT_LT(notice, svg.find(">VGHZ</tspan>"));
    EXPECT_NE(svg.find("<text class=\"notice\"", svg.find(">VGHZ</tspan>")), std::string::npos);
    EXPECT_EQ(svg.find("<text class=\"notice\"", svg.find(">VSLOW</tspan>")), std::string::npos);
    // The slow sine's panel draws its own samples, not the fast ones' corners.
    EXPECT_LT(drawn_points(svg, "VSLOW").size(), 500u);
}

TEST(Waveforms, LongCurvesAreSplitIntoBoundedPathsThatJoin)
{
    // 20011 samples of a sine: paths of at most k_path_points points, each
    // starting where the one before ended.
    std::vector<std::string> header;
    import_report report;
    sampled(k_data + "waveforms.sph", 20011, header, &report);
    const std::string svg = waveform_svg(report.waveforms, "long");
    const std::size_t panel = svg.find(">VSIN</tspan>");
    const std::size_t end = svg.find("</g>", panel);
    std::size_t paths = 0, points = 0;
    std::string previous_end;
    for (std::size_t at = svg.find("<path class=\"curve\"", panel); at < end;
         at = svg.find("<path class=\"curve\"", at + 1)) {
        const std::size_t d = svg.find(" d=\"", at) + 4;
        const std::string path = svg.substr(d, svg.find('"', d) - d);
        const std::size_t count = static_cast<std::size_t>(std::count(path.begin(), path.end(), 'L')) + 1;
        EXPECT_LE(count, k_path_points);
        const std::string first = path.substr(1, path.find(' ') - 1);
        if (!previous_end.empty()) {
            EXPECT_EQ(first, previous_end);
        }
        previous_end = path.substr(path.rfind('L') + 1);
        points += count - (paths == 0 ? 0 : 1);
        ++paths;
    }
    const sampled_waveform& sine = report.waveforms.waveforms[2];
    ASSERT_EQ(sine.name, "VSIN");
    EXPECT_EQ(points, static_cast<std::size_t>(std::count(sine.own.begin(), sine.own.end(), true)));
    EXPECT_EQ(paths, (points - 1 + k_path_points - 2) / (k_path_points - 1));
}

TEST(Waveforms, ValuesAtTheEndsOfTheDoubleRangeStayInTheirPanelAndOutOfTheTable)
{
    // V1 swings over 3.4e308, more than a double holds; V2's samples grow
    // past the double range part way and are no numbers from there on.
    std::vector<std::string> header;
    import_report report;
    const auto columns = sampled(k_data + "huge_sine.sph", 200, header, &report);
    const std::string svg = waveform_svg(report.waveforms, "huge");
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
    // Every point of V1 lies inside its panel's frame, and the curve reaches
    // near both edges of it.
    const std::vector<std::pair<double, double>> points = drawn_points(svg, "V1");
    ASSERT_GE(points.size(), 200u);
    const auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_GT(high->second - low->second, 100.0);
    const std::size_t panel = svg.find(">V1</tspan>");
    const std::size_t frame = svg.find("<rect x=", panel);
    const double top = std::stod(svg.substr(svg.find(" y=\"", frame) + 4));
    const double height = std::stod(svg.substr(svg.find(" height=\"", frame) + 9));
    EXPECT_GT(low->second, top);
    EXPECT_LT(high->second, top + height);
    // The table holds finite numbers or nothing.
    const std::vector<double>& v2 = columns.at("V2 [V]");
    EXPECT_TRUE(std::any_of(v2.begin(), v2.end(), [](double v) { return std::isnan(v); }));
    for (const auto& [name, cells] : columns)
        for (const double v : cells)
            EXPECT_FALSE(std::isinf(v)) << name;
    EXPECT_EQ(waveform_csv(report.waveforms).find("INF"), std::string::npos);
}
