/*
 * Scans the circuit's elements in order, so of two that share a name the earlier one is found; a
 * null name finds nothing.
 */
#include "elements/element_lookup.h"

#include "circuit/circuit.h"
#include "circuit/text.h"
#include "elements/element.h"

const vrn_element* find_named_element(const vrn_circuit* circuit, const char* name)
{
    if (circuit == nullptr || name == nullptr)
        return nullptr;
    for (const auto& element : circuit->elements) {
        if (element && compare_names(element->name.c_str(), name) == 0)
            return element.get();
    }
    return nullptr;
}
