#include "circuit/sparse_tables.h"

#include <algorithm>

void loop_matrix_rows::finish_row()
{
    const auto begin = terms_.begin() + static_cast<std::ptrdiff_t>(starts_.back());
    // In element order; a sort in place, which needs no memory of its own,
    // and none for a row filled in order.
    const auto before = [](const loop_term& a, const loop_term& b) { return a.element < b.element; };
    const auto zero = [](const loop_term& t) { return t.sign == 0; };
    if (!std::is_sorted(begin, terms_.end(), before))
        std::sort(begin, terms_.end(), before);
    // Zero entries are not kept.
    const auto first_zero = std::find_if(begin, terms_.end(), zero);
    if (first_zero != terms_.end())
        terms_.erase(std::remove_if(first_zero, terms_.end(), zero), terms_.end());
    starts_.push_back(terms_.size());
}

std::int32_t loop_matrix_rows::entry(std::size_t r, std::int32_t element) const
{
    const std::span<const loop_term> terms = row(r);
    const auto found = std::lower_bound(terms.begin(), terms.end(), element,
                                        [](const loop_term& t, std::int32_t e) { return t.element < e; });
    return found != terms.end() && found->element == element ? found->sign : 0;
}
