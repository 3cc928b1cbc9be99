// Placeholder until the editor script writer lands: writes nothing.
#include "circuit/circuit.h"

bool vrn_circuit::write_editor_script()
{
    return !elements.empty();
}
