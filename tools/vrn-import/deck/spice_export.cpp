// The SPICE deck of an imported circuit.
#include "deck/spice_export.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/text.h"
#include "elements/bar.h"
#include "elements/capacitor.h"
#include "elements/coupling.h"
#include "elements/diode.h"
#include "elements/inductor.h"
#include "elements/probes.h"
#include "elements/resistor.h"
#include "elements/source.h"
#include "elements/switches.h"

namespace {

constexpr double k_placeholder_inductance = 1e-9;
// The junction capacitance every diode gets in the deck: enough for ngspice to
// integrate a diode bridge feeding a capacitor without its time step
// collapsing, small against the circuits' own capacitors.
constexpr double k_diode_capacitance = 1e-8;

// Whether a number of the deck being written lay beyond the double range or
// was no number: counted from the deck's start (one deck is written at a time).
int g_numbers_out_of_range = 0;

// A number as the deck writes it. ngspice takes no infinity and no NaN, so a
// value that arithmetic on an extreme waveform carried beyond the double range
// is written as the largest number of its sign, and one that is no number as
// 0; the deck then says so.
std::string number(double value)
{
    if (!std::isfinite(value)) {
        ++g_numbers_out_of_range;
        return std::isnan(value) ? "0" : value > 0 ? "1.797693134862315E+308" : "-1.797693134862315E+308";
    }
    char text[40];
    std::snprintf(text, sizeof text, "%.16G", value);
    return text;
}

std::string upper(std::string text)
{
    upper_case(text.data());
    return text;
}

double limited(double r)
{
    return std::clamp(r, 1 / g_resistance_limit, g_resistance_limit);
}

bool is_name_byte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '_';
}

std::string printable(std::string text)
{
    for (char& c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b > 0x7E)
            c = '?';
    }
    return text;
}

// Names a simulator reads: letters, digits and "_", unique ignoring case.
class name_table {
public:
    // True when name is made of letters, digits and "_" only and is still free.
    bool is_plain(const std::string& name) const
    {
        return !name.empty() && std::all_of(name.begin(), name.end(), is_name_byte) &&
               taken_.count(upper(name)) == 0;
    }

    // Marks name as used without taking it for anything.
    void reserve(const std::string& name) { taken_.insert(upper(name)); }

    std::string take(const std::string& wanted)
    {
        std::string name = wanted.empty() ? std::string("_") : wanted;
        for (char& c : name)
            if (!is_name_byte(c))
                c = '_';
        std::string unique = name;
        // The numbers below the one a spelling last got stay taken, since names
        // are never given back: the search goes on from there rather than
        // from 2 each time, which many names of one spelling would make slow.
        int& n = next_number_[upper(name)];
        if (n < 2)
            n = 2;
        if (taken_.count(upper(unique)) != 0) {
            do
                unique = name + "_" + std::to_string(n++);
            while (taken_.count(upper(unique)) != 0);
        }
        taken_.insert(upper(unique));
        return unique;
    }

private:
    std::set<std::string> taken_;
    std::map<std::string, int> next_number_;  // by upper-cased spelling: the next number to try
};

// One .model line per distinct model text, named after the model that the
// elements name.
class model_table {
public:
    std::string use(const std::string& wanted, const std::string& type_and_parameters)
    {
        const auto known = by_text_.find(type_and_parameters);
        if (known != by_text_.end())
            return known->second;
        const std::string name = names_.take(wanted.empty() ? "M" : wanted);
        by_text_.emplace(type_and_parameters, name);
        lines_.push_back(".model " + name + " " + type_and_parameters);
        return name;
    }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    name_table names_;
    std::map<std::string, std::string> by_text_;
    std::vector<std::string> lines_;
};

// The element a current switch names as its control, found ignoring case.
const vrn_element* control_of(const vrn_circuit& circuit, const vrn_iswitch& s)
{
    for (const auto& e : circuit.elements)
        if (e && compare_names(e->name.c_str(), s.control_source.c_str()) == 0)
            return e.get();
    return nullptr;
}

// How the deck's abscissa, the time, maps onto a source's own: x = scale * t,
// or a fixed x when the source does not move.
struct motion {
    bool moves = true;
    double scale = 1;  // units of the source's abscissa per second
    double fixed = 0;  // the abscissa when it does not move
};

