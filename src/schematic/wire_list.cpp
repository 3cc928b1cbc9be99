// The drawing's wires: the terminal ids at the two ends of every "B_WIRE" line
// of the first wire block.
#include <cstdint>
#include <cstdio>

#include "circuit/circuit.h"
#include "circuit/fixed_text.h"
#include "circuit/text.h"
#include "schematic/schematic_scan.h"

namespace {

// Moves to the line after the first "B_WIRES" line; false when there is none.
bool find_wire_block(std::FILE* file, char* line) noexcept
{
    while (read_line(file, line) != nullptr)
        if (word_is(line, 0, "B_WIRES"))
            return true;
    return false;
}

// Reads the integer of word n of line into value; value keeps what it held
// when the word is missing or not an integer.
void read_end(const char* line, int n, std::int32_t& value) noexcept
{
    const char* p = token_at(line, n);
    if (p != nullptr)
        (void)scan_int(p, value);
}

}  // namespace

bool vrn_circuit::read_wire_list(std::FILE* file)
{
    wire_count = 0;
    wire_ends.clear();
    if (file == nullptr)
        return false;

    char line[k_text_size];
    std::rewind(file);
    if (!find_wire_block(file, line))
        return false;
    std::int32_t count = 0;
    bool closed = false;
    while (read_line(file, line) != nullptr) {
        if (word_is(line, 0, "E_WIRES")) {
            closed = true;
            break;
        }
        if (word_is(line, 0, "B_WIRE") && count < INT32_MAX)
            ++count;
    }
    if (!closed || count == 0)
        return false;

    std::rewind(file);
    (void)find_wire_block(file, line);
    wire_ends.assign(static_cast<std::size_t>(count), terminal_pair{});
    // A wire line without word 5 or 6 keeps the id of the line before for that
    // end (-1 for the first wire); well-formed files give both on every line.
    terminal_pair ends;
    std::size_t stored = 0;
    while (stored < wire_ends.size() && read_line(file, line) != nullptr) {
        if (word_is(line, 0, "E_WIRES"))
            break;
        if (!word_is(line, 0, "B_WIRE"))
            continue;
        read_end(line, 5, ends.first);
        read_end(line, 6, ends.second);
        wire_ends[stored++] = ends;
    }
    wire_count = count;
    return true;
}
