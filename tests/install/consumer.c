/* A host in miniature: declares the three windings of a motor model, imports
 * the circuit file named on the command line and lists what the library found.
 * Exit status 0 when every winding was found. */
#include <stdio.h>
#include <string.h>

#include <vrncircuit/vrncircuit.h>

int main(int argc, char** argv)
{
    static const char* const names[3] = {"PhaseA", "PhaseB", "PhaseC"};
    winding_record windings[3];
    char error[512] = "";
    name_entry* inductors = NULL;
    source_type_record* sources = NULL;
    int32_t inductor_count = 0;
    int32_t source_count = 0;
    void* list_a;
    void* list_b;
    int found = 0;
    int i;

    if (argc != 2) {
        fprintf(stderr, "usage: consumer CIRCUIT_FILE\n");
        return 2;
    }
    memset(windings, 0, sizeof windings);
    for (i = 0; i < 3; ++i) {
        windings[i].tag = i + 1;
        strcpy(windings[i].name, names[i]);
    }

    InitializeWinding(windings, 3);
    if (!ImportCircuit(argv[1], error)) {
        fprintf(stderr, "import failed: %s\n", error);
        ClearMemory(NULL, NULL);
        return 1;
    }
    CheckWinding(windings);
    for (i = 0; i < 3; ++i) {
        printf("winding %s: %s\n", windings[i].name, windings[i].found ? "found" : "missing");
        found += windings[i].found;
    }
    GetInductorName(&inductors, &inductor_count);
    for (i = 0; i < inductor_count; ++i)
        printf("inductor %s\n", inductors[i].name);
    GetSourceType(&sources, &source_count);
    for (i = 0; i < source_count; ++i)
        printf("source %s type %d\n", sources[i].name, (int)sources[i].type);

    /* The lists belong to the library: hand them back with the circuit. */
    list_a = inductors;
    list_b = sources;
    ClearMemory(&list_a, &list_b);
    return found == 3 ? 0 : 1;
}
