// One device entry of a schematic circuit file: its "B_DEVICE" line and the
// terminals, values, model and waveform that follow it on the line or in a body
// of words up to "E_DEVICE".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The device types a schematic file may hold, by their exact type words.
enum class device_type {
    resistor,   // "Resistor"
    inductor,   // "Inductor"
    capacitor,  // "Capacitor"
    diode,      // "Diode"
    vsource,    // "VSource"
    isource,    // "ISource"
    vswitch,    // "Vswitch"
    iswitch,    // "Iswitch"
    vccs,       // "VCCS"
    iprobe,     // "IProbe"
    vprobe,     // "VProbe"
    mutual,     // "Mutual"
    ground,     // "Ground"
    label,      // "Label": read and ignored
    unsupported,
};

// The type a type word names, compared exactly; unsupported for any other word.
device_type device_type_of(const std::string& word) noexcept;

// The name of the zero-volt source a current probe measures, and of the source
// that controls a current switch: the word itself when it starts with "V" or
// "v", else "V" in front of it (cut to 511 characters).
std::string source_name_for(const std::string& word);

// What the entries of a file give, one after the other. The terminal ids, the
// terminal count, the control terminals and the coupled inductor names are
// carried from one entry to the next when an entry does not give them; well
// formed files give them wherever they are used. Before the first entry they
// are -1, 0 and empty.
struct device_entry {
    std::string line;  // the B_DEVICE line, for messages
    std::string type_word;
    device_type type = device_type::unsupported;
    std::string name;

    std::int32_t terminal_count = 0;
    std::int32_t terminal1 = -1;
    std::int32_t terminal2 = -1;  // a one-terminal device's rotation in degrees
    std::int32_t control1 = -1;   // TRM1 terminal id
    std::int32_t control2 = -1;   // TRM2 terminal id
    std::string inductor1;        // L1 of a coupling
    std::string inductor2;        // L2

    // Set again by every entry.
    double value = 0;            // 1 for a diode
    double second_value = 0;     // IC, or the IS state
    std::string model_text;      // the model name, or a source's waveform text
    std::string control_source;  // VSRCE; empty when the entry names none
};

// Reads the type, number, name and angle of a "B_DEVICE" line into entry, with
// the per-entry values reset. False, entry untouched, when word 0 is not
// "B_DEVICE" or fewer than the type, the number and the name can be read.
bool read_device_line(const char* line, device_entry& entry);

// Reads what follows the device line: the terminals on the line itself when it
// holds "Terms", otherwise the words of the body read from file up to the word
// "E_DEVICE" or the end of the file. An argument word that turns out to be
// "E_DEVICE" ends the body there, so that a truncated entry never runs into the
// next one. The values of a "TRAN" waveform end at the first word that is no
// number, however large its count; the closing word is then not read.
void read_device_body(std::FILE* file, device_entry& entry);
