#include "netlist/node_names.h"

#include <cstring>

namespace {

std::string upper_cased(const char* name)
{
    std::string key(name);
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return key;
}

}  // namespace

node_name_table::node_name_table(std::int32_t capacity) : capacity_(capacity)
{
    names_.emplace_back("0");
    index_of_.emplace("0", 0);
}

std::int32_t node_name_table::node_index(const char* name)
{
    if (capacity_ < 2 || name == nullptr)
        return -1;
    if (std::strcmp(name, "0") == 0)
        return 0;
    std::string key = upper_cased(name);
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