motion motion_of(const vrn_source& s, const std::optional<double>& rpm)
{
    if (s.type_code == source_position) {
        if (rpm && *rpm > 0)
            return {true, 6 * *rpm, 0};
        return {false, 1, 0};  // a standstill, given as --speed 0 or by no speed at all
    }
    if (s.type_code == source_speed)
        return {false, 1, rpm ? *rpm : 0};
    return {};  // time, and host types other than position and speed
}

// A table ngspice can hold: abscissae that never decrease (two equal ones make
// a jump) over a span that is not empty.
bool pwl_ordered(const vrn_source& s)
{
    const std::vector<double>& p = s.points;
    if (p.size() < 4 || !(p[p.size() - 2] > p[0]))
        return false;
    for (std::size_t i = 2; i + 1 < p.size(); i += 2)
        if (!(p[i] >= p[i - 2]))
            return false;
    return true;
}

// A PULSE or PWL source over one period as the corner table ngspice repeats:
// the times (seconds, from 0) and values of every corner, a jump as two
// points at one time (pwl_text moves the second just after the first).
// repeats is false for a waveform that does not repeat, which then holds its
// last value.
struct corner_table {
    std::vector<double> times;
    std::vector<double> values;
    bool repeats = true;
};

corner_table corners_of(const vrn_source& s, double scale)
{
    const std::vector<double>& p = s.points;
    double period = 0;
    std::vector<double> at;  // abscissae where the waveform may bend or jump
    if (s.waveform == waveform_pulse) {
        const double td = p[2], tr = p[3], tf = p[4], pw = p[5];
        period = p[6];
        for (const double c : {td, td + tr, td + tr + pw, td + tr + pw + tf})
            at.push_back(c);
    } else {
        period = p[p.size() - 2] - p[0];
        for (std::size_t i = 0; i + 1 < p.size(); i += 2)
            at.push_back(p[i]);
    }
    corner_table table;
    table.repeats = period > 0;
    double end = 0;
    std::vector<double> xs = {0};
    for (double c : at) {
        if (table.repeats)
            c -= period * std::floor(c / period);
        if (c >= 0)
            xs.push_back(c);
        end = std::max(end, c);
    }
    if (table.repeats)
        end = period;
    xs.push_back(end);
    std::sort(xs.begin(), xs.end());
    const double tiny = 1e-12 * std::max(1.0, end);
    xs.erase(std::unique(xs.begin(), xs.end(), [&](double a, double b) { return b - a <= tiny; }), xs.end());

    // Between two corners the waveform is a straight line; its values at the
    // ends from inside the segment come from two inner points.
    const auto add = [&](double x, double v) {
        if (!table.values.empty() && table.times.back() == x / scale && table.values.back() == v)
            return;
        table.times.push_back(x / scale);
        table.values.push_back(v);
    };
    if (xs.size() == 1) {
        add(0, s.value_at(0));
        return table;
    }
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        const double a = xs[i], b = xs[i + 1];
        const double v1 = s.value_at(a + (b - a) / 3);
        const double v2 = s.value_at(a + 2 * (b - a) / 3);
        const double slope_part = v2 - v1;
        double start = v1 - slope_part;
        double stop = v2 + slope_part;
        // Round-off in the extrapolation would read as a tiny jump.
        const double at_a = s.value_at(a), at_b = s.value_at(b);
        const double scale_v = std::max({1.0, std::abs(v1), std::abs(v2)}) * 1e-9;
        if (std::abs(start - at_a) <= scale_v)
            start = at_a;
        if (std::abs(stop - at_b) <= scale_v)
            stop = at_b;
        add(a, start);
        add(b, stop);
    }
    return table;
}

// The table as ngspice's PWL. ngspice wants its times to increase, so the
// second point of a jump comes a millionth of the table's span after the first.
std::string pwl_text(const corner_table& table)
{
    const double span = table.times.empty() ? 0 : table.times.back() - table.times.front();
    const double nudge = span > 0 ? span * 1e-6 : 1e-12;
    std::string text = "PWL(";
    double previous = 0;
    for (std::size_t i = 0; i < table.times.size(); ++i) {
        double t = table.times[i];
        if (i > 0 && !(t > previous))
            t = previous + nudge;
        previous = t;
        text += (i > 0 ? " " : "") + number(t) + " " + number(table.values[i]);
    }
    text += ")";
    if (table.repeats)
        text += " r=0";
    return text;
}

