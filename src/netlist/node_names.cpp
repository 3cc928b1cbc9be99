/*
 * Numbers nodes by two routes that share one sequence. A plain decimal number below the capacity
 * indexes by_number_ directly, while other names are searched for in names_. Both routes append
 * new names to names_, so the entry's position there is the node number whichever route found it.
 */
#include "netlist/node_names.h"

node_name_table::node_name_table(std::int32_t capacity) : capacity_(capacity)
{
    (void)names_.intern("0");
}

std::int32_t node_name_table::node_index(const char* name)
{
    if (name == nullptr)
        return -1;
    return node_index(std::string_view(name));
}

std::int32_t node_name_table::plain_number(std::string_view name) const noexcept
{
    // A leading zero is refused so that "01" and "1" stay different names. Ten digits give at most
    // 9999999999, which fits the 64-bit value before the capacity test.
    if (name.empty() || name.size() > 10 || name[0] < '0' || name[0] > '9' ||
        (name[0] == '0' && name.size() > 1))
        return -1;
    std::int64_t value = 0;
    for (const char c : name) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value < capacity_ ? static_cast<std::int32_t>(value) : -1;
}

std::int32_t node_name_table::node_index(std::string_view name)
{
    if (capacity_ < 2)
        return -1;
    const std::int32_t number = plain_number(name);
    if (number >= 0) {
        if (by_number_.empty()) {
            by_number_.assign(static_cast<std::size_t>(capacity_), -1);
            by_number_[0] = 0;  // the ground, entry 0 since the table was made
        }
        std::int32_t& entry = by_number_[static_cast<std::size_t>(number)];
        if (entry >= 0)
            return entry;
        if (size() >= capacity_)
            return -1;
        // No search is needed: such a name enters by this route alone, so an empty slot proves it
        // new.
        entry = names_.append_unfound(name);
        return entry;
    }
    const name_table::lookup found = names_.find(name);
    if (found.index >= 0)
        return found.index;
    if (size() >= capacity_)
        return -1;
    return names_.add(name, found);
}
