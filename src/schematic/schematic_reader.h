// The schematic reader's entry point: a .ckt file into the record.
#pragma once

class vrn_circuit;

// Reads circuit_dir + circuit_base + ".ckt": elements in block order, probes,
// couplings, task settings, the terminal table, grounds and wires; writes the
// editor script when nothing failed, then checks the models.
//
// A file whose blocks lie out of order (devices outside the device block or
// past "E_DATA", no task block, an entry that runs into the next one) would
// leave element slots empty or overflow a block; it is refused with "Error in
// file '%s'.\nThe blocks of the circuit file are incomplete\nor out of order."
// before the winding check. Terminal rows that no terminal line filled are
// dropped from terms. Two inductors named after one winding: the first takes
// the winding's slot, the second is an ordinary inductor.
bool read_schematic_file(vrn_circuit& circuit);
