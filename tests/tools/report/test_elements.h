// Elements of a report's table made by hand, for the writers' tests: each
// goes in through the table's own add, as an import's elements do.
#pragma once

#include <cstdint>
#include <string>

#include "report/import_report.h"

// One element, its texts as strings.
struct test_element {
    std::int32_t index = 0;  // slot in the record's element array
    std::string name;
    std::int32_t kind = 0;
    std::int32_t node1 = 0;
    std::int32_t node2 = 0;
    std::string node1_name;  // the author's names of node1 and node2
    std::string node2_name;
    double value = 0;
    double initial_value = 0;
    std::string model;
    bool in_tree = false;
    bool winding = false;
    std::int32_t source_type = 0;
    std::string line;
    std::string model_text;
};

inline void add_element(element_table& table, const test_element& e)
{
    table.add(
        {e.index, e.kind, e.node1, e.node2, e.source_type, e.in_tree, e.winding, e.value, e.initial_value},
        {e.name, e.node1_name, e.node2_name, e.model, e.line, e.model_text});
}
