// Placeholder until the netlist reader lands: fails honestly.
#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "elements/element.h"
#include "elements/probes.h"

bool vrn_circuit::read_netlist(const char*)
{
    return fail("Netlist files cannot be read yet.");
}

int vrn_circuit::find_element(const char*) const
{
    return -1;
}

int vrn_circuit::find_vprobe(const char*) const
{
    return -1;
}

int vrn_circuit::find_iprobe(const char*) const
{
    return -1;
}