// The source as a behavioural expression of time; only EXP needs it.
std::string exp_expression(const vrn_source& s, double scale)
{
    const std::vector<double>& p = s.points;
    const double v1 = p[0], v2 = p[1], td1 = p[2], tau1 = p[3], td2 = p[4], tau2 = p[5];
    const std::string x = scale == 1 ? std::string("time") : "(" + number(scale) + "*time)";
    const std::string fall = number(v2) + "-(" + number(v2 - v1) + ")*(1-exp(-(" + x + "-(" + number(td2) +
                             "))/(" + number(tau2) + ")))";
    std::string rise = fall;
    if (td2 > td1) {
        const double norm = 1 - std::exp(-(td2 - td1) / tau1);
        rise = "(" + x + "<=" + number(td2) + ")?(" + number(v1) + "+(" + number((v2 - v1) / norm) +
               ")*(1-exp(-(" + x + "-(" + number(td1) + "))/(" + number(tau1) + ")))):(" + fall + ")";
    }
    return "(" + x + "<=" + number(td1) + ")?(" + number(v1) + "):(" + rise + ")";
}

// A source's deck form: its letter ("V", "I" or "B" for a behavioural source)
// and the text after its nodes.
struct source_form {
    char letter = 'V';
    std::string text;
    std::string note;  // a comment on how it was written; empty when none
};

source_form source_form_of(const vrn_source& s, const std::optional<double>& rpm)
{
    source_form form;
    form.letter = s.kind == kind_voltage_source ? 'V' : 'I';
    if (s.waveform == waveform_dc) {
        form.text = "DC " + number(s.value);
        return form;
    }
    const motion m = motion_of(s, rpm);
    if (!m.moves) {
        const double value = s.value_at(m.fixed);
        form.note = s.name + " follows the rotor " +
                    (s.type_code == source_speed ? "speed; here its value at " + number(m.fixed) + " rpm"
                                                 : std::string("position; here its value at position 0"));
        form.text = "DC " + number(value);
        if (std::isnan(value))
            form.note += ", which is no number: 0 instead";
        else if (!std::isfinite(value))
            form.note += ", which is beyond the double range: the largest number of its sign instead";
        return form;
    }
    const std::vector<double>& p = s.points;
    const double k = m.scale;
    if (s.type_code == source_position)
        form.note = s.name + " follows the rotor position; here " + number(k) + " degrees per second";
    switch (s.waveform) {
        case waveform_pulse: {
            const double td = p[2], tr = p[3], tf = p[4], pw = p[5], per = p[6];
            // ngspice holds V1 before TD, where the pulse train here already
            // runs; both agree when the delay leaves room for a whole pulse.
            if (per > 0 && td >= 0 && tr >= 0 && tf >= 0 && pw >= 0 && td + tr + pw + tf <= per) {
                form.text = "PULSE(" + number(p[0]) + " " + number(p[1]) + " " + number(td / k) + " " +
                            number(tr / k) + " " + number(tf / k) + " " + number(pw / k) + " " +
                            number(per / k) + ")";
            } else {
                form.text = pwl_text(corners_of(s, k));
            }
            return form;
        }
        case waveform_pwl:
            if (!pwl_ordered(s)) {
                form.text = "DC " + number(s.value_at(0));
                form.note = s.name +
                            ": the PWL abscissae go back or span nothing; written as the value at abscissa 0";
            } else if (p[0] == 0) {
                // The table repeats from its first point, as ngspice's r=0 does.
                corner_table table;
                for (std::size_t i = 0; i + 1 < p.size(); i += 2) {
                    table.times.push_back(p[i] / k);
                    table.values.push_back(p[i + 1]);
                }
                form.text = pwl_text(table);
            } else {
                form.text = pwl_text(corners_of(s, k));
            }
            return form;
        case waveform_sin: {
            const double vo = p[0], va = p[1], freq = p[2], td = p[3], theta = p[4];
            if (p.size() > 5) {
                // ngspice adds the phase where the circuit subtracts it.
                form.text = "SIN(" + number(vo) + " " + number(va) + " " + number(freq * k) + " " +
                            number(td / k) + " " + number(theta * k) + " " + number(p[5] == 0 ? 0.0 : -p[5]) +
                            ")";
            } else {
                // Without a phase the sine runs before its delay too: the delay
                // becomes a phase, and the damping's growth before it a larger
                // amplitude.
                form.text = "SIN(" + number(vo) + " " + number(va * std::exp(theta * td)) + " " +
                            number(freq * k) + " 0 " + number(theta * k) + " " +
                            number(td == 0 ? 0.0 : -360 * freq * td) + ")";
            }
            return form;
        }
        case waveform_sffm:
            form.text = "SFFM(" + number(p[0]) + " " + number(p[1]) + " " + number(p[2] * k) + " " +
                        number(p[3]) + " " + number(p[4] * k) + ")";
            return form;
        case waveform_exp:
            form.letter = 'B';
            form.text =
                std::string(s.kind == kind_voltage_source ? "V" : "I") + "={" + exp_expression(s, k) + "}";
            return form;
        default:
            form.text = "DC " + number(s.value);
            return form;
    }
}

