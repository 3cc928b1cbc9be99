// The SPICE deck of an imported circuit.
#include "spice_export.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/text.h"
#include "diagnostics/source_reasons.h"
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

// Written in place of an inductance that comes out as exactly 0, so that the L line carries a
// nonzero value.
constexpr double k_placeholder_inductance = 1e-9;

std::string number(double value)
{
    // Sixteen significant digits keep nearly all of a double while 0.1 still prints as 0.1 and not
    // as 0.10000000000000001. The longest result, with sign and a three-digit exponent, is well
    // below 40 bytes.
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
    // Zero becomes 1 / g_resistance_limit and anything larger than the limit becomes the limit.
    // std::clamp needs its lower bound not above the upper one, so the limit must be at least 1.
    return std::clamp(r, 1 / g_resistance_limit, g_resistance_limit);
}

// Names a simulator reads: letters, digits and "_", unique ignoring case.
class name_table {
public:
    // True when name is made of letters, digits and "_" only and is still free.
    bool is_plain(const std::string& name) const
    {
        // An empty name passes the character test, so a caller has to rule it out first, as
        // name_elements does. The lookup uses the upper-case form: once "R1" is taken, "r1" is no
        // longer free.
        return std::all_of(name.begin(), name.end(), [](char c) { return is_name_byte(c); }) &&
               taken_.count(upper(name)) == 0;
    }

    std::string take(const std::string& wanted)
    {
        // Replaces each unsuitable byte by "_" and then looks for a free name, counting from 2: "R
        // 1" becomes "R_1", and if that is taken "R_1_2", then "R_1_3". The result is reserved at
        // once, so two calls never return the same name.
        std::string name = wanted;
        for (char& c : name)
            if (!is_name_byte(c))
                c = '_';
        std::string unique = name;
        for (int n = 2; taken_.count(upper(unique)) != 0; ++n)
            unique = name + "_" + std::to_string(n);
        taken_.insert(upper(unique));
        return unique;
    }

private:
    static bool is_name_byte(char c)
    {
        // The ranges are spelled out so that the locale has no say, and the cast keeps bytes above
        // 0x7F from being negative where char is signed.
        const auto b = static_cast<unsigned char>(c);
        return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '_';
    }

    // Holds upper-case forms only. The names handed out keep the case they were asked for in.
    std::set<std::string> taken_;
};

// One .model line per distinct model text, named after the model that the
// elements name.
class model_table {
public:
    std::string use(const std::string& wanted, const std::string& type_and_parameters)
    {
        // The parameters decide, not the name. Elements with equal text share one model under the
        // name the first of them asked for, even if a later one names another. Two different texts
        // that both ask for "SW1" become "SW1" and "SW1_2".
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
    // Separate from the names of the elements, so a model and an element may have the same name.
    name_table names_;
    std::map<std::string, std::string> by_text_;
    std::vector<std::string> lines_;
};

// The element a current switch names as its control, found ignoring case.
const vrn_element* control_of(const vrn_circuit& circuit, const vrn_iswitch& s)
{
    // The first match in slot order counts. Callers must be ready for null, which is returned when
    // no element has the name.
    for (const auto& e : circuit.elements)
        if (e && compare_names(e->name.c_str(), s.control_source.c_str()) == 0)
            return e.get();
    return nullptr;
}

// The kind letter an element takes in the deck.
char deck_letter(const vrn_circuit& circuit, const vrn_element& e)
{
    // The one place that settles which form an element takes. name_elements uses the letter for
    // the name, and vswitch and iswitch ask again to choose the line, so name and line agree. A
    // new kind needs a case here as well as in element().
    switch (e.kind) {
        case kind_inductor:
            return 'L';
        case kind_capacitor:
            return 'C';
        case kind_diode:
            return 'D';
        case kind_vswitch: {
            const auto& s = static_cast<const vrn_vswitch&>(e);
            // Both resistances must be above 0 for a real switch; otherwise the element is written
            // as a fixed resistor.
            return s.ron > 0 && s.roff > 0 ? 'S' : 'R';
        }
        case kind_iswitch: {
            const auto& s = static_cast<const vrn_iswitch&>(e);
            const vrn_element* control = control_of(circuit, s);
            // The control is tested for null first, since the named element may not exist. A W
            // line can only refer to a voltage source, so any other control also turns the switch
            // into a resistor.
            return control && control->kind == kind_voltage_source && s.ron > 0 && s.roff > 0 ? 'W' : 'R';
        }
        case kind_current_source:
            return 'I';
        case kind_voltage_source:
            return 'V';
        case kind_vccs:
            return 'G';
        default:
            return 'R';  // resistors and commutator bars
    }
}

// Builds one deck in out_ and is meant for a single write(), as names, models and text pile up in
// its members. Element lines look up deck_names_, so name_elements() has to run before the first
// of them. The writer refers to the circuit and its elements, which must outlive it.
class deck_writer {
public:
    explicit deck_writer(vrn_circuit& circuit) : circuit_(circuit)
    {
        // circuit_ is a const reference, but a bar is evaluated through a non-const pointer. The
        // pointers are collected here, while the circuit is still at hand as non-const, and are
        // found again by the element's address.
        for (const auto& slot : circuit.elements)
            if (slot && slot->kind == kind_bar)
                bars_[slot.get()] = slot.get();
    }

