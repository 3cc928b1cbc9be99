// The drawing's wires: the terminal ids at the two ends of every "B_WIRE" line
// of the first wire block.
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/fixed_text.h"
#include "circuit/text.h"
#include "schematic/geometry.h"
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

bool read_wire_list(vrn_circuit& circuit, std::FILE* file)
{
    circuit.wire_ends.clear();
    if (file == nullptr)
        return false;

    char line[k_text_size];
    std::rewind(file);
    if (!find_wire_block(file, line))
        return false;
    // A wire line without word 5 or 6 keeps the id of the line before for that
    // end (-1 for the first wire); well-formed files give both on every line.
    // The wires count only once their block is closed.
    std::vector<terminal_pair> read;
    terminal_pair ends;
    while (read_line(file, line) != nullptr) {
        if (word_is(line, 0, "E_WIRES")) {
            if (read.empty())
                return false;
            circuit.wire_ends = std::move(read);
            return true;
        }
        if (!word_is(line, 0, "B_WIRE") || read.size() >= INT32_MAX)
            continue;
        read_end(line, 5, ends.first);
        read_end(line, 6, ends.second);
        read.push_back(ends);
    }
    return false;
}
