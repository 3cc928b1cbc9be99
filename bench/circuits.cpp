#include "circuits.h"

#include <algorithm>
#include <cmath>

namespace {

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

generated_circuit ladder(std::int32_t elements)
{
    // V1, then sections of two elements, then the winding LA: n = 2 + 2 * sections.
    const std::int32_t sections = std::max<std::int32_t>(1, (elements - 2) / 2);
    generated_circuit c;
    c.netlist = "ladder of " + std::to_string(sections) + " RL sections\n";
    add_line(c.netlist, 'V', "1", 1, 0, "DC 1");
    for (std::int32_t i = 1; i <= sections; ++i) {
        const std::string n = std::to_string(i);
        add_line(c.netlist, 'L', n, i, i + 1, "1m");
        add_line(c.netlist, 'R', n, i + 1, 0, "100");
    }
    add_line(c.netlist, 'L', "A", sections + 1, 0, "10m");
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
    const std::int32_t columns = std::max<std::int32_t>(2, (elements + rows) / per_column);
    const auto node = [&](std::int32_t row, std::int32_t column) {
        return 1 + static_cast<std::int64_t>(row) + static_cast<std::int64_t>(rows) * column;
    };
    generated_circuit c;
    c.netlist = "grid of " + std::to_string(rows) + " by " + std::to_string(columns) + " nodes\n";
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
    const std::int64_t first_coil_node = spine + 2;
    for (std::int32_t i = 0; i < coils; ++i) {
        const std::string n = "W" + std::to_string(i + 1);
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
    c.netlist += ".END\n";
    return c;
}
