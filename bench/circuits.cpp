/*
 * Builds test circuits as text, either as SPICE-style netlists or as schematics with drawn
 * terminals, devices and wires. make_circuit hands the requested size to one of three shape
 * builders, which round it to whole sections, columns or coils and append element lines to a
 * string; it then adds the closing line itself. make_schematic writes its blocks in one pass,
 * terminals first, and the devices and wires refer back to those terminals by number. The element
 * counts returned are those actually written, which can differ from the size asked for.
 */
#include "circuits.h"

#include <algorithm>
#include <cmath>

namespace {

// Appends one two-terminal element line. SPICE takes the element type from the first letter, so
// letter 'L' with name "A" gives the element LA.
void add_line(std::string& out, char letter, const std::string& name, std::int64_t a, std::int64_t b,
              const char* value)
{
    out += letter;
    out += name;
    out += ' ';
    out += std::to_string(a);
    out += ' ';
    out += std::to_string(b);
    out += ' ';
    out += value;
    out += '\n';
}

// The size is rounded down to whole sections: 1000 elements give 499 sections and 1000 lines,
// while 7 give 2 sections and 6 lines. Anything below 6 still yields one section, hence 4 lines.
generated_circuit ladder(std::int32_t elements)
{
    // V1, then sections of two elements, then the winding LA: n = 2 + 2 * sections.
    const std::int32_t sections = std::max<std::int32_t>(1, (elements - 2) / 2);
    generated_circuit c;
    // SPICE reads the first line of a deck as its title, so this line has to precede V1 or the
    // source would be taken for the title.
    c.netlist = "ladder of " + std::to_string(sections) + " RL sections\n";
    add_line(c.netlist, 'V', "1", 1, 0, "DC 1");
    for (std::int32_t i = 1; i <= sections; ++i) {
        const std::string n = std::to_string(i);
        add_line(c.netlist, 'L', n, i, i + 1, "1m");
        add_line(c.netlist, 'R', n, i + 1, 0, "100");
    }
    add_line(c.netlist, 'L', "A", sections + 1, 0, "10m");
    // Listed without the leading L, although the netlist line reads LA.
    c.windings = {"A"};
    c.elements = 2 + 2 * sections;
    return c;
}

generated_circuit grid(std::int32_t elements)
{
    // Nodes (row, column) numbered 1 + row + rows * column; per column rows - 1
    // vertical resistors, rows horizontal ones to the next column and two sources.
    constexpr std::int32_t rows = 8;
    constexpr std::int32_t per_column = (rows - 1) + rows + 2;
    // The last column has no horizontal resistors, so a grid holds 17 * columns - 8 elements;
    // adding rows before dividing makes up for those 8. For 1000 elements, 1008 / 17 gives 59
    // columns and 995 elements.
    const std::int32_t columns = std::max<std::int32_t>(2, (elements + rows) / per_column);
    // Numbering starts at 1 because node 0 is the ground. Column 0 takes nodes 1 to 8 and column 1
    // starts at 9.
    const auto node = [&](std::int32_t row, std::int32_t column) {
        return 1 + static_cast<std::int64_t>(row) + static_cast<std::int64_t>(rows) * column;
    };
    generated_circuit c;
    c.netlist = "grid of " + std::to_string(rows) + " by " + std::to_string(columns) + " nodes\n";
    // Shared by the horizontal and vertical resistors, so that their names stay unique and its
    // final value is the resistor count.
    std::int32_t r = 0;
    // Each column's resistors to the next column come before its own: the tree,
    // grown from the last element to the first, then climbs every column to the
    // rim, and a loop goes up one column and down the next.
    for (std::int32_t col = 0; col < columns; ++col) {
        if (col + 1 < columns)
            for (std::int32_t row = 0; row < rows; ++row)
                add_line(c.netlist, 'R', std::to_string(++r), node(row, col), node(row, col + 1), "10");
        for (std::int32_t row = 0; row + 1 < rows; ++row)
            add_line(c.netlist, 'R', std::to_string(++r), node(row, col), node(row + 1, col), "10");
    }
    std::int32_t v = 0;
    for (std::int32_t col = 0; col < columns; ++col) {
        // The two rims are held at opposite voltages, which puts 2 V across the vertical resistors
        // of a column.
        add_line(c.netlist, 'V', std::to_string(++v), node(0, col), 0, "DC 1");
        add_line(c.netlist, 'V', std::to_string(++v), node(rows - 1, col), 0, "DC -1");
    }
    c.elements = r + v;
    return c;
}

generated_circuit machine(std::int32_t elements)
{
    // A spine of resistors from the ground, a source at its foot, and coils of
    // two elements each from one of the spine's last four nodes to the ground.
    const std::int32_t spine = std::max<std::int32_t>(4, static_cast<std::int32_t>(std::sqrt(elements) / 2));
    const std::int32_t coils = std::max<std::int32_t>(1, (elements - spine - 1) / 2);
    generated_circuit c;
    c.netlist =
        "machine of " + std::to_string(coils) + " coils on a spine of " + std::to_string(spine) + "\n";
    add_line(c.netlist, 'V', "1", 1, 0, "DC 1");
    for (std::int32_t i = 1; i <= spine; ++i)
        add_line(c.netlist, 'R', "S" + std::to_string(i), i, i + 1, "0.1");
    // The spine uses nodes 1 to spine + 1; each coil gets one private node after them, between its
    // inductor and its resistor.
    const std::int64_t first_coil_node = spine + 2;
    for (std::int32_t i = 0; i < coils; ++i) {
        const std::string n = "W" + std::to_string(i + 1);
        // Cycles through the last four spine nodes: with a spine of 15 the taps are 16, 15, 14,
        // 13, then 16 again.
        const std::int64_t tap = spine + 1 - (i % 4);
        add_line(c.netlist, 'L', n, tap, first_coil_node + i, "1m");
        add_line(c.netlist, 'R', n, first_coil_node + i, 0, "1");
        c.windings.push_back(n);
    }
    c.elements = 1 + spine + 2 * coils;
    return c;
}

}  // namespace

