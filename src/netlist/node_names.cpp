#include "netlist/node_names.h"

#include "circuit/text.h"

node_name_table::node_name_table(std::int32_t capacity) : capacity_(capacity)
{
    // Buckets for every name the table may take, so that it never rehashes.
    if (capacity > 0)
        index_of_.reserve(static_cast<std::size_t>(capacity));
    names_.emplace_back("0");
    index_of_.emplace("0", 0);
}

std::int32_t node_name_table::node_index(const char* name)
{
    if (capacity_ < 2 || name == nullptr)
        return -1;
    std::string key(name);
    upper_case(key.data());
    const auto found = index_of_.find(key);
    if (found != index_of_.end())
        return found->second;
    if (size() >= capacity_)
        return -1;
    const std::int32_t index = size();
    names_.emplace_back(name);
    index_of_.emplace(std::move(key), index);
    return index;
}
