// The writer of a SPICE deck: the deck's frame (spice_export.cpp) and its
// element lines (deck_elements.cpp).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "circuit/circuit.h"
#include "deck/deck_words.h"
#include "deck/spice_export.h"
#include "elements/element.h"

class vrn_bar;
class vrn_capacitor;
class vrn_diode;
class vrn_inductor;
class vrn_iswitch;
class vrn_source;
class vrn_vswitch;

namespace deck {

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
    std::string node(std::int32_t index) const
    {
        return index >= 0 && static_cast<std::size_t>(index) < node_names_.size()
                   ? node_names_[static_cast<std::size_t>(index)]
                   : "N" + std::to_string(index);
    }
    // The element's deck name and its two nodes.
    std::string head(const vrn_element& element) const
    {
        return deck_names_.at(&element) + " " + node(element.node1) + " " + node(sense_node(element));
    }
    // The element's second node, or the node of the 0 V source that senses its
    // current for a current probe.
    std::int32_t sense_node(const vrn_element& element) const
    {
        const auto sensed = sense_.find(&element);
        return sensed == sense_.end() ? element.node2 : sensed->second.node;
    }

    // The deck's frame (spice_export.cpp).
    void header(const std::string& file);
    void name_nodes();
    void name_elements();
    void plan_probes();
    std::string current_probe_expression(const vrn_element& probed, std::int32_t& next_node);
    void settings();
    void control();

    // The elements' lines (deck_elements.cpp).
    char deck_letter(const vrn_element& element) const;
    void write_element(vrn_element& element);
    void resistor(vrn_element& resistor);
    void inductor(vrn_inductor& inductor);
    double initial_current(const vrn_element& inductor) const;
    void capacitor(vrn_capacitor& capacitor);
    void diode(const vrn_diode& diode);
    void source(const vrn_source& source);
    void bar(vrn_bar& bar);
    void present_resistance(const vrn_element& element, const std::string& why);
    void vswitch(const vrn_vswitch& voltage_switch);
    void iswitch(const vrn_iswitch& current_switch);
    void couplings();

    vrn_circuit& circuit_;
    const deck_settings& settings_;
    deck_spellings names_;       // element names
    deck_spellings node_table_;  // node names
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
    double stop_ = 0;         // the .TRAN stop time the control block checks the run against
    bool has_state_ = false;  // an inductor or capacitor: the analysis starts from their initial values
    std::string out_;
};

}  // namespace deck