const char* shape_name(circuit_shape shape)
{
    switch (shape) {
        case circuit_shape::ladder:
            return "ladder";
        case circuit_shape::grid:
            return "grid";
        case circuit_shape::machine:
            return "machine";
    }
    return "";
}

// Leaves shape untouched when the name is unknown. A new enumerator must be added to this list as
// well as to shape_name, or its name will not be recognised.
bool shape_of(const std::string& name, circuit_shape& shape)
{
    for (const circuit_shape s : {circuit_shape::ladder, circuit_shape::grid, circuit_shape::machine}) {
        if (name == shape_name(s)) {
            shape = s;
            return true;
        }
    }
    return false;
}

generated_circuit make_circuit(circuit_shape shape, std::int32_t elements)
{
    generated_circuit c;
    switch (shape) {
        case circuit_shape::ladder:
            c = ladder(elements);
            break;
        case circuit_shape::grid:
            c = grid(elements);
            break;
        case circuit_shape::machine:
            c = machine(elements);
            break;
    }
    // The builders leave the netlist open, so the end line is written here once for every shape.
    c.netlist += ".END\n";
    return c;
}

namespace {

// Ties a terminal id to its circuit node and its drawing position. Several terminals may carry the
// same node.
void add_terminal(std::string& out, std::int64_t id, std::int64_t node, std::int64_t x, std::int64_t y)
{
    out += "B_TERM ";
    out += std::to_string(id);
    out += " t Node ";
    out += std::to_string(node);
    out += " p ";
    out += std::to_string(x);
    out += ' ';
    out += std::to_string(y);
    out += '\n';
}

// Writes a device block with a single value. t1 and t2 are terminal ids, not nodes; the nodes
// follow from the terminal lines.
void add_device(std::string& out, const char* type, std::int64_t number, const std::string& name,
                std::int64_t t1, std::int64_t t2, const char* value)
{
    out += "B_DEVICE ";
    out += type;
    out += ' ';
    out += std::to_string(number);
    out += ' ';
    out += name;
    out += " 0\nB_TERMS 2 ";
    out += std::to_string(t1);
    out += ' ';
    out += std::to_string(t2);
    out += "\nValue ";
    out += value;
    out += "\nE_DEVICE\n";
}

}  // namespace

const char* schematic_shape_name(schematic_shape shape)
{
    switch (shape) {
        case schematic_shape::ladder:
            return "ladder";
        case schematic_shape::probes:
            return "probes";
        case schematic_shape::switches:
            return "switches";
    }
    return "";
}

bool schematic_shape_of(const std::string& name, schematic_shape& shape)
{
    for (const schematic_shape s : {schematic_shape::ladder, schematic_shape::probes, schematic_shape::switches}) {
        if (name == schematic_shape_name(s)) {
            shape = s;
            return true;
        }
    }
    return false;
}

