// The imported circuit as a plain SPICE deck.
#pragma once

#include <string>

class vrn_circuit;

// Writes the circuit of a successful import as a SPICE deck: a title naming
// file, the elements in element order on their dense node numbers (0 the
// ground), the couplings, one .model per distinct model, the probes as
// comments, .options with the temperatures, a .tran line from the record's
// transient settings (a comment when the file gave none) and .end. Elements
// that a plain simulator has no equal for are mapped as follows, each with a
// comment:
// - a commutator bar becomes the resistor "R<name>" of its contact resistance
//   at the present position;
// - a winding inductor of value 0 (the WINDING marker) gets a 1 nH placeholder;
// - a voltage-controlled switch becomes an S element with an SW model, and a
//   current-controlled switch whose control element is a voltage source a W
//   element with a CSW model (thresholds and hysteresis as imported, RON and
//   ROFF kept within the resistance limit); a switch that names another
//   control, or has RON or ROFF 0, becomes the resistor "R<name>" of its present
//   resistance;
// - a PWL table repeats from its first point (r=), as the library repeats it; a
//   table whose abscissae do not increase becomes the DC value at abscissa 0;
// - a source that follows the position or the speed keeps its waveform, now
//   read against time.
// Names are kept where a simulator takes them; a character other than a
// letter, a digit or "_" becomes "_", and a name that equals an earlier one
// ignoring case gets a suffix "_2", "_3", ...
// The record is not changed; it is taken as it is because a bar's contact
// resistance comes from its evaluation.
std::string spice_deck(vrn_circuit& circuit, const std::string& file);
