#include "diagnostics/winding_loops.h"

#include <algorithm>
#include <span>
#include <utility>

#include "circuit/circuit.h"
#include "elements/element.h"

name_list::name_list(std::initializer_list<std::string_view> names)
{
    auto pool = std::make_shared<name_pool>();
    builder list;
    for (const std::string_view name : names) {
        list.add(static_cast<std::int32_t>(pool->size()));
        pool->add(name);
    }
    *this = list.finish(std::move(pool));
}

name_list::name_list(std::shared_ptr<const name_pool> pool, const std::vector<std::int32_t>& numbers)
{
    builder list;
    for (const std::int32_t number : numbers)
        list.add(number);
    *this = list.finish(std::move(pool));
}

bool operator==(const name_list& list, const std::vector<std::string>& names)
{
    return std::equal(list.begin(), list.end(), names.begin(), names.end());
}

std::ostream& operator<<(std::ostream& out, const name_list& list)
{
    out << '{';
    const char* separator = "";
    for (const std::string_view name : list) {
        out << separator << '"' << name << '"';
        separator = ", ";
    }
    return out << '}';
}

namespace {

// The winding slots and the filled slots of a circuit, for the loop rows.
class loop_slots {
public:
    explicit loop_slots(const vrn_circuit& circuit)
        : slots_(circuit.elements.size()),
          windings_(std::min(
              slots_, static_cast<std::size_t>(std::max(circuit.winding_element_count, std::int32_t{0})))),
          filled_(slots_)
    {
        for (std::size_t slot = 0; slot < slots_; ++slot) {
            filled_[slot] = circuit.elements[slot] != nullptr;
            all_filled_ = all_filled_ && filled_[slot];
        }
    }

    // Whether the term names a filled slot; an empty slot is left out of every loop.
    bool present(const loop_term& term) const
    {
        const auto slot = static_cast<std::size_t>(term.element);
        return slot < slots_ && filled_[slot];
    }
    bool is_winding(const loop_term& term) const
    {
        return static_cast<std::size_t>(term.element) < windings_;
    }
    // Whether a row holds a filled winding slot. A row's terms are in element
    // order, so its windings are the terms before the first slot past the
    // windings.
    bool holds_winding(std::span<const loop_term> row) const
    {
        for (const loop_term& term : row) {
            if (!is_winding(term))
                return false;
            if (present(term))
                return true;
        }
        return false;
    }

    // Whether every slot is filled and the row names only slots: then the
    // row's other elements are the rest of the row as it stands.
    bool all_present(std::span<const loop_term> row) const
    {
        return all_filled_ && row.front().element >= 0 &&
               static_cast<std::size_t>(row.back().element) < slots_;
    }

private:
    std::size_t slots_;
    std::size_t windings_;
    std::vector<bool> filled_;
    bool all_filled_ = true;
};

// The end of the stretch of row's elements from place k on that rise one by
// one. A loop passes each element once, so the row's elements rise strictly
// and element - place never falls along it: the stretch is where it stays as
// at k, found by doubling steps and halving them, without reading every term
// of a long stretch (bench/, whole process at 50,000 machine elements,
// against reading every term: 79 -> 73 ms).
std::size_t stretch_end(std::span<const loop_term> row, std::size_t k)
{
    const std::int32_t base = row[k].element - static_cast<std::int32_t>(k);
    const auto continues = [&](std::size_t j) {
        return row[j].element - static_cast<std::int32_t>(j) == base;
    };
    std::size_t known = k;  // the last place known to continue the stretch
    std::size_t step = 1;
    while (known + step < row.size() && continues(known + step)) {
        known += step;
        step *= 2;
    }
    // The stretch ends before known + step (or the row's end).
    std::size_t past = std::min(known + step, row.size());
    while (past - known > 1) {
        const std::size_t middle = known + (past - known) / 2;
        if (continues(middle))
            known = middle;
        else
            past = middle;
    }
    return past;
}

// Every slot's name, numbered by slot, for all the loops to share; an empty
// slot has an empty name.
std::shared_ptr<const name_pool> slot_names(const vrn_circuit& circuit)
{
    auto names = std::make_shared<name_pool>();
    for (const auto& element : circuit.elements)
        names->add(element ? std::string_view(element->name) : std::string_view());
    return names;
}

}  // namespace

std::vector<winding_loop> find_winding_loops(const vrn_circuit& circuit)
{
    const loop_slots slots(circuit);
    const std::shared_ptr<const name_pool> names = slot_names(circuit);
    std::vector<winding_loop> loops;
    name_list::builder others;
    for (std::size_t row_index = 0; row_index < circuit.loop_matrix.size(); ++row_index) {
        // Only the row's nonzero entries, in element order: the windings
        // first, the other elements after them.
        const std::span<const loop_term> row = circuit.loop_matrix.row(row_index);
        if (!slots.holds_winding(row))
            continue;
        winding_loop& loop = loops.emplace_back();
        loop.loop = static_cast<std::int32_t>(row_index);
        std::size_t place = 0;
        for (; place < row.size() && slots.is_winding(row[place]); ++place) {
            if (slots.present(row[place]))
                loop.windings.push_back(
                    {std::string(names->name(static_cast<std::size_t>(row[place].element))),
                     row[place].sign});
        }
        if (slots.all_present(row)) {
            for (std::size_t past = 0; place < row.size(); place = past) {
                past = stretch_end(row, place);
                others.add_stretch(row[place].element, static_cast<std::int32_t>(past - place));
            }
        }
        for (; place < row.size(); ++place) {
            if (slots.present(row[place]))
                others.add(row[place].element);
        }
        loop.others = others.finish(names);
    }
    return loops;
}
