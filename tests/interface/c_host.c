/* A host written in C: the public header compiles as C11, its records have the
 * same layout as in C++, and the functions can be called from C. */
#include <stddef.h>
#include <string.h>

#include "vrncircuit/vrncircuit.h"

_Static_assert(sizeof(winding_record) == 536, "winding_record is 536 bytes");
_Static_assert(offsetof(winding_record, tag) == 0, "winding_record layout");
_Static_assert(offsetof(winding_record, name) == 4, "winding_record layout");
_Static_assert(offsetof(winding_record, found) == 516, "winding_record layout");
_Static_assert(offsetof(winding_record, initial_current) == 520, "winding_record layout");
_Static_assert(offsetof(winding_record, non_strand) == 528, "winding_record layout");
_Static_assert(sizeof(source_type_record) == 516, "source_type_record is 516 bytes");
_Static_assert(offsetof(source_type_record, type) == 512, "source_type_record layout");
_Static_assert(sizeof(name_entry) == 512, "name_entry is 512 bytes");
_Static_assert(sizeof(bool) == 1, "results are one byte");

size_t c_host_winding_record_size(void)
{
    return sizeof(winding_record);
}

/* Declares one winding, asks for the missing extension message, and clears
 * everything; returns 0 when every answer was the expected one. */
int c_host_session(void)
{
    winding_record winding;
    char error_text[512];
    name_entry* names = NULL;
    int32_t count = -1;
    int failures = 0;

    memset(&winding, 0, sizeof winding);
    strcpy(winding.name, "PhaseA");
    winding.tag = 1;
    InitializeWinding(&winding, 1);
    if (!ImportCircuit(NULL, error_text))
        ++failures;
    if (ImportCircuit("motor", error_text))
        ++failures;
    if (strcmp(error_text, "The circuit file does not contain\nan extension type.") != 0)
        ++failures;
    if (!CheckWinding(&winding) || winding.found != 0)
        ++failures;
    GetInductorName(&names, &count);
    if (names != NULL || count != 0)
        ++failures;
    ClearMemory((void**)&names, NULL);
    if (CheckWinding(&winding))
        ++failures;
    return failures;
}
