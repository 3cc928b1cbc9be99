/*
 * Builds a coupling record that refers to its inductors by name; g_circuit must be set beforehand,
 * as its pointer is copied.
 */
#include "elements/coupling.h"

#include "circuit/circuit.h"
#include "circuit/fixed_text.h"

vrn_coupling::vrn_coupling(const char* name_text, const char* first, const char* second, double factor)
    : name(cut_text(view_of(name_text))),
      inductor1(cut_text(view_of(first))),
      inductor2(cut_text(view_of(second))),
      coupling_factor(factor),
      circuit(g_circuit)
{
}
