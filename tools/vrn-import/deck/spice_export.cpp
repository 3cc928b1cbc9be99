// The SPICE deck of an imported circuit: its frame (the header, the names of
// nodes, elements and probes, the analysis and the control block); the
// elements' lines are deck_elements.cpp's, the sources' forms
// source_forms.cpp's.
#include "deck/spice_export.h"

#include <algorithm>
#include <cctype>

#include "circuit/text.h"
#include "deck/deck_writer.h"
#include "elements/probes.h"
#include "elements/source.h"

namespace deck {

void deck_writer::header(const std::string& file)
{
    line(printable("vrn-import deck of " + file));
    comment("The circuit alone, for a first look before a coupled run: the field model is absent,");
    comment("each winding is an inductor of its netlist value starting from its declared initial current.");
    std::int32_t moving_sources = 0;
    std::int32_t bars = 0;
    for (const auto& element : circuit_.elements) {
        if (!element)
            continue;
        const std::int32_t type = element->source_type();
        if (element->kind == kind_bar)
            ++bars;
        else if ((type == source_position || type == source_speed) &&
                 static_cast<const vrn_source&>(*element).waveform != waveform_dc)
            ++moving_sources;
    }
    if (settings_.speed_rpm && *settings_.speed_rpm == 0) {
        comment("The rotor stands still (--speed 0): position 0, speed 0.");
    } else if (settings_.speed_rpm) {
        comment("The rotor turns at a constant " + number(*settings_.speed_rpm) +
                " rpm: position in degrees = " + number(6 * *settings_.speed_rpm) + " * t.");
    } else if (moving_sources + bars > 0) {
        comment("No speed given: the rotor stands still at position 0 and speed 0.");
        const auto count = [](std::int32_t how_many, const char* one, const char* many) {
            return std::to_string(how_many) + " " + (how_many == 1 ? one : many);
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
    const auto wanted_name = [&](std::size_t index) {
        return index < settings_.node_names.size() ? settings_.node_names[index] : std::to_string(index);
    };
    std::vector<std::size_t> made_up;
    for (std::size_t index = 1; index < count; ++index) {
        const std::string wanted = wanted_name(index);
        if (node_table_.is_plain(wanted))
            node_names_[index] = node_table_.claim(wanted);
        else
            made_up.push_back(index);
    }
    for (const std::size_t index : made_up) {
        const std::string wanted = wanted_name(index);
        node_names_[index] = node_table_.claim(wanted);
        comment("node " + wanted + " is written " + node_names_[index]);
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
            deck_names_[slot.get()] = names_.claim(name);
        else
            made_up.emplace_back(slot.get(), name.empty() || upper(name.substr(0, 1))[0] != letter
                                                 ? std::string(1, letter) + name
                                                 : name);
    }
    for (const auto& [element, wanted] : made_up) {
        const std::string name = names_.claim(wanted);
        deck_names_[element] = name;
        if (name != wanted)
            comment(name + " stands for " + element->name + " of the circuit");
    }
}

// The vector a current probe on the element prints: the element's own
// current when ngspice keeps it (a voltage source, an inductor), else that of
// a 0 V source in series, made on the element's first probe at next_node.
std::string deck_writer::current_probe_expression(const vrn_element& probed, std::int32_t& next_node)
{
    const char letter = deck_letter(probed);
    if (letter == 'V' || letter == 'L')
        return "i(" + deck_names_.at(&probed) + ")";
    auto sensed_at = sense_.find(&probed);
    if (sensed_at == sense_.end()) {
        sensed sense;
        sense.node = next_node++;
        node_names_.push_back(node_table_.claim(deck_names_.at(&probed) + "_sense"));
        sense.source = names_.claim("V" + deck_names_.at(&probed) + "_sense");
        sensed_at = sense_.emplace(&probed, sense).first;
    }
    return "i(" + sensed_at->second.source + ")";
}

// The vectors the deck prints: each voltage probe and current probe under its
// own name, then each winding's current. A probe on an element whose current
// ngspice does not keep gets a 0 V source in series that senses it.
void deck_writer::plan_probes()
{
    deck_spellings vectors;
    vectors.reserve("time");
    for (const std::string& name : node_names_)
        vectors.reserve(name);
    const auto vector_name = [&](const std::string& probe) {
        std::string wanted = probe;
        if (wanted.empty() || !std::isalpha(static_cast<unsigned char>(wanted[0])))
            wanted = "p_" + wanted;
        const std::string name = vectors.claim(wanted);
        if (name != probe)
            comment("probe " + probe + " is printed as " + name);
        return name;
    };
    for (const auto& probe : circuit_.vprobes) {
        if (!probe)
            continue;
        if (probe->node1 < 0 || probe->node1 >= circuit_.node_count || probe->node2 < 0 ||
            probe->node2 >= circuit_.node_count) {
            comment("voltage probe " + probe->name + " reads a node no element touches; left out");
            continue;
        }
        const std::string expression = probe->node2 == 0
                                           ? "v(" + node(probe->node1) + ")"
                                           : "v(" + node(probe->node1) + "," + node(probe->node2) + ")";
        printed_.emplace_back(vector_name(probe->name), expression);
    }
    std::int32_t next_node = circuit_.node_count;
    for (const auto& probe : circuit_.iprobes) {
        if (!probe)
            continue;
        const vrn_element* probed = nullptr;
        for (const auto& element : circuit_.elements)
            if (element && compare_names(element->name.c_str(), probe->probed_element.c_str()) == 0) {
                probed = element.get();
                break;
            }
        if (probed == nullptr) {
            comment("current probe " + probe->name + " names no element of the circuit; left out");
            continue;
        }
        const std::string expression = current_probe_expression(*probed, next_node);
        printed_.emplace_back(vector_name(probe->name), expression);
    }
    for (std::int32_t i = 0; i < circuit_.winding_element_count; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (slot < circuit_.elements.size() && circuit_.elements[slot])
            printed_.emplace_back("", "i(" + deck_names_.at(circuit_.elements[slot].get()) + ")");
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
        for (std::size_t index = 1; index < node_names_.size(); ++index)
            columns.push_back("v(" + node_names_[index] + ")");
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
            write_element(*slot);
    couplings();
    for (const std::string& model : models_.lines())
        line(model);
    settings();
    if (g_numbers_out_of_range > 0)
        comment(
            "Numbers beyond the double range, or no number, are written here as the largest number of "
            "their sign, or 0.");
    control();
    line(".end");
    return {out_, warnings_};
}

}  // namespace deck

spice_export spice_deck(vrn_circuit& circuit, const std::string& file, const deck_settings& settings)
{
    return deck::deck_writer(circuit, settings).write(file);
}
