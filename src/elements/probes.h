// The voltage-controlled current source and the two probe kinds.
#pragma once

#include <cstdint>
#include <string>

#include "elements/element.h"

// A current source driven by the voltage between two control nodes; value is
// the transconductance.
class vrn_vccs final : public vrn_element {
public:
    vrn_vccs(const char* name, std::int32_t node1, std::int32_t node2, std::int32_t control_pos,
             std::int32_t control_neg, double value);

    std::int32_t control_node_pos() const override;
    std::int32_t control_node_neg() const override;
    void set_control_node_pos(std::int32_t n) override;
    void set_control_node_neg(std::int32_t n) override;
    // source_term 0, coefficient 1/value, true. A gain of 0 gives
    // g_resistance_limit in place of a division by zero.
    bool evaluate(double& source_term, double& coefficient) override;
    void write_line(std::string& out) override;

    std::int32_t control_pos = 0;
    std::int32_t control_neg = 0;
};

// Reports the voltage from node1 to node2 (node2 0 for a voltage to ground).
class vrn_vprobe final : public vrn_element {
public:
    vrn_vprobe(const char* name, std::int32_t node1, std::int32_t node2);

    // The reduced line form writes the voltage of node1 to ground only.
    void write_line(std::string& out) override;
    // The probed voltage; always true. A circuit without node voltages, or a node
    // outside them, reads 0.
    virtual bool probe_value(double& value);
};

// Reports the current of the element it names.
class vrn_iprobe final : public vrn_element {
public:
    vrn_iprobe(const char* name, const char* probed_element);

    void write_line(std::string& out) override;
    // The probed element's current (0 when no element bears the name); always false.
    virtual bool probe_value(double& value);

    std::string probed_element;
};
