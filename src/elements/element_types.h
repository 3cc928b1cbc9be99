// Kind codes and forward declarations of the element classes.
#pragma once

#include <cstdint>

// Kind codes stored in vrn_element::kind and printed in reports. Codes 12 to 14 are unused.
enum element_kind : std::int32_t {
    kind_resistor = 1,
    kind_inductor = 2,
    kind_capacitor = 3,
    kind_diode = 4,
    kind_iswitch = 5,
    kind_vswitch = 6,
    kind_current_source = 7,
    kind_voltage_source = 8,
    kind_iprobe = 9,
    kind_vprobe = 10,
    kind_vccs = 11,
    kind_bar = 15,
};

// Source type codes: the abscissa a waveform follows.
enum source_type_code : std::int32_t {
    source_dc = 0,
    source_time = 1,
    source_position = 2,
    source_speed = 3,
};

class vrn_wire;
class vrn_element;
class vrn_resistor;
class vrn_inductor;
class vrn_capacitor;
class vrn_diode;
class vrn_iswitch;
class vrn_vswitch;
class vrn_source;
class vrn_bar;
class vrn_vccs;
class vrn_vprobe;
class vrn_iprobe;
struct vrn_coupling;
class vrn_circuit;
