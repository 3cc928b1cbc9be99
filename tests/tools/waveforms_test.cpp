// The sampled waveforms against values worked out by hand from each rule, and
// the table and picture made of them.
#include "waveforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "elements/element.h"
#include "import_report.h"

namespace {

const std::string k_data = std::string(VRN_SOURCE_DIR) + "/tests/tools/data/";

// The CSV by column header.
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
        std::istringstream cells(line);
        std::string cell;
        for (std::size_t i = 0; i < header.size() && std::getline(cells, cell, ','); ++i)
            columns[header[i]].push_back(std::stod(cell));
    }
    return columns;
}

struct hand_value {
    const char* column;
    std::size_t row;
    double value;
};

}  // namespace

TEST(Waveforms, SamplesAgreeWithTheRules)
{
    // 41 samples: time every 0.5 ms over the 20 ms window; position every 9
    // degrees over a turn, which holds the PULSE's period 180 and the bar's 60;
    // speed every 25 rpm up to the end of the SIN's first period.
    export_request request;
    request.points = 41;
    const import_report report = run_import(k_data + "waveforms.sph", {}, request);
    ASSERT_TRUE(report.ok) << report.error;
    std::vector<std::string> header;
    const auto columns = csv_columns(waveform_csv(report.waveforms), header);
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
    for (const hand_value& e : expected) {
        SCOPED_TRACE(std::string(e.column) + " row " + std::to_string(e.row));
        const auto column = columns.find(e.column);
        ASSERT_NE(column, columns.end());
        ASSERT_EQ(column->second.size(), 41u);
        EXPECT_NEAR(column->second[e.row], e.value, 1e-7 * std::max(1.0, std::abs(e.value)));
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
    EXPECT_EQ(axis.at, (std::vector<double>{0, 150, 300, 450, 600}));  // up to twice the speed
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
    for (std::size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1))
        ++panels;
    EXPECT_EQ(panels, report.waveforms.waveforms.size());
    for (const char* text : {">BX [ohm]<", ">ohm (log scale)<", ">VPOS [V]<", ">position [deg]<",
                             ">time [s]<", ">speed [rpm]<", ">IPWL [A]<"}) {
        SCOPED_TRACE(text);
        EXPECT_NE(svg.find(text), std::string::npos);
    }
}
