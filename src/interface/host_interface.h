// The core of the ten exported functions: circuit lifetime, import and the
// host's queries. exports.cpp maps each exported function onto one of these.
// Every array handed out comes from allocate_host_array (host_arrays.h) and
// belongs to the library: the host passes it back to the next call of the same
// function, or to ClearProbeMemory or ClearMemory.
#pragma once

#include <cstdint>

#include "vrncircuit/vrncircuit.h"

// Destroys the present circuit (closing its debug log) and sets g_circuit to null.
void destroy_circuit() noexcept;

// Replaces the circuit with a new one holding count host windings, each with the
// descriptor "L%s IC=%G %d" (name, initial current, tag; cut to 511 characters).
// A negative count, or a null array, declares no windings. When memory runs out
// no circuit is left (a following import reports the missing circuit) and
// g_error_text holds "Out of memory.".
void initialize_windings(const winding_record* windings, std::int32_t count) noexcept;

// ImportCircuit. A null path asks for the stored message: true when g_error_text
// is empty (error_text untouched), else false with the message copied. Without a
// circuit: false with the coding-error message in error_text. Otherwise the import
// runs; "Out of memory." (or, for any other failure thrown inside, the message
// below) then reaches both g_error_text and error_text. A null error_text
// receives nothing.
bool import_circuit(const char* path, char* error_text) noexcept;

inline constexpr const char k_coding_error_message[] =
    "coding error: ImportCircuit called\nbefore InitializeWinding.";
inline constexpr const char k_out_of_memory_message[] = "Out of memory.";
inline constexpr const char k_internal_error_message[] = "The import stopped on an internal error.";

// CheckWinding: false without a circuit; true with the records untouched when no
// windings were declared; otherwise writes `found` of each declared winding, the
// record's name compared (ignoring case) with each winding inductor's name from
// its second character on.
bool check_windings(winding_record* windings) noexcept;

// GetInductorName: inductors (winding inductors included) whose name's second
// character does not start a number, full names in element order.
void list_inductor_names(name_entry** names, std::int32_t* count) noexcept;

// GetSourceType: the elements with a nonzero source type, in element order. While
// the circuit's host_source_types is set, a positive type the host wrote into the
// previous array under the same name (ignoring case) replaces the element's own
// type in the new array. Result: false without a circuit (nothing touched), true
// when there is no such element, else host_source_types. When memory runs out the
// previous array is released, the list is empty and the result is false.
bool list_source_types(source_type_record** list, std::int32_t* count) noexcept;

// GetCurrentProbe and GetVoltageProbe: the probe names in probe order.
void list_current_probes(name_entry** names, std::int32_t* count) noexcept;
void list_voltage_probes(name_entry** names, std::int32_t* count) noexcept;

// ClearMemory: destroys the circuit, then releases the two arrays.
void clear_memory(void** list_a, void** list_b) noexcept;
// ClearProbeMemory: releases the two arrays; the circuit stays.
void clear_probe_memory(void** list_a, void** list_b) noexcept;
