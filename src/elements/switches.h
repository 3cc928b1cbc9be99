// The voltage-controlled and the current-controlled switch.
#pragma once

#include <cstdint>
#include <string>

#include "elements/element.h"

// Both switches present a resistance (value) that moves to RON above the on
// threshold and to ROFF below the off threshold and stays put in between. The
// evaluation keeps the resistance between 1/g_resistance_limit and
// g_resistance_limit and never changes value. initial_value greater than 0
// means the switch starts on.

// A switch controlled by the voltage between two control nodes. Model type word
// "SW"; VT and VH, when given, set VON = VT + |VH| and VOFF = VT - |VH|.
class vrn_vswitch final : public vrn_element {
public:
    vrn_vswitch(const char* name, std::int32_t node1, std::int32_t node2, std::int32_t control_pos,
                std::int32_t control_neg, const char* model_name, double initial_value);

    std::int32_t control_node_pos() const override;
    std::int32_t control_node_neg() const override;
    void set_control_node_pos(std::int32_t n) override;
    void set_control_node_neg(std::int32_t n) override;
    // A RON or ROFF of 0 starts the switch at g_resistance_limit.
    bool parse_model(const char* text) override;
    // Always true. The control voltage is read from the circuit's node voltages;
    // a circuit without them reads 0.
    bool evaluate(double& source_term, double& coefficient) override;
    void write_model(std::string& out) override;
    // The reduced line form writes the resistor "R<name>" with the present
    // resistance.
    void write_line(std::string& out) override;

    std::int32_t control_pos = 0;
    std::int32_t control_neg = 0;
    double roff = 1e6;   // ROFF
    double ron = 0.001;  // RON
    double voff = 0;     // VOFF, off below this control voltage
    double von = 0;      // VON, on above this control voltage
};

// A switch controlled by the current of the element named control_source. Model
// type word "CSW"; IT and IH, when given, set ION = IT + |IH| and IOFF =
// IT - |IH|; an ION below IOFF is raised to IOFF.
class vrn_iswitch final : public vrn_element {
public:
    vrn_iswitch(const char* name, std::int32_t node1, std::int32_t node2, const char* control_source,
                const char* model_name, double initial_value);

    bool parse_model(const char* text) override;
    // False at once when no element of the circuit bears the control source's
    // name (compared ignoring case).
    bool evaluate(double& source_term, double& coefficient) override;
    void write_model(std::string& out) override;
    // The reduced line form writes the resistor "R<name>" with the present
    // resistance; when the control source does not exist that is value, kept
    // within the same limits as an evaluation.
    void write_line(std::string& out) override;

    double roff = 1e6;   // ROFF
    double ron = 0.001;  // RON
    double ioff = 0;     // IOFF, off below this control current
    double ion = 0;      // ION, on above this control current
    std::string control_source;
};
