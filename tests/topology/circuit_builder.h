// A fixture that builds circuit records by hand, element by element, for the
// topology checks, and a few readers of the matrices they produce.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "elements/elements.h"
#include "support/dense_matrices.h"
#include "support/record_tables.h"
#include "topology/topology.h"

namespace topology_test {

// An element of the concrete class of a kind. The checks read only its kind,
// nodes and control nodes; a voltage-controlled kind gets the control pair.
inline std::unique_ptr<vrn_element> make_element(const char* name, std::int32_t kind, std::int32_t n1,
                                                 std::int32_t n2, std::int32_t cp = 0, std::int32_t cn = 0)
{
    std::unique_ptr<vrn_element> element;
    switch (kind) {
        case kind_resistor:
            element = std::make_unique<vrn_resistor>(name, n1, n2, 1.0, nullptr, 0.0);
            break;
        case kind_inductor:
            element = std::make_unique<vrn_inductor>(name, n1, n2, 1.0, nullptr, 0.0);
            break;
        case kind_capacitor:
            element = std::make_unique<vrn_capacitor>(name, n1, n2, 1.0, nullptr, 0.0);
            break;
        case kind_diode:
            element = std::make_unique<vrn_diode>(name, n1, n2, 1.0, nullptr, 0.0);
            break;
        case kind_iswitch:
            element = std::make_unique<vrn_iswitch>(name, n1, n2, "VC0", nullptr, 0.0);
            break;
        case kind_vswitch:
            element = std::make_unique<vrn_vswitch>(name, n1, n2, cp, cn, nullptr, 0.0);
            break;
        case kind_current_source:
        case kind_voltage_source:
            // The first letter of the name makes a source a voltage source.
            element = std::make_unique<vrn_source>(name, n1, n2, 0.0);
            break;
        case kind_vccs:
            element = std::make_unique<vrn_vccs>(name, n1, n2, cp, cn, 1.0);
            break;
        case kind_bar:
            element = std::make_unique<vrn_bar>(name, n1, n2, 0.0, nullptr, 0.0);
            break;
        default:
            break;
    }
    if (!element || element->kind != kind) {
        ADD_FAILURE() << "no element of kind " << kind << " named " << name;
        if (!element)
            element = std::make_unique<vrn_resistor>(name, n1, n2, 1.0, nullptr, 0.0);
    }
    return element;
}

// The kind of an element from the first letter of its name, as in a netlist
// (a winding is an L line); S is a voltage-controlled switch.
inline std::int32_t kind_of_letter(char letter)
{
    switch (std::toupper(static_cast<unsigned char>(letter))) {
        case 'R':
            return kind_resistor;
        case 'L':
            return kind_inductor;
        case 'C':
            return kind_capacitor;
        case 'D':
            return kind_diode;
        case 'W':
            return kind_iswitch;
        case 'S':
            return kind_vswitch;
        case 'I':
            return kind_current_source;
        case 'V':
            return kind_voltage_source;
        case 'G':
            return kind_vccs;
        case 'B':
            return kind_bar;
        default:
            ADD_FAILURE() << "no element kind for the letter " << letter;
            return 0;
    }
}

// Its members are public so that case tables can build their circuits through it.
class CircuitBuilder : public ::testing::Test {
public:
    void SetUp() override { make_circuit(); }
    void TearDown() override { g_circuit = nullptr; }

    void make_circuit()
    {
        g_circuit = nullptr;
        circuit_ = std::make_unique<vrn_circuit>("", "");
        g_circuit = circuit_.get();
    }

    vrn_circuit& c() { return *circuit_; }

    // Declares host windings as InitializeWinding does: the descriptor "L<name>
    // IC=0 0" and the host's non_strand byte per winding.
    void declare_windings(const std::vector<std::pair<std::string, bool>>& windings)
    {
        c().winding_count = static_cast<std::int32_t>(windings.size());
        c().winding_descriptors.clear();
        c().winding_non_strand.clear();
        for (const auto& [name, non_strand] : windings) {
            c().winding_descriptors.push_back("L" + name + " IC=0 0");
            c().winding_non_strand.push_back(non_strand ? 1 : 0);
        }
        c().winding_found.assign(windings.size(), 0);
    }

    // Appends an element between two file node numbers and records the pair in
    // the node table, as a reader does. The caller keeps the block order.
    vrn_element& add(const char* name, std::int32_t n1, std::int32_t n2)
    {
        return add_kind(name, kind_of_letter(name[0]), n1, n2);
    }

    vrn_element& add_kind(const char* name, std::int32_t kind, std::int32_t n1, std::int32_t n2,
                          std::int32_t cp = 0, std::int32_t cn = 0)
    {
        EXPECT_TRUE(c().add_nodes(n1, n2));
        return push(make_element(name, kind, n1, n2, cp, cn));
    }

    // Appends an element without recording its nodes, as no reader does.
    vrn_element& push(std::unique_ptr<vrn_element> element)
    {
        vrn_element& added = *element;
        c().elements.push_back(std::move(element));
        c().element_count = static_cast<std::int32_t>(c().elements.size());
        return added;
    }

    // A voltage-controlled switch with its control pair, which stays out of the
    // node table.
    vrn_element& add_switch(const char* name, std::int32_t n1, std::int32_t n2, std::int32_t cp,
                            std::int32_t cn)
    {
        return add_kind(name, kind_vswitch, n1, n2, cp, cn);
    }

    void add_vprobe(const char* name, std::int32_t n1, std::int32_t n2)
    {
        append_growing(c().vprobes, std::make_unique<vrn_vprobe>(name, n1, n2));
    }

    // The first elements are the winding inductors.
    void set_windings(std::int32_t count) { c().winding_element_count = count; }

    // The topology steps of an import, in order; false at the first failure.
    bool check()
    {
        clear_error();
        renumber_nodes(c());
        return check_connections(c()) && check_source_loops(c()) && build_loops(c());
    }

    std::string message() const { return g_error_text; }

    std::vector<std::int32_t> in_tree() const
    {
        std::vector<std::int32_t> flags;
        for (const auto& element : circuit_->elements)
            flags.push_back(element->in_tree ? 1 : 0);
        return flags;
    }

    std::unique_ptr<vrn_circuit> circuit_;
};

// The product of a loop row with the incidence matrix transposed: zero at every
// node exactly when the row is a closed loop of the circuit.
inline std::vector<std::int32_t> node_sums(const vrn_circuit& circuit, const std::vector<std::int32_t>& row)
{
    std::vector<std::int32_t> sums;
    for (std::int32_t node = 0; node < circuit.incidence.rows(); ++node) {
        std::int32_t sum = 0;
        for (std::size_t j = 0; j < row.size() && j < static_cast<std::size_t>(circuit.incidence.columns());
             ++j)
            sum += row[j] * circuit.incidence_entry(node, static_cast<std::int32_t>(j));
        sums.push_back(sum);
    }
    return sums;
}

}  // namespace topology_test
