// A schematic import with its source-type file and its editor script, in the
// process's own folder. The input is the schematic file, then, after a line
// "#src", the source-type file. The script, when one is written, must be the
// whole script and safe to run: printable ASCII and line breaks only, every
// string literal closed on its line, no code outside the header's, and every
// name it writes one of the circuit's names as read. A successful import is
// run once more as vrn-import runs it, and the tool's graph, deck, waveform
// table and picture are made and checked (fuzz/tool_outputs.h), at the speed
// the input's length chooses.
#include <cstring>
#include <set>
#include <string>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "elements/elements.h"
#include "fuzz_support.h"
#include "support/script_check.h"
#include "tool_outputs.h"
#include "vrncircuit/vrncircuit.h"

namespace {

std::string read_all(const std::string& path)
{
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

bool file_exists(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

std::string without_letter(const std::string& name)
{
    return name.empty() ? name : name.substr(1);
}

// The names of the record as the script should carry them, by property.
struct record_names {
    std::set<std::string> names;     // "Name": elements and couplings without their letter, probes whole
    std::set<std::string> models;    // "MOD" and "DeviceName"
    std::set<std::string> controls;  // "ID_I" and "ID_V": element names and control sources
    std::set<std::string> coupled;   // "ID_L1" and "ID_L2": coupled inductors without their letter
};

record_names names_of(const vrn_circuit& circuit)
{
    record_names out;
    for (const auto& element : circuit.elements) {
        if (element == nullptr)
            continue;
        out.names.insert(without_letter(element->name));
        out.models.insert(element->model_name);
        out.controls.insert(element->name);
        if (const auto* current_switch = dynamic_cast<const vrn_iswitch*>(element.get()))
            out.controls.insert(current_switch->control_source);
    }
    for (const auto& probe : circuit.vprobes)
        if (probe != nullptr)
            out.names.insert(probe->name);
    for (const auto& coupling : circuit.couplings) {
        if (coupling == nullptr)
            continue;
        out.names.insert(without_letter(coupling->name));
        out.coupled.insert(without_letter(coupling->inductor1));
        out.coupled.insert(without_letter(coupling->inductor2));
    }
    return out;
}

void expect_among(const script_reading& script, const char* property, const std::set<std::string>& allowed)
{
    for (const std::string& value : script.property_values(property))
        fuzz_expect(allowed.count(value) != 0, std::string("the script sets ") + property + " to \"" + value +
                                                   "\", which the circuit does not hold");
}

void check_script(const std::string& text, const vrn_circuit& circuit)
{
    const std::string trailer = "oProject.SaveAs oArgs(0), TRUE\n";
    const bool whole = text.size() >= trailer.size() &&
                       (text.compare(text.size() - trailer.size(), trailer.size(), trailer) == 0 ||
                        text.find("oProject.SaveAs oArgs(0), TRUE\r\n") == text.size() - trailer.size() - 1);
    fuzz_expect(whole, "the script does not end with its trailer");
    std::string lines = text;
    for (std::size_t at = lines.find("\r\n"); at != std::string::npos; at = lines.find("\r\n", at))
        lines.erase(at, 1);
    const script_reading script = read_script(lines);
    fuzz_expect(script.printable, "the script holds a byte outside printable ASCII");
    fuzz_expect(script.balanced, "a string literal of the script does not close on its line");
    std::size_t objects = 0;
    for (const script_line& line : script.lines) {
        if (line.code.find("CreateObject") != std::string::npos)
            ++objects;
        // Outside its literals a command holds only the words, lists and
        // separators the writer makes.
        for (char c : line.code)
            fuzz_expect(
                std::strchr("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.(),=:+-_ ", c) !=
                    nullptr,
                "code outside the literals: " + line.code);
    }
    fuzz_expect(objects == 1, "the script creates an object outside its header");
    const record_names names = names_of(circuit);
    expect_among(script, "Name", names.names);
    expect_among(script, "MOD", names.models);
    expect_among(script, "DeviceName", names.models);
    expect_among(script, "ID_I", names.controls);
    expect_among(script, "ID_V", names.controls);
    expect_among(script, "ID_L1", names.coupled);
    expect_among(script, "ID_L2", names.coupled);
}

}  // namespace

int fuzz_schematic(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t mark = input.find("\n#src\n");
    const std::string drawing = input.substr(0, mark);
    const std::string path =
        fuzz_write("input.ckt", reinterpret_cast<const std::uint8_t*>(drawing.data()), drawing.size());
    if (mark != std::string::npos) {
        const std::string types = input.substr(mark + 6);
        fuzz_write("input.src", reinterpret_cast<const std::uint8_t*>(types.data()), types.size());
    } else {
        fuzz_remove("input.src");
    }
    const std::string script = fuzz_folder() + "VeltrCkt.vbs";
    fuzz_remove("VeltrCkt.vbs");

    InitializeWinding(nullptr, 0);
    char error[512];
    const bool imported = ImportCircuit(path.c_str(), error);
    if (!imported) {
        const std::size_t length = strnlen(error, sizeof error);
        fuzz_expect(length > 0 && length < sizeof error, "a failed import without a proper message");
    }
    fuzz_expect(partial_scripts(fuzz_folder()).empty(), "a partial script was left");
    if (g_circuit != nullptr && file_exists(script))
        check_script(read_all(script), *g_circuit);
    ClearMemory(nullptr, nullptr);

    if (imported) {
        // The record goes before the outputs are made from the report.
        const import_report report = tool_import(path, {}, fuzz_speed(size), false);
        fuzz_expect(report.ok,
                    "the tool's import of the file fails where the host's succeeded: " + report.error);
        check_tool_outputs(report);
    }
    return 0;
}
