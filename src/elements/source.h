// The independent voltage and current source.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "elements/element.h"

// Waveform codes of a source.
enum source_waveform : std::int32_t {
    waveform_dc = 0,
    waveform_exp = 1,
    waveform_pulse = 2,
    waveform_pwl = 3,
    waveform_sffm = 4,
    waveform_sin = 5,
};

// The one table of the waveforms, in code order: the keyword a source text
// writes (compared exactly, upper case) and the name the editor script gives
// the waveform's component.
struct waveform_names {
    source_waveform code;
    const char* keyword;
    const char* editor_name;
};
inline constexpr waveform_names k_waveforms[] = {
    {waveform_dc, "DC", "DC"},    {waveform_exp, "EXP", "exp"},    {waveform_pulse, "PULSE", "Pulse"},
    {waveform_pwl, "PWL", "PWL"}, {waveform_sffm, "SFFM", "Sffm"}, {waveform_sin, "SIN", "Sin"},
};

// The names of waveform code; those of DC for a code outside the table.
const waveform_names& names_of_waveform(std::int32_t code);
// The waveform whose keyword is keyword exactly, DC included; null for any
// other word.
const waveform_names* waveform_of_keyword(const char* keyword);

// A voltage source (a name starting with "V" or "v", kind 8) or a current source
// (kind 7) with a DC value or an EXP, PULSE, PWL, SFFM or SIN waveform of the
// time, the position or the speed (type_code 1, 2, 3). A waveform source whose
// type code is none of these follows the time.
class vrn_source final : public vrn_element {
public:
    vrn_source(const char* name, std::int32_t node1, std::int32_t node2, double value);

    // Reads a source text: a leading number (no scale word), "DC value", or a
    // waveform keyword with its values. A refused text writes "Invalid source
    // %s format." into g_error_text and returns false.
    bool parse_model(const char* text) override;
    // source_term is the value at the present abscissa, coefficient 0; true for a
    // voltage source, false for a current source.
    //
    // A PULSE with PER 0 and a PWL whose first and last abscissae are equal do
    // not repeat: the PULSE is one pulse from TD on (V1 before it), the PWL holds
    // its first value before its abscissa and its last value from it on.
    bool evaluate(double& source_term, double& coefficient) override;
    // The DC value alone, or the keyword, each value followed by a blank, and ")".
    void write_model(std::string& out) override;
    // The line for one time step: the present value, and a PWL ramp from the
    // value one step earlier when it differs and g_time is at least half a step.
    void write_line(std::string& out) override;
    std::int32_t source_type() const override;
    void set_source_type(std::int32_t t) override;
    // The next corner of a PULSE or PWL after the present abscissa, with
    // type_code as result; 0 (time untouched) for other waveforms, and for a
    // PULSE with PER 0 or a PWL without span once its last corner has passed.
    std::int32_t next_breakpoint(double& time) override;

    // The abscissa the waveform follows: g_position for type 2, g_speed for 3,
    // g_time otherwise.
    double abscissa() const;
    // The waveform's value at abscissa x.
    double value_at(double x) const;
    // The period that decides whether the waveform follows the position: PER of
    // a PULSE, the span of a PWL table (last abscissa minus first), 1/FREQ of a
    // SIN; 0 for the other waveforms and for a table too short to have one.
    double position_period() const;

    std::int32_t waveform = waveform_dc;
    std::int32_t type_code = source_dc;
    std::int32_t point_count = 0;  // entries of points
    std::vector<double> points;    // waveform values in the order written
};

// True when a period p is a whole number of degrees from 10 on that divides a
// full turn: such a waveform is taken to follow the position.
bool is_position_period(double p);
