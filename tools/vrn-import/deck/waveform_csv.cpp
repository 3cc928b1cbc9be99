// The sampled waveforms as CSV.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "deck/waveforms.h"

namespace {

// CSV quoting: a field with a comma, a quote or a line break is quoted, its
// quotes doubled.
std::string csv_field(const std::string& text)
{
    // A field without any of these characters goes out exactly as it is, so plain names stay
    // unquoted.
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char character : text) {
        quoted += character;
        if (character == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

// Ten significant digits, with an upper-case exponent where one is needed: 0.00001 becomes 1E-05.
std::string csv_number(double x)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.10G", x);
    return text;
}

}  // namespace

// The axes stand side by side: each gives a column of abscissae followed by the columns of its own
// waveforms. The header and the rows loop in the same order, which is what keeps values under
// their headings.
std::string waveform_csv(const waveform_samples& samples)
{
    std::string out;
    std::size_t rows = 0;
    bool first = true;
    // An empty cell still writes its comma, so a row keeps its column count where a shorter axis
    // has ended.
    const auto cell = [&](const std::string& text) {
        out += (first ? "" : ",") + text;
        first = false;
    };
    for (std::size_t axis = 0; axis < samples.axes.size(); ++axis) {
        cell(csv_field(samples.axes[axis].name + " [" + samples.axes[axis].unit + "]"));
        rows = std::max(rows, samples.axes[axis].at.size());
        for (const sampled_waveform& waveform : samples.waveforms)
            if (waveform.axis == axis)
                cell(csv_field(waveform.name + " [" + waveform.unit + "]"));
    }
    out += "\n";
    for (std::size_t row = 0; row < rows; ++row) {
        first = true;
        for (std::size_t axis = 0; axis < samples.axes.size(); ++axis) {
            const std::vector<double>& at = samples.axes[axis].at;
            cell(row < at.size() ? csv_number(at[row]) : "");
            // The size check comes first because it also guards at[row]: sampling gives a waveform
            // one value per abscissa. Past shown_to the cell stays empty instead of holding a NaN.
            for (const sampled_waveform& waveform : samples.waveforms)
                if (waveform.axis == axis)
                    cell(row < waveform.values.size() && at[row] <= waveform.shown_to &&
                                 std::isfinite(waveform.values[row])
                             ? csv_number(waveform.values[row])
                             : "");
        }
        out += "\n";
    }
    return out;
}
