// Schematic circuit files (.ckt) are recognised but not read by this library yet.
#include "circuit/circuit.h"
#include "circuit/error_text.h"

bool vrn_circuit::read_schematic_file()
{
    return fail("Schematic circuit files (.ckt) cannot be read by this version of the library.");
}
