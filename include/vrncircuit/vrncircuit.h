/* vrncircuit: circuit import for coupled field-circuit simulation.
 *
 * The host declares the windings of its field model, imports one circuit file
 * (.spi, .sph or .ckt) and then asks which windings, inductors, sources and
 * probes the circuit has. One circuit is kept at a time, in process-wide state;
 * call the library from one thread at a time.
 *
 * Every array the library hands out belongs to the library: pass it back to the
 * next call of the same function, or to ClearProbeMemory or ClearMemory, which
 * release it. Never free it yourself.
 */
#ifndef VRNCIRCUIT_VRNCIRCUIT_H
#define VRNCIRCUIT_VRNCIRCUIT_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#include <cstddef>
extern "C" {
#else
#include <stdbool.h>
#endif

#if defined(_WIN32)
#if defined(VRNCIRCUIT_BUILDING)
/* The DLL's module-definition file names its exports. The objects carry no
 * export directive of their own, so a program linking them statically (the
 * tool, the tests) exports nothing. */
#define VRNCIRCUIT_API
#else
#define VRNCIRCUIT_API __declspec(dllimport)
#endif
#else
#define VRNCIRCUIT_API __attribute__((visibility("default")))
#endif

/* Every function uses the C calling convention: __cdecl on 32-bit Windows,
 * where the caller removes the arguments from the stack. It is the default
 * convention of C compilers there, and the library is built with it; the
 * header names it as well, so that a host compiled with another default
 * (/Gz, /Gr or /Gv for its own functions) still calls the library correctly.
 * Naming the default changes nothing in the DLL: its exports keep the plain,
 * undecorated names its module-definition file lists. 64-bit Windows has one convention, and its compilers accept __cdecl
 * and ignore it; elsewhere the macro is empty.
 *
 * Each function has a pointer type beside it, vrn_<function>_fn, for a host
 * that loads the library by name (LoadLibrary and GetProcAddress, dlopen and
 * dlsym) instead of linking it. */
#if defined(_WIN32)
#define VRNCIRCUIT_CALL __cdecl
#else
#define VRNCIRCUIT_CALL
#endif

/* One winding of the host's field model (536 bytes). The padding is explicit so
 * that the layout is the same on every ABI, whatever it does with a double. */
typedef struct winding_record {
    int32_t tag;             /* host integer, carried into the winding descriptor */
    char name[512];          /* winding name without the leading "L" */
    uint8_t found;           /* written by CheckWinding: 1 when the circuit has it */
    uint8_t padding_a[3];
    double initial_current;  /* initial current of the winding */
    uint8_t non_strand;      /* nonzero: exempt from the strand-winding loop check */
    uint8_t padding_b[7];
} winding_record;

/* One independent source with a waveform (516 bytes). */
typedef struct source_type_record {
    char name[512];          /* source element name as written in the circuit */
    int32_t type;            /* 1 time, 2 position, 3 speed */
} source_type_record;

/* One name (512 bytes); lists of names are contiguous arrays of these. */
typedef struct name_entry {
    char name[512];
} name_entry;

/* Destroys any circuit and creates an empty one with these windings. */
VRNCIRCUIT_API void VRNCIRCUIT_CALL InitializeWinding(const winding_record* windings, int32_t count);
typedef void (VRNCIRCUIT_CALL* vrn_InitializeWinding_fn)(const winding_record* windings, int32_t count);

/* Creates an empty circuit without windings and imports path into it. */
VRNCIRCUIT_API bool VRNCIRCUIT_CALL InitializeCircuit(const char* path, char* error_text);
typedef bool (VRNCIRCUIT_CALL* vrn_InitializeCircuit_fn)(const char* path, char* error_text);

/* Imports the circuit file at path (at most 511 characters) into the present
 * circuit. On failure error_text (512 bytes) holds the message. A null path asks
 * for the stored message of the last failure: true when there is none. */
VRNCIRCUIT_API bool VRNCIRCUIT_CALL ImportCircuit(const char* path, char* error_text);
typedef bool (VRNCIRCUIT_CALL* vrn_ImportCircuit_fn)(const char* path, char* error_text);

/* Writes `found` of each declared winding; the array holds as many records as
 * InitializeWinding was given. */
VRNCIRCUIT_API bool VRNCIRCUIT_CALL CheckWinding(winding_record* windings);
typedef bool (VRNCIRCUIT_CALL* vrn_CheckWinding_fn)(winding_record* windings);

/* Lists the inductors whose names do not continue with a number. The array
 * belongs to the library: pass it back to the next call or to ClearMemory. */
VRNCIRCUIT_API void VRNCIRCUIT_CALL GetInductorName(name_entry** names, int32_t* count);
typedef void (VRNCIRCUIT_CALL* vrn_GetInductorName_fn)(name_entry** names, int32_t* count);

/* Lists the sources with a waveform and their types. Pass the previous array
 * back (possibly with host types written into it); it is released here. The
 * result tells whether host types were merged. */
VRNCIRCUIT_API bool VRNCIRCUIT_CALL GetSourceType(source_type_record** list, int32_t* count);
typedef bool (VRNCIRCUIT_CALL* vrn_GetSourceType_fn)(source_type_record** list, int32_t* count);

/* Lists the current probes, then (second function) the voltage probes. The
 * array belongs to the library: pass it back to the next call or to ClearMemory. */
VRNCIRCUIT_API void VRNCIRCUIT_CALL GetCurrentProbe(name_entry** names, int32_t* count);
typedef void (VRNCIRCUIT_CALL* vrn_GetCurrentProbe_fn)(name_entry** names, int32_t* count);
VRNCIRCUIT_API void VRNCIRCUIT_CALL GetVoltageProbe(name_entry** names, int32_t* count);
typedef void (VRNCIRCUIT_CALL* vrn_GetVoltageProbe_fn)(name_entry** names, int32_t* count);

/* Destroys the circuit and releases two arrays handed out earlier (either may
 * be null); both pointers are set to null. */
VRNCIRCUIT_API void VRNCIRCUIT_CALL ClearMemory(void** list_a, void** list_b);
typedef void (VRNCIRCUIT_CALL* vrn_ClearMemory_fn)(void** list_a, void** list_b);

/* Releases two arrays handed out earlier, leaving the circuit alone. */
VRNCIRCUIT_API void VRNCIRCUIT_CALL ClearProbeMemory(void** list_a, void** list_b);
typedef void (VRNCIRCUIT_CALL* vrn_ClearProbeMemory_fn)(void** list_a, void** list_b);

#ifdef __cplusplus
} /* extern "C" */
#endif