// The contact resistance of a bar as a behavioural expression of time.
std::string bar_expression(const vrn_bar& bar, double degrees_per_second)
{
    const double hd = std::abs(bar.widb - bar.widc) / 2;
    const double hs = (bar.widb + bar.widc) / 2;
    const std::string d = "(" + number(degrees_per_second) + "*time-(" + number(bar.value) + "))";
    std::string delta = "abs(" + d + ")";
    if (bar.period != 0)
        delta = "abs(" + d + "-" + number(bar.period) + "*floor(" + d + "/" + number(bar.period) + "+0.5))";
    const std::string limit = number(g_resistance_limit);
    // The partial contact is at least the full contact's resistance, so a
    // contact resistance beyond the limit reads as the limit throughout: with
    // it kept within the limit first, the scaled resistance stays a number
    // unless the limit itself is near the double range, where it is the limit.
    const double r = std::min(bar.r, g_resistance_limit);
    const double scaled = r * (hs - hd);
    std::string partial = limit;
    if (hs > hd && std::isfinite(scaled))
        partial = "(" + delta + "<" + number(hs) + ")?min(" + limit + "," + number(scaled) + "/(" + number(hs) +
                  "-" + delta + ")):" + limit;
    const std::string full = number(r);
    return "(" + delta + "<=" + number(hd) + ")?" + full + ":(" + partial + ")";
}

// The initial current a host declaration gives a winding ("L<name> IC=<amps> <tag>").
double declared_current(const std::string& spec)
{
    const std::size_t at = spec.find(" IC=");
    return at == std::string::npos ? 0 : std::strtod(spec.c_str() + at + 4, nullptr);
}

class deck_writer {
public:
    deck_writer(vrn_circuit& circuit, const deck_settings& settings) : circuit_(circuit), settings_(settings)
    {
    }

    spice_export write(const std::string& file);

private:
    void line(const std::string& text) { out_ += text + '\n'; }
    // A comment line; bytes outside printable ASCII that names may hold show as "?".
    void comment(const std::string& text) { out_ += "* " + printable(text) + '\n'; }
    std::string node(std::int32_t n) const
    {
        return n >= 0 && static_cast<std::size_t>(n) < node_names_.size()
                   ? node_names_[static_cast<std::size_t>(n)]
                   : "N" + std::to_string(n);
    }
    std::string head(const vrn_element& e) const
    {
        return deck_names_.at(&e) + " " + node(e.node1) + " " + node(sense_node(e));
    }
    // The element's second node, or the node of the 0 V source that senses its
    // current for a current probe.
    std::int32_t sense_node(const vrn_element& e) const
    {
        const auto sensed = sense_.find(&e);
        return sensed == sense_.end() ? e.node2 : sensed->second.node;
    }

    char deck_letter(const vrn_element& e) const;
    void header(const std::string& file);
    void name_nodes();
    void name_elements();
    void plan_probes();
    void element(vrn_element& e);
    void vswitch(const vrn_vswitch& s);
    void iswitch(const vrn_iswitch& s);
    void couplings();
    void settings();
    void control();

    vrn_circuit& circuit_;
    const deck_settings& settings_;
    name_table names_;       // element names
    name_table node_table_;  // node names
    model_table models_;
    std::vector<std::string> node_names_;  // by dense index
    std::map<const vrn_element*, std::string> deck_names_;
    struct sensed {
        std::int32_t node = 0;  // the extra node between the element and its sense source
        std::string source;     // the 0 V source's name
    };
    std::map<const vrn_element*, sensed> sense_;
    std::vector<std::pair<std::string, std::string>> printed_;  // vector name, expression
    std::vector<std::string> warnings_;
    double stop_ = 0;  // the .TRAN stop time the control block checks the run against
    bool has_state_ = false;  // an inductor or capacitor: the analysis starts from their initial values
    std::string out_;
};