    std::string write(const std::string& file);

private:
    void line(const std::string& text) { out_ += text + '\n'; }
    // A comment line; bytes outside printable ASCII that names may hold show as "?".
    void comment(std::string text)
    {
        // A line feed within a name is replaced too; otherwise the rest of the name would start a
        // deck line of its own.
        for (char& c : text) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x20 || b > 0x7E)
                c = '?';
        }
        out_ += "* " + text + '\n';
    }
    std::string head(const vrn_element& e) const
    {
        // at() throws if the element has no deck name yet. Name and two nodes open each element
        // line; the caller adds the rest.
        return deck_names_.at(&e) + " " + std::to_string(e.node1) + " " + std::to_string(e.node2);
    }

    void name_elements();
    void element(const vrn_element& e);
    void source(const vrn_source& s);
    std::string waveform(const vrn_source& s);
    void vswitch(const vrn_vswitch& s);
    void iswitch(const vrn_iswitch& s);
    void couplings();
    void probes();
    void settings();

    const vrn_circuit& circuit_;
    // Shared by elements and couplings, so a coupling cannot get a name that an element already
    // has.
    name_table names_;
    model_table models_;
    std::map<const vrn_element*, std::string> deck_names_;
    std::map<const vrn_element*, vrn_element*> bars_;  // evaluated for their contact resistance
    std::string out_;
};

void deck_writer::name_elements()
{
    // Names the deck takes as they are go first, so that a name made up for
    // another element (a bar's "R<name>") yields to an element of that name.
    std::vector<std::pair<const vrn_element*, std::string>> made_up;
    for (const auto& slot : circuit_.elements) {
        if (!slot)
            continue;
        const char letter = deck_letter(circuit_, *slot);
        const std::string& name = slot->name;
        // A name stays as it is when its first letter, in either case, is the deck letter and the
        // rest is plain and free. Others wait for the second pass, with the letter put in front
        // unless the name already starts with it.
        if (!name.empty() && upper(name.substr(0, 1))[0] == letter && names_.is_plain(name))
            deck_names_[slot.get()] = names_.take(name);
        else
            made_up.emplace_back(slot.get(), name.empty() || upper(name.substr(0, 1))[0] != letter
                                                 ? std::string(1, letter) + name
                                                 : name);
    }
    // A bar "B1" asks for "RB1". If a resistor "RB1" took that name in the first pass, the bar
    // becomes "RB1_2" and a comment records it. A letter merely put in front gives no comment, as
    // the name then equals the one asked for.
    for (const auto& [element, wanted] : made_up) {
        const std::string name = names_.take(wanted);
        deck_names_[element] = name;
        if (name != wanted)
            comment(name + " stands for " + element->name + " of the circuit");
    }
}

std::string deck_writer::waveform(const vrn_source& s)
{
    const std::vector<double>& p = s.points;
    std::size_t count = p.size();
    // Values beyond the sixth are left out; fewer than six are written as they are.
    if (s.waveform == waveform_sin)
        count = std::min<std::size_t>(count, 6);  // VO VA FREQ TD THETA PHASE
    if (s.waveform == waveform_pwl) {
        // The points are pairs of abscissa and value, so abscissae sit at even indexes. At least
        // two pairs are needed, each abscissa above the one before: 0 0 1 5 1 0 fails because 1
        // follows 1.
        bool increasing = p.size() >= 4;
        for (std::size_t i = 2; increasing && i + 1 < p.size(); i += 2)
            increasing = p[i] > p[i - 2];
        if (!increasing) {
            comment(s.name + ": the PWL abscissae do not increase; written as the value at abscissa 0");
            return "DC " + number(s.value_at(0));
        }
    }
    std::string text = std::string(waveform_keyword(s)) + "(";
    for (std::size_t i = 0; i < count; ++i)
        text += (i > 0 ? " " : "") + number(p[i]);
    text += ")";
    if (s.waveform == waveform_pwl)
        text += " r=" + number(p[0]);  // the table repeats from its first point
    return text;
}

