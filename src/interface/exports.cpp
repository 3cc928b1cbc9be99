// The ten functions the host calls. Each is a thin shim over the core
// (host_interface.h), whose functions catch everything thrown inside the library.
#include "interface/host_interface.h"
#include "vrncircuit/vrncircuit.h"

extern "C" {

VRNCIRCUIT_API void VRNCIRCUIT_CALL InitializeWinding(const winding_record* windings, int32_t count)
{
    // Any earlier circuit is destroyed first, and a new one is created even when count is 0.
    initialize_windings(windings, count);
}

VRNCIRCUIT_API bool VRNCIRCUIT_CALL InitializeCircuit(const char* path, char* error_text)
{
    // import_circuit refuses to run without a circuit, so an empty one without windings is made
    // first.
    initialize_windings(nullptr, 0);
    return import_circuit(path, error_text);
}

VRNCIRCUIT_API bool VRNCIRCUIT_CALL ImportCircuit(const char* path, char* error_text)
{
    // Reads into the circuit already present, keeping the windings given to InitializeWinding.
    return import_circuit(path, error_text);
}

VRNCIRCUIT_API bool VRNCIRCUIT_CALL CheckWinding(winding_record* windings)
{
    // No count is passed: the array must hold as many records as InitializeWinding was given.
    return check_windings(windings);
}

VRNCIRCUIT_API void VRNCIRCUIT_CALL GetInductorName(name_entry** names, int32_t* count)
{
    list_inductor_names(names, count);
}

VRNCIRCUIT_API bool VRNCIRCUIT_CALL GetSourceType(source_type_record** list, int32_t* count)
{
    // The incoming list is input too: its types above 0 may be carried over before it is released.
    return list_source_types(list, count);
}

VRNCIRCUIT_API void VRNCIRCUIT_CALL GetCurrentProbe(name_entry** names, int32_t* count)
{
    list_current_probes(names, count);
}

VRNCIRCUIT_API void VRNCIRCUIT_CALL GetVoltageProbe(name_entry** names, int32_t* count)
{
    list_voltage_probes(names, count);
}

VRNCIRCUIT_API void VRNCIRCUIT_CALL ClearMemory(void** list_a, void** list_b)
{
    // The circuit goes as well, so another import needs an initialize call first.
    clear_memory(list_a, list_b);
}

VRNCIRCUIT_API void VRNCIRCUIT_CALL ClearProbeMemory(void** list_a, void** list_b)
{
    clear_probe_memory(list_a, list_b);
}

}  // extern "C"