char deck_writer::deck_letter(const vrn_element& e) const
{
    switch (e.kind) {
        case kind_inductor:
            return 'L';
        case kind_capacitor:
            return 'C';
        case kind_diode:
            return 'D';
        case kind_vswitch: {
            const auto& s = static_cast<const vrn_vswitch&>(e);
            return s.ron > 0 && s.roff > 0 ? 'S' : 'R';
        }
        case kind_iswitch: {
            const auto& s = static_cast<const vrn_iswitch&>(e);
            const vrn_element* control = control_of(circuit_, s);
            return control && control->kind == kind_voltage_source && s.ron > 0 && s.roff > 0 ? 'W' : 'R';
        }
        case kind_current_source:
        case kind_voltage_source:
            return source_form_of(static_cast<const vrn_source&>(e), settings_.speed_rpm).letter;
        case kind_vccs:
            return 'G';
        default:
            return 'R';  // resistors and commutator bars
    }
}

void deck_writer::header(const std::string& file)
{
    line(printable("vrn-import deck of " + file));
    comment("The circuit alone, for a first look before a coupled run: the field model is absent,");
    comment("each winding is an inductor of its netlist value starting from its declared initial current.");
    std::int32_t moving_sources = 0;
    std::int32_t bars = 0;
    for (const auto& e : circuit_.elements) {
        if (!e)
            continue;
        const std::int32_t type = e->source_type();
        if (e->kind == kind_bar)
            ++bars;
        else if ((type == source_position || type == source_speed) &&
                 static_cast<const vrn_source&>(*e).waveform != waveform_dc)
            ++moving_sources;
    }
    if (settings_.speed_rpm && *settings_.speed_rpm == 0) {
        comment("The rotor stands still (--speed 0): position 0, speed 0.");
    } else if (settings_.speed_rpm) {
        comment("The rotor turns at a constant " + number(*settings_.speed_rpm) +
                " rpm: position in degrees = " + number(6 * *settings_.speed_rpm) + " * t.");
    } else if (moving_sources + bars > 0) {
        comment("No speed given: the rotor stands still at position 0 and speed 0.");
        const auto count = [](std::int32_t n, const char* one, const char* many) {
            return std::to_string(n) + " " + (n == 1 ? one : many);
        };
        std::string what;
        if (moving_sources > 0)
            what = count(moving_sources, "source that follows", "sources that follow") + " the rotor";
        if (bars > 0)
            what += (what.empty() ? "" : " and ") + count(bars, "commutator bar", "commutator bars");
        warnings_.push_back(
            "no --speed given: the SPICE deck holds the rotor at a standstill (position 0, speed 0) for " +
            what);
    }
    if (!(circuit_.tran_step > 0) || !(circuit_.tran_stop > 0))
        comment("The circuit file gives no .TRAN: a default window of " + number(k_default_tran_stop) +
                " s in steps of " + number(k_default_tran_step) + " s.");
}

void deck_writer::name_nodes()
{
    // The ground stays "0"; "gnd" is the ground to ngspice as well, so a node of
    // that name needs another spelling. Plain names go first, so that a
    // spelling made up for another node yields to a node of that name.
    node_table_.reserve("0");
    node_table_.reserve("gnd");
    const auto count = static_cast<std::size_t>(std::max<std::int32_t>(circuit_.node_count, 0));
    node_names_.assign(count, std::string());
    if (count > 0)
        node_names_[0] = "0";
    std::vector<std::size_t> made_up;
    for (std::size_t n = 1; n < count; ++n) {
        const std::string wanted =
            n < settings_.node_names.size() ? settings_.node_names[n] : std::to_string(n);
        if (node_table_.is_plain(wanted))
            node_names_[n] = node_table_.take(wanted);
        else
            made_up.push_back(n);
    }
    for (const std::size_t n : made_up) {
        const std::string wanted =
            n < settings_.node_names.size() ? settings_.node_names[n] : std::to_string(n);
        node_names_[n] = node_table_.take(wanted);
        comment("node " + wanted + " is written " + node_names_[n]);
    }
}

