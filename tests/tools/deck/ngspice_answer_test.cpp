// The deck simulated by ngspice against answers worked out by hand: an RL step,
// an RC pulse and a position table turned by a constant speed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifdef VRN_NGSPICE_PROGRAM
#include <sys/wait.h>
#endif

#include "report/import_report.h"
#include "support/scratch.h"

namespace {

const std::string k_data = std::string(VRN_SOURCE_DIR) + "/tests/tools/data/";
const std::string k_examples = std::string(VRN_SOURCE_DIR) + "/examples/";

// The table ngspice prints: one column per printed vector, by its name.
using printed_table = std::map<std::string, std::vector<double>>;

#ifdef VRN_NGSPICE_PROGRAM
printed_table simulate(const std::string& deck)
{
    const std::string path = scratch_path("deck") + ".cir";
    std::ofstream(path, std::ios::binary) << deck;
    const std::string command = std::string(VRN_NGSPICE_PROGRAM) + " -b '" + path + "' 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    printed_table table;
    if (pipe == nullptr)
        return table;
    std::vector<std::string> names;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        std::istringstream words(buffer);
        std::string first;
        words >> first;
        if (first == "Index") {
            names.clear();
            for (std::string name; words >> name;)
                names.push_back(name);
            continue;
        }
        if (names.empty() || first.empty() || !std::isdigit(static_cast<unsigned char>(first[0])))
            continue;
        for (const std::string& name : names) {
            double x = 0;
            words >> x;
            table[name].push_back(x);
        }
    }
    const int status = pclose(pipe);
    // The deck quits with 0 only when the run reached its stop time.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "ngspice status " << status << "\n" << deck;
    std::remove(path.c_str());
    return table;
}
#endif

// The printed vector at time t, read between the two rows around it.
double at(const printed_table& table, const std::string& name, double t)
{
    const auto times = table.find("time");
    const auto values = table.find(name);
    if (times == table.end() || values == table.end() || times->second.size() < 2)
        return NAN;
    const std::vector<double>& x = times->second;
    const std::vector<double>& y = values->second;
    for (std::size_t i = 1; i < x.size() && i < y.size(); ++i)
        if (x[i] >= t)
            return y[i - 1] + (y[i] - y[i - 1]) * (t - x[i - 1]) / (x[i] - x[i - 1]);
    return NAN;
}

class NgspiceAnswer : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef VRN_NGSPICE_PROGRAM
        GTEST_SKIP() << "ngspice is not installed";
#endif
    }

    printed_table run(const std::string& path, std::optional<double> speed = std::nullopt)
    {
        export_request request;
        request.speed_rpm = speed;
        const import_report report = run_import(path, {}, request);
        EXPECT_TRUE(report.ok) << report.error;
#ifdef VRN_NGSPICE_PROGRAM
        printed_table table = simulate(report.spice_deck);
        EXPECT_FALSE(table.empty()) << report.spice_deck;
        return table;
#else
        return {};
#endif
    }
};

struct expected_value {
    double t;
    double value;
};

void expect_within_one_percent(const printed_table& table, const std::string& name,
                               const std::vector<expected_value>& expected)
{
    for (const expected_value& e : expected) {
        SCOPED_TRACE(name + " at t = " + std::to_string(e.t));
        EXPECT_NEAR(at(table, name, e.t), e.value, 0.01 * std::abs(e.value));
    }
}

}  // namespace

TEST_F(NgspiceAnswer, RlStepRisesWithItsTimeConstant)
{
    // i = V/R (1 - exp(-t/tau)), V/R = 1 A, tau = L/R = 1 ms: the inductor
    // starts from its initial current 0, not from the DC solution.
    const printed_table table = run(k_data + "rl_step.spi");
    std::vector<expected_value> expected;
    for (const double t : {0.25e-3, 1e-3, 2e-3, 4e-3})
        expected.push_back({t, 1 - std::exp(-t / 1e-3)});
    expect_within_one_percent(table, "il", expected);
}

TEST_F(NgspiceAnswer, RcPulseChargesAndDischarges)
{
    // 5 V from 0.1 ms (1 us rise) for 2 ms, tau = RC = 1 ms: the capacitor
    // charges as 5 (1 - exp(-(t - t0)/tau)) and then discharges from there.
    const printed_table table = run(k_data + "rc_pulse.spi");
    const double t0 = 0.1e-3 + 0.5e-6;   // the middle of the rise
    const double t1 = t0 + 2e-3 + 1e-6;  // the middle of the fall
    const auto charge = [&](double t) { return 5 * (1 - std::exp(-(t - t0) / 1e-3)); };
    const auto discharge = [&](double t) { return charge(t1) * std::exp(-(t - t1) / 1e-3); };
    expect_within_one_percent(table, "vc",
                              {{0.6e-3, charge(0.6e-3)},
                               {1.1e-3, charge(1.1e-3)},
                               {2e-3, charge(2e-3)},
                               {2.6e-3, discharge(2.6e-3)},
                               {3.8e-3, discharge(3.8e-3)}});
    // The resistor's current through its sense source: (5 - vc)/R while the pulse is high.
    expect_within_one_percent(table, "ir", {{1.1e-3, (5 - charge(1.1e-3)) / 1e3}});
}

TEST_F(NgspiceAnswer, PositionTableReachesItsPeakAtTheTimeTheSpeedGives)
{
    // The trapezoid reaches 100 V at 30 degrees: at 1500 rpm (9000 degrees a
    // second) after 1/300 s, half of it at half that time, and it falls
    // through 0 at 180 degrees (20 ms, the end of the window).
    const printed_table table = run(k_examples + "three_phase_motor.sph", 1500.0);
    expect_within_one_percent(table, "vpa",
                              {{1.0 / 600, 50}, {1.0 / 300, 100}, {0.01, 100}, {0.015, 100}, {0.018, 60}});
    EXPECT_LT(at(table, "vpa", 1.0 / 300 - 1e-4), 99.0);
}
