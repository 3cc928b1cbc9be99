// Quoted expressions: every line of the input but the last defines a parameter
// ("name=text", as .PARAM gives it), the last is a netlist line whose quoted
// expressions are replaced by their values.
#include <cstring>
#include <memory>
#include <string>

#include "circuit/circuit.h"
#include "fuzz_support.h"
#include "netlist/parameter_store.h"

int fuzz_expression(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    vrn_circuit circuit("", "");
    std::size_t start = 0;
    for (std::size_t end = input.find('\n'); end != std::string::npos; end = input.find('\n', start)) {
        const std::string line = input.substr(start, end - start);
        start = end + 1;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string name = line.substr(0, equals).substr(0, 511);
        const std::string text = line.substr(equals + 1).substr(0, 511);
        if (name.find('\0') != std::string::npos || text.find('\0') != std::string::npos)
            continue;
        define_parameter(circuit, name.c_str(), text.c_str());
    }
    char line[512];
    std::memset(line, 0, sizeof line);
    const std::string last = input.substr(start).substr(0, 511);
    std::memcpy(line, last.data(), last.size());
    char before[512];
    std::memcpy(before, line, sizeof line);
    bool too_long = false;
    const bool substituted = substitute_expressions(circuit, line, &too_long);
    fuzz_expect(std::memchr(line, '\0', sizeof line) != nullptr, "the line lost its terminator");
    if (!substituted || too_long) {
        fuzz_expect(std::strcmp(line, before) == 0, "a refused line was changed");
        return 0;
    }
    // A value that is not finite is never written into the line.
    if (std::strchr(before, '\'') != nullptr) {
        for (const char* word : {"INF", "NAN", "inf", "nan"})
            fuzz_expect(std::strstr(line, word) == nullptr || std::strstr(before, word) != nullptr,
                        std::string("a value written as ") + word + ": " + line);
    }
    const char* value = evaluate_expression_text(circuit, last.c_str());
    if (value != nullptr)
        fuzz_expect(std::strstr(value, "INF") == nullptr && std::strstr(value, "NAN") == nullptr,
                    std::string("an expression valued ") + value);
    return 0;
}