void deck_writer::source(const vrn_source& s)
{
    // A DC source needs no such note, as its value depends on no abscissa.
    if (s.waveform != waveform_dc && (s.type_code == source_position || s.type_code == source_speed))
        comment(s.name + " follows the rotor " +
                (s.type_code == source_position ? std::string("position in degrees") : std::string("speed")) +
                "; here its waveform runs against time");
    // waveform() may write a comment of its own. It runs while the argument is being built, so
    // that comment lands before the source's line and not within it.
    line(head(s) + " " + (s.waveform == waveform_dc ? "DC " + number(s.value) : waveform(s)));
}

void deck_writer::vswitch(const vrn_vswitch& s)
{
    // Asks deck_letter instead of testing the resistances again, so that an element named with "R"
    // is also written as a resistor.
    if (deck_letter(circuit_, s) != 'S') {
        comment(s.name + ": a switch with RON or ROFF 0, written as its present resistance");
        line(head(s) + " " + number(limited(s.value)));
        return;
    }
    // The simulator takes a midpoint and a half-width instead of two thresholds. VON 3 and VOFF 1
    // give VT=2 and VH=1: on at 2 + 1, off at 2 - 1.
    const std::string model = models_.use(
        s.model_name, "SW(VT=" + number((s.von + s.voff) / 2) + " VH=" + number((s.von - s.voff) / 2) +
                          " RON=" + number(limited(s.ron)) + " ROFF=" + number(limited(s.roff)) + ")");
    line(head(s) + " " + std::to_string(s.control_pos) + " " + std::to_string(s.control_neg) + " " + model +
         (s.initial_value > 0 ? " ON" : " OFF"));
}

void deck_writer::iswitch(const vrn_iswitch& s)
{
    if (deck_letter(circuit_, s) != 'W') {
        comment(s.name + ": a current switch controlled by " + s.control_source +
                ", which is not a voltage source, or with RON or ROFF 0; written as its present resistance");
        line(head(s) + " " + number(limited(s.value)));
        return;
    }
    // Thresholds are converted as for the voltage switch: ION 0.5 and IOFF 0.1 give IT=0.3 and
    // IH=0.2.
    const std::string model = models_.use(
        s.model_name, "CSW(IT=" + number((s.ion + s.ioff) / 2) + " IH=" + number((s.ion - s.ioff) / 2) +
                          " RON=" + number(limited(s.ron)) + " ROFF=" + number(limited(s.roff)) + ")");
    // control_of cannot return null here, because deck_letter gives 'W' only when the control was
    // found. The line needs the source's deck name, which may differ from the name in the circuit.
    line(head(s) + " " + deck_names_.at(control_of(circuit_, s)) + " " + model +
         (s.initial_value > 0 ? " ON" : " OFF"));
}

