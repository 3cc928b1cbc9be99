// The schematic's terminal table: filling rows from terminal lines, and the
// lookups the reader and the editor script make in it.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "circuit/circuit.h"
#include "circuit/text.h"
#include "schematic/geometry.h"
#include "schematic/schematic_scan.h"

namespace {

// Reads the integer at word `skip` counted from *word into column; *word moves
// to that word. False when the word is missing, so the later columns stay as
// they were too. A word that does not read as an integer leaves its column
// alone but the later words are still read.
bool read_column(const char*& word, int skip, std::int32_t& column) noexcept
{
    word = token_at(word, skip);
    if (word == nullptr)
        return false;
    const char* p = word;
    std::int32_t value = 0;
    if (scan_int(p, value))
        column = value;
    return true;
}

}  // namespace

bool store_terminal_line(vrn_circuit& circuit, const char* line, std::int32_t row)
{
    terminal_table& terms = circuit.terms;
    if (line == nullptr || !word_is(line, 0, "B_TERM") || row < 0 ||
        static_cast<std::size_t>(row) >= terms.rows())
        return false;
    const auto r = static_cast<std::size_t>(row);
    const char* word = line;
    // Word 1 id, word 4 node, words 6 and 7 the position; words 2, 3 and 5 are
    // labels of the old editor.
    std::int32_t id = terms.ids()[r];
    if (!read_column(word, 1, id))
        return true;
    terms.set_id(r, id);
    if (read_column(word, 3, terms.nodes[r]) && read_column(word, 2, terms.xs[r]))
        (void)read_column(word, 1, terms.ys[r]);
    return true;
}

bool find_terminal(const vrn_circuit& circuit, std::int32_t id, std::int32_t& x, std::int32_t& y)
{
    const std::int32_t row = circuit.terms.find_row(id);
    if (row < 0)
        return false;
    x = circuit.terms.xs[static_cast<std::size_t>(row)];
    y = circuit.terms.ys[static_cast<std::size_t>(row)];
    return true;
}

bool terms_max(const vrn_circuit& circuit, std::int32_t& x, std::int32_t& y)
{
    const std::size_t n = circuit.terms.rows();
    if (n == 0)
        return false;
    x = *std::max_element(circuit.terms.xs.begin(),
                          circuit.terms.xs.begin() + static_cast<std::ptrdiff_t>(n));
    y = *std::max_element(circuit.terms.ys.begin(),
                          circuit.terms.ys.begin() + static_cast<std::ptrdiff_t>(n));
    return true;
}

bool terms_min(const vrn_circuit& circuit, std::int32_t& x, std::int32_t& y)
{
    const std::size_t n = circuit.terms.rows();
    if (n == 0)
        return false;
    x = *std::min_element(circuit.terms.xs.begin(),
                          circuit.terms.xs.begin() + static_cast<std::ptrdiff_t>(n));
    y = *std::min_element(circuit.terms.ys.begin(),
                          circuit.terms.ys.begin() + static_cast<std::ptrdiff_t>(n));
    return true;
}