void deck_writer::name_elements()
{
    // Names the deck takes as they are go first, so that a name made up for
    // another element (a bar's "R<name>") yields to an element of that name.
    std::vector<std::pair<const vrn_element*, std::string>> made_up;
    for (const auto& slot : circuit_.elements) {
        if (!slot)
            continue;
        const char letter = deck_letter(*slot);
        const std::string& name = slot->name;
        if (!name.empty() && upper(name.substr(0, 1))[0] == letter && names_.is_plain(name))
            deck_names_[slot.get()] = names_.take(name);
        else
            made_up.emplace_back(slot.get(), name.empty() || upper(name.substr(0, 1))[0] != letter
                                                 ? std::string(1, letter) + name
                                                 : name);
    }
    for (const auto& [element, wanted] : made_up) {
        const std::string name = names_.take(wanted);
        deck_names_[element] = name;
        if (name != wanted)
            comment(name + " stands for " + element->name + " of the circuit");
    }
}

// The vectors the deck prints: each voltage probe and current probe under its
// own name, then each winding's current. A probe on an element whose current
// ngspice does not keep gets a 0 V source in series that senses it.
void deck_writer::plan_probes()
{
    name_table vectors;
    vectors.reserve("time");
    for (const std::string& n : node_names_)
        vectors.reserve(n);
    const auto vector_name = [&](const std::string& probe) {
        std::string wanted = probe;
        if (wanted.empty() || !std::isalpha(static_cast<unsigned char>(wanted[0])))
            wanted = "p_" + wanted;
        const std::string name = vectors.take(wanted);
        if (name != probe)
            comment("probe " + probe + " is printed as " + name);
        return name;
    };
    for (const auto& p : circuit_.vprobes) {
        if (!p)
            continue;
        if (p->node1 < 0 || p->node1 >= circuit_.node_count || p->node2 < 0 ||
            p->node2 >= circuit_.node_count) {
            comment("voltage probe " + p->name + " reads a node no element touches; left out");
            continue;
        }
        const std::string expression =
            p->node2 == 0 ? "v(" + node(p->node1) + ")" : "v(" + node(p->node1) + "," + node(p->node2) + ")";
        printed_.emplace_back(vector_name(p->name), expression);
    }
    std::int32_t next_node = circuit_.node_count;
    for (const auto& p : circuit_.iprobes) {
        if (!p)
            continue;
        const vrn_element* probed = nullptr;
        for (const auto& e : circuit_.elements)
            if (e && compare_names(e->name.c_str(), p->probed_element.c_str()) == 0) {
                probed = e.get();
                break;
            }
        if (probed == nullptr) {
            comment("current probe " + p->name + " names no element of the circuit; left out");
            continue;
        }
        const char letter = deck_letter(*probed);
        std::string expression;
        if (letter == 'V' || letter == 'L') {
            expression = "i(" + deck_names_.at(probed) + ")";
        } else {
            auto sensed_at = sense_.find(probed);
            if (sensed_at == sense_.end()) {
                sensed s;
                s.node = next_node++;
                node_names_.push_back(node_table_.take(deck_names_.at(probed) + "_sense"));
                s.source = names_.take("V" + deck_names_.at(probed) + "_sense");
                sensed_at = sense_.emplace(probed, s).first;
            }
            expression = "i(" + sensed_at->second.source + ")";
        }
        printed_.emplace_back(vector_name(p->name), expression);
    }
    for (std::int32_t i = 0; i < circuit_.winding_element_count; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (slot < circuit_.elements.size() && circuit_.elements[slot])
            printed_.emplace_back("", "i(" + deck_names_.at(circuit_.elements[slot].get()) + ")");
    }
}

void deck_writer::vswitch(const vrn_vswitch& s)
{
    if (deck_letter(s) != 'S') {
        comment(s.name + ": a switch with RON or ROFF 0, written as its present resistance");
        line(head(s) + " " + number(limited(s.value)));
        return;
    }
    const std::string model = models_.use(
        s.model_name, "SW(VT=" + number((s.von + s.voff) / 2) + " VH=" + number((s.von - s.voff) / 2) +
                          " RON=" + number(limited(s.ron)) + " ROFF=" + number(limited(s.roff)) + ")");
    line(head(s) + " " + node(s.control_pos) + " " + node(s.control_neg) + " " + model +
         (s.initial_value > 0 ? " ON" : " OFF"));
}

void deck_writer::iswitch(const vrn_iswitch& s)
{
    if (deck_letter(s) != 'W') {
        comment(s.name + ": a current switch controlled by " + s.control_source +
                ", which is not a voltage source, or with RON or ROFF 0; written as its present resistance");
        line(head(s) + " " + number(limited(s.value)));
        return;
    }
    const std::string model = models_.use(
        s.model_name, "CSW(IT=" + number((s.ion + s.ioff) / 2) + " IH=" + number((s.ion - s.ioff) / 2) +
                          " RON=" + number(limited(s.ron)) + " ROFF=" + number(limited(s.roff)) + ")");
    line(head(s) + " " + deck_names_.at(control_of(circuit_, s)) + " " + model +
         (s.initial_value > 0 ? " ON" : " OFF"));
}