void deck_writer::element(const vrn_element& e)
{
    switch (e.kind) {
        case kind_resistor: {
            const auto& r = static_cast<const vrn_resistor&>(e);
            // The element's value is multiplied by the model's r; inductors and capacitors below
            // scale by l and c in the same way.
            line(head(e) + " " + number(e.value * r.r));
            break;
        }
        case kind_inductor: {
            const auto& l = static_cast<const vrn_inductor&>(e);
            double henry = e.value * l.l;
            if (henry == 0) {
                comment(e.name + " is marked WINDING and has no inductance of its own here; " +
                        number(k_placeholder_inductance) + " H stands in for it");
                henry = k_placeholder_inductance;
            }
            line(head(e) + " " + number(henry) + " IC=" + number(e.initial_value));
            break;
        }
        case kind_capacitor: {
            const auto& c = static_cast<const vrn_capacitor&>(e);
            line(head(e) + " " + number(e.value * c.c) + " IC=" + number(e.initial_value));
            break;
        }
        case kind_diode: {
            const auto& d = static_cast<const vrn_diode&>(e);
            // The full parameter list is also the key under which model_table finds equal models,
            // so a parameter left out here would merge diodes that differ in it.
            const std::string model = models_.use(
                d.model_name, "D(IS=" + number(d.is) + " RS=" + number(d.rs) + " N=" + number(d.n) +
                                  " TT=" + number(d.tt) + " CJO=" + number(d.cjo) + " EG=" + number(d.eg) +
                                  " XTI=" + number(d.xti) + " BV=" + number(d.bv) + " IBV=" + number(d.ibv) +
                                  " TNOM=" + number(d.tnom) + ")");
            // The sign of the value is dropped: -2 is written as area=2.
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
        case kind_voltage_source:
            source(static_cast<const vrn_source&>(e));
            break;
        case kind_vccs:
            line(head(e) + " " + std::to_string(e.control_node_pos()) + " " +
                 std::to_string(e.control_node_neg()) + " " + number(e.value));
            break;
        case kind_bar: {
            // evaluate() fills in both numbers, but only the resistance goes into the deck.
            double source_term = 0;
            double resistance = 0;
            bars_.at(&e)->evaluate(source_term, resistance);
            comment(e.name + ": a commutator bar at " + number(e.value) +
                    " degrees, written as its contact resistance at the present position");
            line(head(e) + " " + number(resistance));
            break;
        }
        // Leaves just a comment, so the deck has no element line for such a kind.
        default:
            comment(e.name + ": an element of kind " + std::to_string(e.kind) + " has no SPICE form");
            break;
    }
}

void deck_writer::couplings()
{
    for (const auto& k : circuit_.couplings) {
        if (!k)
            continue;
        // Looks among inductors only and compares names exactly, case included. Null means there
        // is no such inductor.
        const auto inductor = [&](const std::string& name) -> const vrn_element* {
            for (const auto& e : circuit_.elements)
                if (e && e->kind == kind_inductor && e->name == name)
                    return e.get();
            return nullptr;
        };
        const vrn_element* a = inductor(k->inductor1);
        const vrn_element* b = inductor(k->inductor2);
        // The coupling is dropped if an inductor is missing or both names lead to the same one.
        // This also ensures that the at() lookups below find both.
        if (a == nullptr || b == nullptr || a == b) {
            comment(k->name + " couples " + k->inductor1 + " and " + k->inductor2 +
                    ", which are not two inductors of the circuit; left out");
            continue;
        }
        // A coupling line must start with K: "M12" becomes "KM12", while "k1" is kept. Only a
        // further change by take(), for a clash or an unsuitable byte, is noted in a comment.
        std::string wanted = k->name;
        if (wanted.empty() || upper(wanted.substr(0, 1))[0] != 'K')
            wanted = "K" + wanted;
        const std::string name = names_.take(wanted);
        if (name != wanted)
            comment(name + " stands for " + k->name + " of the circuit");
        line(name + " " + deck_names_.at(a) + " " + deck_names_.at(b) + " " + number(k->coupling_factor));
    }
}

void deck_writer::probes()
{
    // Probes add no lines that a simulator acts on. The comments tell the reader which voltage or
    // current to plot, using the circuit's own names.
    for (const auto& p : circuit_.vprobes)
        if (p)
            comment("voltage probe " + p->name + ": V(" + std::to_string(p->node1) + "," +
                    std::to_string(p->node2) + ")");
    for (const auto& p : circuit_.iprobes)
        if (p)
            comment("current probe " + p->name + ": the current of " + p->probed_element);
}

void deck_writer::settings()
{
    line(".options TEMP=" + number(circuit_.temperature) + " TNOM=" + number(circuit_.nominal_temperature));
    const double step = circuit_.tran_step;
    const double stop = circuit_.tran_stop;
    // Written as negated comparisons so that a NaN also counts as not given. No .tran line is
    // written then.
    if (!(step > 0) || !(stop > 0)) {
        comment("the circuit file gives no transient step and stop time");
        return;
    }
    std::string tran = ".tran " + number(step) + " " + number(stop);
    const double start = circuit_.tran_start;
    const double max_step = circuit_.tran_max_step;
    // The fields of .tran are told apart by position, so a maximum step needs the start before it
    // even if that is 0: step 1e-6, stop 1e-3 and maximum step 1e-7 give ".tran 1E-06 0.001 0
    // 1E-07". With a start below 0 or not before the stop, both fields are left out.
    if (start >= 0 && start < stop && (start > 0 || max_step > 0)) {
        tran += " " + number(start);
        if (max_step > 0)
            tran += " " + number(max_step);
    }
    line(tran);
}

std::string deck_writer::write(const std::string& file)
{
    // SPICE reads the first line as the title whatever it says, so this must come before
    // everything else. Control bytes in the file name are replaced to keep the title on one line.
    std::string title = "vrn-import export of " + file;
    for (char& c : title) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b > 0x7E)
            c = '?';
    }
    line(title);
    comment("nodes are the dense node numbers of the import; 0 is the ground");
    // All names are settled before any element is written, since a current switch may refer to a
    // source in a later slot.
    name_elements();
    for (const auto& slot : circuit_.elements)
        if (slot)
            element(*slot);
    couplings();
    // The model table is complete only after the elements are written, so its lines follow them.
    for (const std::string& model : models_.lines())
        line(model);
    probes();
    settings();
    line(".end");
    return out_;
}

}  // namespace

std::string spice_deck(vrn_circuit& circuit, const std::string& file)
{
    // Each call uses a new writer, so names and models start afresh. The circuit is taken as
    // non-const because its bars are evaluated along the way.
    return deck_writer(circuit).write(file);
}