/* The layouts are fixed byte for byte, for every host and word size; a
 * compiler that lays a record out differently stops here. */
#if defined(__cplusplus)
#define VRNCIRCUIT_LAYOUT(condition, message) static_assert(condition, message)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define VRNCIRCUIT_LAYOUT(condition, message) _Static_assert(condition, message)
#endif
#ifdef VRNCIRCUIT_LAYOUT
VRNCIRCUIT_LAYOUT(sizeof(winding_record) == 536, "winding_record is 536 bytes");
VRNCIRCUIT_LAYOUT(offsetof(winding_record, tag) == 0, "winding_record layout");
VRNCIRCUIT_LAYOUT(offsetof(winding_record, name) == 4, "winding_record layout");
VRNCIRCUIT_LAYOUT(offsetof(winding_record, found) == 516, "winding_record layout");
VRNCIRCUIT_LAYOUT(offsetof(winding_record, initial_current) == 520, "winding_record layout");
VRNCIRCUIT_LAYOUT(offsetof(winding_record, non_strand) == 528, "winding_record layout");
VRNCIRCUIT_LAYOUT(sizeof(source_type_record) == 516, "source_type_record is 516 bytes");
VRNCIRCUIT_LAYOUT(offsetof(source_type_record, name) == 0, "source_type_record layout");
VRNCIRCUIT_LAYOUT(offsetof(source_type_record, type) == 512, "source_type_record layout");
VRNCIRCUIT_LAYOUT(sizeof(name_entry) == 512, "name_entry is 512 bytes");
#undef VRNCIRCUIT_LAYOUT
#endif

#endif /* VRNCIRCUIT_VRNCIRCUIT_H */
