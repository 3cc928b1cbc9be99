// The schematic's geometry in the record: the terminal table, the wires and the
// grid step of the drawing.
#pragma once

#include <cstdint>
#include <cstdio>

class vrn_circuit;

// Parses a "B_TERM" line into row `row` of terms: id (word 1), node (word 4),
// x (word 6), y (word 7). A missing word leaves it and the later columns of
// the row as they were. False, nothing stored, when line is null, word 0 is
// not "B_TERM" or row lies outside the table.
bool store_terminal_line(vrn_circuit& circuit, const char* line, std::int32_t row);
// Position of the first row whose id equals id; false (x, y untouched) when
// no row has it.
bool find_terminal(const vrn_circuit& circuit, std::int32_t id, std::int32_t& x, std::int32_t& y);
// Largest (smallest) x and, independently, largest (smallest) y over every
// row. False, x and y untouched, when the table has no row.
bool terms_max(const vrn_circuit& circuit, std::int32_t& x, std::int32_t& y);
bool terms_min(const vrn_circuit& circuit, std::int32_t& x, std::int32_t& y);
// Fills wire_ends from the first "B_WIRES" .. "E_WIRES" block
// of an open schematic file (rewound first); false, no wires, when the block
// holds no "B_WIRE" line or is not closed.
bool read_wire_list(vrn_circuit& circuit, std::FILE* file);
// Sets grid_step to a quarter of the shortest element, measured between the
// positions of its two terminals; false, grid_step unchanged, when an
// element, probe or wire end has no position, an element is diagonal or of
// no length, or the step would come out below 1.
bool compute_grid_step(vrn_circuit& circuit);
