// Writes a generated netlist: make_circuit SHAPE ELEMENTS DECK [WINDINGS]
// DECK receives the netlist; WINDINGS, when given, the vrn-import options that
// declare its windings, one a line ("-w NAME").
#include <cstdio>
#include <cstdlib>
#include <string>

#include "circuits.h"

namespace {

bool write_file(const char* path, const std::string& text)
{
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv)
{
    circuit_shape shape{};
    if (argc < 4 || argc > 5 || !shape_of(argv[1], shape) || std::atoi(argv[2]) < 1) {
        std::fprintf(stderr, "usage: make_circuit ladder|grid|machine ELEMENTS DECK [WINDINGS]\n");
        return 2;
    }
    const generated_circuit c = make_circuit(shape, std::atoi(argv[2]));
    std::string options;
    for (const std::string& w : c.windings)
        options += "-w\n" + w + "\n";
    if (!write_file(argv[3], c.netlist) || (argc == 5 && !write_file(argv[4], options))) {
        std::perror("make_circuit");
        return 1;
    }
    std::printf("%d\n", static_cast<int>(c.elements));
    return 0;
}
