#include "diagnostics/winding_loops.h"

#include <algorithm>
#include <utility>

#include "circuit/circuit.h"
#include "elements/element.h"

name_list::name_list(std::initializer_list<std::string_view> names)
{
    auto pool = std::make_shared<name_pool>();
    builder numbers;
    for (const std::string_view name : names) {
        numbers.add(static_cast<std::int32_t>(pool->size()));
        pool->add(name);
    }
    *this = numbers.take(std::move(pool));
}

name_list::name_list(std::shared_ptr<const name_pool> pool, const std::vector<std::int32_t>& numbers)
{
    builder list;
    for (const std::int32_t n : numbers)
        list.add(n);
    *this = list.take(std::move(pool));
}

name_list name_list::builder::take(std::shared_ptr<const name_pool> pool)
{
    name_list list;
    list.codes_ = name_codes(codes_.data(), codes_.size());
    list.size_ = size_;
    list.pool_ = std::move(pool);
    // A stretch's names stand one after the other in the pool, each after a blank.
    list.each_text([&](std::string_view text) { list.chars_ += text.size(); });
    list.chars_ -= list.size_;
    codes_.clear();
    size_ = 0;
    return list;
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

std::vector<winding_loop> find_winding_loops(const vrn_circuit& circuit)
{
    const std::size_t slots = circuit.elements.size();
    const std::size_t windings =
        std::min(slots, static_cast<std::size_t>(std::max(circuit.winding_element_count, std::int32_t{0})));
    // Every slot's name, numbered by slot, for all the loops to share; an
    // empty slot has no name and is left out of every loop.
    auto pool = std::make_shared<name_pool>();
    pool->add_all(slots, [&](std::size_t j) {
        const vrn_element* element = circuit.elements[j].get();
        return element ? std::string_view(element->name) : std::string_view();
    });
    std::vector<std::uint8_t> filled(slots, 0);
    bool all_filled = true;
    for (std::size_t j = 0; j < slots; ++j) {
        filled[j] = circuit.elements[j] ? 1 : 0;
        all_filled = all_filled && filled[j] != 0;
    }
    const auto present = [&](const loop_term& term) {
        const auto j = static_cast<std::size_t>(term.element);
        return j < slots && filled[j] != 0;
    };
    // A row's terms are in element order, so its windings are the terms before
    // the first slot past the windings.
    const auto holds_winding = [&](std::span<const loop_term> row) {
        for (const loop_term& term : row) {
            if (static_cast<std::size_t>(term.element) >= windings)
                return false;
            if (present(term))
                return true;
        }
        return false;
    };
    std::size_t count = 0;
    for (std::size_t r = 0; r < circuit.loop_matrix.size(); ++r)
        count += holds_winding(circuit.loop_matrix.row(r)) ? 1 : 0;

    std::vector<winding_loop> loops;
    loops.reserve(count);
    name_list::builder others;
    for (std::size_t r = 0; r < circuit.loop_matrix.size(); ++r) {
        // Only the row's nonzero entries, in element order.
        const auto row = circuit.loop_matrix.row(r);
        if (!holds_winding(row))
            continue;
        winding_loop& loop = loops.emplace_back();
        loop.loop = static_cast<std::int32_t>(r);
        // The windings stand first in the row, the other elements after them.
        // When every slot the row names is filled, the others are the rest of
        // the row as it stands.
        const bool whole =
            all_filled && row.front().element >= 0 && static_cast<std::size_t>(row.back().element) < slots;
        std::size_t k = 0;
        for (; k < row.size() && static_cast<std::size_t>(row[k].element) < windings; ++k) {
            if (present(row[k]))
                loop.windings.push_back(
                    {std::string(pool->name(static_cast<std::size_t>(row[k].element))), row[k].sign});
        }
        if (whole) {
            // A stretch of the row's elements rising one by one at a time. A
            // loop passes each element once, so the row's elements rise
            // strictly and element - place never falls along it: the stretch
            // from k is where it stays as at k, found by doubling steps and
            // halving them, without reading every term of a long stretch.
            while (k < row.size()) {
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
                others.add_stretch(row[k].element, static_cast<std::int32_t>(past - k));
                k = past;
            }
        } else {
            for (; k < row.size(); ++k)
                if (present(row[k]))
                    others.add(row[k].element);
        }
        loop.others = others.take(pool);
    }
    return loops;
}
