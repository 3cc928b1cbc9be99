// Why each waveform source follows the time, the rotor position or the speed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class vrn_circuit;
class vrn_element;
class vrn_source;

struct source_reason {
    std::string name;
    std::int32_t type = 0;  // the type the source has in the record
    std::string reason;
};

// A type given by the host's source-type file.
struct host_source_type {
    std::int32_t type = 0;
    std::int32_t line = 0;  // line of the source-type file, 1-based
};

// The element as a source, or null when it is none (or null). The source
// class has no subclasses, so its exact type decides, which costs less than a
// cast through the hierarchy for every element of a large circuit.
const vrn_source* as_source(const vrn_element* element);

// The waveform's keyword: "EXP", "PULSE", "PWL", "SFFM", "SIN", or "DC".
const char* waveform_keyword(const vrn_source& source);

// One reason per source with a waveform, in element order. texts maps a
// source's name to its source text as the element line gives it (after quoted
// expressions were replaced), which the keyword search reads; host_types maps
// an element slot to the type the source-type file gave it, named src_file.
std::vector<source_reason> find_source_reasons(const vrn_circuit& circuit,
                                               const std::map<std::string, std::string>& texts,
                                               const std::map<std::int32_t, host_source_type>& host_types,
                                               const std::string& src_file);

// Replays the source-type file at path over the circuit's sources as the
// import applies it: each line with a name and a type sets the first source in
// element order, still of a nonzero type, whose name equals the name ignoring
// case; a later line for the same source wins, and a type 0 takes the source
// out of later matches. Reading stops at a line that is exactly "E_SrcType".
// Lines are numbered as the file has them. A missing file gives nothing.
std::map<std::int32_t, host_source_type> replay_source_types(const vrn_circuit& circuit,
                                                             const std::string& path);
