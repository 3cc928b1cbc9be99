// The root of the element hierarchy, the common fields and virtual operations of
// every branch, and the process-wide values that evaluations read.
#pragma once

#include <cstdint>
#include <string>

#include "elements/element_types.h"

// Process-wide evaluation values. Readers set the two temperatures at the end of
// a read; nothing in the library writes the others, except that a source's
// write_line moves g_time back by one step and restores it.
extern double g_temperature;          // degrees Celsius, initially 27
extern double g_nominal_temperature;  // degrees Celsius, initially 27
extern double g_time_step;            // initially 0.001
extern double g_resistance_limit;     // initially 1e8
extern double g_time;                 // initially 0
extern double g_position;             // initially 0
extern double g_speed;                // initially 0

// Root of the hierarchy; holds nothing of its own.
class vrn_wire {
public:
    virtual ~vrn_wire() = default;
};

// One branch of the circuit. Names hold at most 511 characters (longer texts
// are cut at construction).
class vrn_element : public vrn_wire {
public:
    // Copies the texts (a null model name is the empty text), stores the numbers,
    // and takes g_circuit as the owning circuit.
    vrn_element(const char* name, std::int32_t node1, std::int32_t node2, double value,
                const char* model_name, double initial_value);
    ~vrn_element() override = default;

    vrn_element(const vrn_element&) = delete;
    vrn_element& operator=(const vrn_element&) = delete;

    // 0: stores x as the value.
    virtual void set_value(double x);
    // 1-4: the controlling node pair of a voltage-controlled element; 0 and
    // ignored for every other element.
    virtual std::int32_t control_node_pos() const;
    virtual std::int32_t control_node_neg() const;
    virtual void set_control_node_pos(std::int32_t n);
    virtual void set_control_node_neg(std::int32_t n);
    // 5: applies a model text; false when the text is refused.
    virtual bool parse_model(const char* text);
    // 6: the branch relation v = coefficient * i + source_term for the present step.
    virtual bool evaluate(double& source_term, double& coefficient);
    // 7: the model as text (a .MODEL statement, or a source's waveform), replacing out.
    // An element without a model text writes nothing: out keeps what it held.
    virtual void write_model(std::string& out);
    // 8: the element as one netlist line without terminator, replacing out. The
    // base writes nothing: out keeps what it held.
    virtual void write_line(std::string& out);
    // 9-10: the abscissa a waveform source follows; 0 for every other element.
    virtual std::int32_t source_type() const;
    virtual void set_source_type(std::int32_t t);
    // 11: the next corner of a PULSE or PWL waveform; 0 (time untouched) otherwise.
    virtual std::int32_t next_breakpoint(double& time);

    // The owning circuit's voltage at node index, or 0 when the circuit has no
    // node voltages or the index lies outside them.
    double node_voltage(std::int32_t index) const;

    std::int32_t terminal1 = -1;  // schematic terminal of the first end
    std::int32_t terminal2 = -1;  // schematic terminal of the second end (a voltage probe's rotation)
    std::string name;             // as written in the circuit file
    std::string model_name;       // empty when the element names no model
    double value = 0;             // main value; its meaning depends on the class
    double initial_value = 0;     // second value: IC of an inductor or capacitor, switch state
    double current = 0;           // present branch current from node1 to node2
    double spare_state = 0;
    std::int32_t node1 = 0;
    std::int32_t node2 = 0;
    std::int32_t kind = 0;           // element_kind
    bool in_tree = false;            // branch of the spanning tree
    bool model_resolved = false;     // a model text was accepted
    vrn_circuit* circuit = nullptr;  // not owning
};