void deck_writer::element(vrn_element& e)
{
    double source_term = 0;
    double coefficient = 0;
    switch (e.kind) {
        case kind_resistor:
            e.evaluate(source_term, coefficient);
            line(head(e) + " " + number(coefficient));
            break;
        case kind_inductor: {
            const auto& l = static_cast<const vrn_inductor&>(e);
            e.evaluate(source_term, coefficient);
            double henry = coefficient * g_time_step;
            if (!(henry > 0))
                henry = e.value * l.l;
            if (henry == 0) {
                comment(e.name + " is marked WINDING and has no inductance of its own here; " +
                        number(k_placeholder_inductance) + " H stands in for it");
                henry = k_placeholder_inductance;
            }
            double initial = e.initial_value;
            for (std::int32_t i = 0; i < circuit_.winding_element_count; ++i)
                if (circuit_.elements[static_cast<std::size_t>(i)].get() == &e &&
                    static_cast<std::size_t>(i) < circuit_.winding_specs.size())
                    initial = declared_current(circuit_.winding_specs[static_cast<std::size_t>(i)]);
            line(head(e) + " " + number(henry) + " IC=" + number(initial));
            has_state_ = true;
            break;
        }
        case kind_capacitor: {
            const auto& c = static_cast<const vrn_capacitor&>(e);
            e.evaluate(source_term, coefficient);
            const double farad = coefficient > 0 ? g_time_step / coefficient : e.value * c.c;
            line(head(e) + " " + number(farad) + " IC=" + number(e.initial_value));
            has_state_ = true;
            break;
        }
        case kind_diode: {
            const auto& d = static_cast<const vrn_diode&>(e);
            const std::string model = models_.use(
                d.model_name, "D(IS=" + number(d.is) + " RS=" + number(d.rs) + " N=" + number(d.n) +
                                  " TT=0 CJO=" + number(k_diode_capacitance) + " EG=" + number(d.eg) +
                                  " XTI=" + number(d.xti) + " BV=" + number(d.bv) + " IBV=" + number(d.ibv) +
                                  " TNOM=" + number(d.tnom) + ")");
            line(head(e) + " " + model + " area=" + number(e.value < 0 ? -e.value : e.value));
            break;
        }
        case kind_vswitch:
            vswitch(static_cast<const vrn_vswitch&>(e));
            break;
        case kind_iswitch:
            iswitch(static_cast<const vrn_iswitch&>(e));
            break;
        case kind_current_source:
        case kind_voltage_source: {
            const source_form form = source_form_of(static_cast<const vrn_source&>(e), settings_.speed_rpm);
            if (!form.note.empty())
                comment(form.note);
            line(head(e) + " " + form.text);
            break;
        }
        case kind_vccs:
            line(head(e) + " " + node(e.control_node_pos()) + " " + node(e.control_node_neg()) + " " +
                 number(e.value));
            break;
        case kind_bar: {
            const auto& bar = static_cast<const vrn_bar&>(e);
            if (settings_.speed_rpm) {
                comment(e.name + ": a commutator bar at " + number(e.value) +
                        " degrees, its contact resistance following the position");
                line(head(e) + " R={" + bar_expression(bar, 6 * *settings_.speed_rpm) + "}");
            } else {
                const double saved = g_position;
                g_position = 0;
                e.evaluate(source_term, coefficient);
                g_position = saved;
                comment(e.name + ": a commutator bar at " + number(e.value) +
                        " degrees, written as its contact resistance at position 0");
                line(head(e) + " " + number(coefficient));
            }
            break;
        }
        default:
            comment(e.name + ": an element of kind " + std::to_string(e.kind) + " has no SPICE form");
            break;
    }
    const auto sensed_at = sense_.find(&e);
    if (sensed_at != sense_.end())
        line(sensed_at->second.source + " " + node(sensed_at->second.node) + " " + node(e.node2) + " DC 0");
}

