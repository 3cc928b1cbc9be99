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

std::int32_t node_name_table::node_index(std::string_view name)
{
    if (capacity_ < 2)
        return -1;
    const name_table::lookup found = names_.find(name);
    if (found.index >= 0)
        return found.index;
    if (size() >= capacity_)
        return -1;
    return names_.add(name, found);
}
