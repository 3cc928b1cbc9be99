// The imported circuit as a SPICE deck that ngspice simulates.
#pragma once

#include <optional>
#include <string>
#include <vector>

class vrn_circuit;

// What the deck is made for beyond the circuit itself.
struct deck_settings {
    // A constant mechanical speed in rpm. With it, position-following sources
    // and commutator bars become functions of time (position in degrees =
    // 6 x rpm x t) and speed-following sources take their value at that speed;
    // without it the rotor stands still at position 0 and speed 0.
    std::optional<double> speed_rpm;
    // The author's name of each node by its dense index; a node past the end
    // is named after its number.
    std::vector<std::string> node_names;
};

struct spice_export {
    std::string deck;
    // Said to the author on standard error: the rotor held at a standstill.
    std::vector<std::string> warnings;
};

// The default simulation window of a circuit whose file gives no .TRAN.
constexpr double k_default_tran_step = 1e-5;
constexpr double k_default_tran_stop = 1e-2;

// Writes the circuit of a successful import as a deck that `ngspice -b DECK`
// simulates over the circuit's .TRAN window (the default window above when the
// file gives none) and prints, on the .TRAN step, every voltage and current
// probe under its own name and every winding's current. ngspice ends with
// status 0 when the run reaches the stop time; when it gives up before, the
// deck says at what time, prints the rows the run made and ends with status 1.
// - a header says what the deck stands for: the field model is absent (each
//   winding is an inductor of its netlist value, starting from its declared
//   initial current), the speed or the standstill, the default window;
// - nodes carry the author's names; a name SPICE cannot take as it is gets a
//   spelling of letters, digits and "_" unique ignoring case, listed in a
//   comment, and so does an element name;
// - resistors, inductors and capacitors have the values the library evaluates
//   at the circuit's temperature; every inductor and capacitor states its
//   initial condition, and the analysis starts from them (uic);
// - sources keep their waveforms in the form ngspice gives the same values
//   for t >= 0: PULSE and PWL tables as corner tables where ngspice's own
//   forms would differ, SIN with its phase and delay folded in, EXP as a
//   behavioural source;
// - switches keep their thresholds and hysteresis (S and W elements, RON and
//   ROFF kept within the resistance limit); a switch ngspice has no equal for
//   is its present resistance;
// - diodes keep their static model; they have no transit time (the circuit's
//   diode has no charge storage) and a small fixed junction capacitance so
//   that the simulator integrates their switching smoothly;
// - a commutator bar is a behavioural resistor that follows the position
//   through its contact-resistance rule, or its resistance at the standstill.
// The record is not changed apart from the process-wide position, which an
// evaluation moves and restores.
spice_export spice_deck(vrn_circuit& circuit, const std::string& file, const deck_settings& settings);