void deck_writer::couplings()
{
    for (const auto& k : circuit_.couplings) {
        if (!k)
            continue;
        const auto inductor = [&](const std::string& name) -> const vrn_element* {
            for (const auto& e : circuit_.elements)
                if (e && e->kind == kind_inductor && e->name == name)
                    return e.get();
            return nullptr;
        };
        const vrn_element* a = inductor(k->inductor1);
        const vrn_element* b = inductor(k->inductor2);
        if (a == nullptr || b == nullptr || a == b) {
            comment(k->name + " couples " + k->inductor1 + " and " + k->inductor2 +
                    ", which are not two inductors of the circuit; left out");
            continue;
        }
        std::string wanted = k->name;
        if (wanted.empty() || upper(wanted.substr(0, 1))[0] != 'K')
            wanted = "K" + wanted;
        const std::string name = names_.take(wanted);
        if (name != wanted)
            comment(name + " stands for " + k->name + " of the circuit");
        line(name + " " + deck_names_.at(a) + " " + deck_names_.at(b) + " " + number(k->coupling_factor));
    }
}

void deck_writer::settings()
{
    line(".options TEMP=" + number(circuit_.temperature) + " TNOM=" + number(circuit_.nominal_temperature));
    double step = circuit_.tran_step;
    double stop = circuit_.tran_stop;
    double start = circuit_.tran_start;
    double max_step = circuit_.tran_max_step;
    if (!(step > 0) || !(stop > 0)) {
        step = k_default_tran_step;
        stop = k_default_tran_stop;
        start = 0;
        max_step = 0;
    }
    std::string tran = ".tran " + number(step) + " " + number(stop);
    if (start >= 0 && start < stop && (start > 0 || max_step > 0)) {
        tran += " " + number(start);
        if (max_step > 0)
            tran += " " + number(max_step);
    }
    if (has_state_)
        tran += " uic";
    line(tran);
    stop_ = stop;
}

// Runs the analysis and prints the probes on the .TRAN step; ends ngspice
// with status 0 when the run reached its stop time and 1 when it gave up
// before (a time step too small, a matrix it could not solve), so that a
// batch run's status tells the two apart. A run that gave up prints the rows
// it made as they are: stretched onto the .TRAN step, its last values would
// be drawn on to the stop time as if it had got there.
void deck_writer::control()
{
    std::vector<std::string> columns;
    std::vector<std::string> lets;
    for (const auto& [name, expression] : printed_) {
        if (name.empty()) {
            columns.push_back(expression);
        } else {
            lets.push_back("let " + name + " = " + expression);
            columns.push_back(name);
        }
    }
    // A circuit without probes or windings shows its node voltages.
    if (printed_.empty())
        for (std::size_t n = 1; n < node_names_.size(); ++n)
            columns.push_back("v(" + node_names_[n] + ")");
    // ngspice prints vector names in lower case; the quoted echo keeps the
    // circuit's spelling of each column.
    std::string print = "print time";
    std::string names = "time";
    for (const std::string& column : columns) {
        print += " " + column;
        names += " " + column;
    }
    const auto rows = [&](const std::string& indent) {
        for (const std::string& let : lets)
            line(indent + let);
        line(indent + "echo \"Columns: " + names + "\"");
        line(indent + print);
    };
    line(".control");
    line("set nobreak");
    line("set width=" + std::to_string(8 + 16 * (columns.size() + 1)));
    line("run");
    // The run's last time point is the stop time when it got there; a run
    // that made no time points at all leaves the test false.
    line("if time[length(time)-1] ge " + number(stop_) + " * (1 - 1e-9)");
    line("  linearize");
    rows("  ");
    line("  quit 0");
    line("end");
    line("let stopped = time[length(time)-1]");
    line("echo \"The run stopped at t = $&stopped s, before its stop time " + number(stop_) + " s.\"");
    rows("");
    line("quit 1");
    line(".endc");
}

spice_export deck_writer::write(const std::string& file)
{
    g_numbers_out_of_range = 0;
    header(file);
    name_nodes();
    name_elements();
    plan_probes();
    for (const auto& slot : circuit_.elements)
        if (slot)
            element(*slot);
    couplings();
    for (const std::string& model : models_.lines())
        line(model);
    settings();
    if (g_numbers_out_of_range > 0)
        comment("Numbers beyond the double range, or no number, are written here as the largest number of "
                "their sign, or 0.");
    control();
    line(".end");
    return {out_, warnings_};
}

}  // namespace

spice_export spice_deck(vrn_circuit& circuit, const std::string& file, const deck_settings& settings)
{
    return deck_writer(circuit, settings).write(file);
}