generated_schematic make_schematic(std::int32_t terminals, schematic_shape shape)
{
    // V1 on terminals 1 (node 1, top) and 2 (node 0); section k (from 1) on
    // terminals 4k - 1 .. 4k + 2: the series inductor from node k to node k + 1,
    // the shunt resistor from node k + 1 to the ground. As in the netlist
    // ladder, every loop holds three elements. The terminals a last
    // section has no room for are junctions of the ground rail.
    const std::int32_t n = std::max<std::int32_t>(6, terminals);
    // Terminals 1 and 2 belong to the source and each section takes 4, so up to 3 are left over.
    // With n = 13 there are 2 sections on terminals 3 to 10, and 11 to 13 remain.
    const std::int32_t sections = (n - 2) / 4;
    generated_schematic s;
    s.terminals = n;
    s.wires = n - 1;
    s.elements = 1 + 2 * sections;
    std::string& out = s.text;
    // A size estimate that spares repeated regrowth of a large text; the string still grows if it
    // falls short.
    out.reserve(static_cast<std::size_t>(n) * 48);
    out += "B_TASKS\nTstep 1e-6\nTstop 1e-3\nE_TASKS\n";
    add_terminal(out, 1, 1, 0, 0);
    add_terminal(out, 2, 0, 0, 40);
    for (std::int64_t k = 1; k <= sections; ++k) {
        // Section 1 has x = 100: its inductor spans 40 to 80 on the top rail, and its shunt
        // element hangs at 100 from y = 0 to 40.
        const std::int64_t x = 100 * k;
        add_terminal(out, 4 * k - 1, k, x - 60, 0);
        add_terminal(out, 4 * k, k + 1, x - 20, 0);
        add_terminal(out, 4 * k + 1, k + 1, x, 0);
        add_terminal(out, 4 * k + 2, 0, x, 40);
    }
    // The leftover terminals continue to the right of the last section in steps of 20: for n = 13,
    // ids 11, 12 and 13 lie at x = 220, 240 and 260.
    for (std::int64_t id = 4 * static_cast<std::int64_t>(sections) + 3; id <= n; ++id)
        add_terminal(out, id, 0, 100 * sections + 20 * (id - 4 * sections - 2), 40);
    out += "E_TERMS\n";
    add_device(out, "VSource", 1, "V1", 1, 2, "1");
    for (std::int64_t k = 1; k <= sections; ++k) {
        const std::string number = std::to_string(k);
        // The source is device 1, so section k takes numbers 2k and 2k + 1. Whatever the shape, a
        // section has two devices, which keeps s.elements valid for all of them.
        add_device(out, "Inductor", 2 * k, "L" + number, 4 * k - 1, 4 * k, "1e-3");
        if (shape == schematic_shape::probes)
            out += "B_DEVICE IProbe " + std::to_string(2 * k + 1) + " P" + number + " 0 Terms " +
                   std::to_string(4 * k + 1) + " " + std::to_string(4 * k + 2) + "\n";
        else if (shape == schematic_shape::switches)
            out += "B_DEVICE Vswitch " + std::to_string(2 * k + 1) + " S" + number + " 0\nB_TERMS 2 " +
                   std::to_string(4 * k + 1) + " " + std::to_string(4 * k + 2) + "\nTRM1 plus 1 " +
                   std::to_string(4 * k - 1) + "\nTRM2 minus 2 " + std::to_string(4 * k) +
                   "\nModel SMOD\nE_DEVICE\n";
        else
            add_device(out, "Resistor", 2 * k + 1, "R" + number, 4 * k + 1, 4 * k + 2, "100");
    }
    out += "E_DEVCS\nE_DATA\n";
    // The switches all name SMOD, so its definition is needed once, and only for this shape.
    if (shape == schematic_shape::switches)
        out += "B_MODELS\nB_MODEL SW SMOD\nVT 0.5\nE_MODEL\nE_MODELS\n";
    out += "B_WIRES\n";
    // Stops at n - 1, since wire k ends at terminal k + 1; this matches s.wires.
    for (std::int64_t k = 1; k < n; ++k) {
        out += "B_WIRE w ";
        out += std::to_string(k);
        out += " 0 0 ";
        out += std::to_string(k);
        out += ' ';
        out += std::to_string(k + 1);
        out += '\n';
    }
    out += "E_WIRES\n";
    return s;
}
