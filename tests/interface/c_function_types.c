/* The header's function-pointer types, as a host that looks the functions up
 * by name uses them: each of the ten functions is assigned to a pointer of its
 * type. The file is compiled as C99 with every warning an error, so a type that
 * differs from its function's declaration (result, parameters or calling
 * convention) stops the build. */
#include <string.h>

#include "vrncircuit/vrncircuit.h"

struct host_functions {
    vrn_InitializeWinding_fn initialize_winding;
    vrn_InitializeCircuit_fn initialize_circuit;
    vrn_ImportCircuit_fn import_circuit;
    vrn_CheckWinding_fn check_winding;
    vrn_GetInductorName_fn get_inductor_name;
    vrn_GetSourceType_fn get_source_type;
    vrn_GetCurrentProbe_fn get_current_probe;
    vrn_GetVoltageProbe_fn get_voltage_probe;
    vrn_ClearMemory_fn clear_memory;
    vrn_ClearProbeMemory_fn clear_probe_memory;
};

static struct host_functions linked_functions(void)
{
    struct host_functions functions;
    functions.initialize_winding = InitializeWinding;
    functions.initialize_circuit = InitializeCircuit;
    functions.import_circuit = ImportCircuit;
    functions.check_winding = CheckWinding;
    functions.get_inductor_name = GetInductorName;
    functions.get_source_type = GetSourceType;
    functions.get_current_probe = GetCurrentProbe;
    functions.get_voltage_probe = GetVoltageProbe;
    functions.clear_memory = ClearMemory;
    functions.clear_probe_memory = ClearProbeMemory;
    return functions;
}

/* Imports the three-phase motor at motor_path through the pointers, with one
 * of its windings declared, and checks every answer; returns the number of
 * wrong answers. */
int c_pointer_session(const char* motor_path)
{
    const struct host_functions call = linked_functions();
    winding_record winding;
    char error_text[512];
    name_entry* inductors = NULL;
    name_entry* current_probes = NULL;
    name_entry* voltage_probes = NULL;
    source_type_record* sources = NULL;
    int32_t inductor_count = 0;
    int32_t current_count = 0;
    int32_t voltage_count = 0;
    int32_t source_count = 0;
    void* list_a;
    void* list_b;
    int failures = 0;

    memset(&winding, 0, sizeof winding);
    strcpy(winding.name, "PhaseB");
    call.initialize_winding(&winding, 1);
    if (!call.import_circuit(motor_path, error_text))
        ++failures;
    if (!call.check_winding(&winding) || winding.found != 1)
        ++failures;
    /* The declared winding comes first. */
    call.get_inductor_name(&inductors, &inductor_count);
    if (inductor_count != 3 || strcmp(inductors[0].name, "LPhaseB") != 0)
        ++failures;
    call.get_source_type(&sources, &source_count);
    if (source_count != 3 || strcmp(sources[0].name, "VA") != 0 || sources[0].type != 2)
        ++failures;
    call.get_current_probe(&current_probes, &current_count);
    call.get_voltage_probe(&voltage_probes, &voltage_count);
    if (current_count != 1 || strcmp(current_probes[0].name, "IA") != 0 || voltage_count != 2)
        ++failures;
    list_a = current_probes;
    list_b = voltage_probes;
    call.clear_probe_memory(&list_a, &list_b);
    if (list_a != NULL || list_b != NULL)
        ++failures;
    list_a = inductors;
    list_b = sources;
    call.clear_memory(&list_a, &list_b);

    /* A circuit without windings, from a file that is not there. */
    if (call.initialize_circuit("missing.sph", error_text) || error_text[0] == '\0')
        ++failures;
    call.clear_memory(NULL, NULL);
    return failures;
}
