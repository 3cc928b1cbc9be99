// The properties of the components the editor script draws: those of an
// element and of a model that differ from the editor's defaults.
#pragma once

#include <cstdint>

#include "elements/element.h"
#include "script/script_commands.h"

// Writes the properties of the element drawn as editor_kind that differ from
// the editor's defaults; false when a switch finds no element that controls it.
bool write_element_properties(script_item& component, const script_lookups& lookups, vrn_element& element,
                              std::int32_t editor_kind);
