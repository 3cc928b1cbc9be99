// Finding an element of a circuit by name, for the elements that follow another one.
#pragma once

#include "elements/element_types.h"

// The first element of the circuit's elements whose name equals name ignoring
// case; empty slots are skipped. Null when there is none or no circuit.
const vrn_element* find_named_element(const vrn_circuit* circuit, const char* name);
