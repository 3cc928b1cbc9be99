// The netlist reader's entry point: a .spi or .sph file into the record.
#pragma once

class vrn_circuit;

// Reads circuit_dir + circuit_base + "." + extension ("spi" or "sph").
bool read_netlist(vrn_circuit& circuit, const char* extension);
