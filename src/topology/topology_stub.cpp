// Placeholder until the topology checks land: fails honestly.
#include "circuit/circuit.h"
#include "circuit/error_text.h"

void vrn_circuit::renumber_nodes()
{
}

// Passes on what fail returns; fail also leaves the message in g_error_text, so a caller that
// stops here has a text to show.
bool vrn_circuit::check_connections()
{
    return fail("The topology checks are not available yet.");
}

bool vrn_circuit::check_source_loops()
{
    return fail("The topology checks are not available yet.");
}

bool vrn_circuit::build_loops()
{
    return fail("The topology checks are not available yet.");
}
