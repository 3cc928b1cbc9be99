// Writes a generated schematic: make_schematic TERMINALS FILE
// FILE (a .ckt file) receives a ladder drawn with TERMINALS terminals and
// TERMINALS - 1 wires; the elements written are printed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "circuits.h"

int main(int argc, char** argv)
{
    if (argc != 3 || std::atoi(argv[1]) < 6) {
        std::fprintf(stderr, "usage: make_schematic TERMINALS FILE (at least 6 terminals)\n");
        return 2;
    }
    const generated_schematic s = make_schematic(std::atoi(argv[1]));
    std::FILE* file = std::fopen(argv[2], "wb");
    const bool written =
        file != nullptr && std::fwrite(s.text.data(), 1, s.text.size(), file) == s.text.size();
    if (file == nullptr || std::fclose(file) != 0 || !written) {
        std::perror("make_schematic");
        return 1;
    }
    std::printf("%d\n", static_cast<int>(s.elements));
    return 0;
}
