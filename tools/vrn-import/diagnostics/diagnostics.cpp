#include "diagnostics/diagnostics.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_set>

#include "circuit/circuit.h"
#include "circuit/fixed_text.h"
#include "circuit/text.h"
#include "diagnostics/winding_warnings.h"
#include "elements/source.h"
#include "netlist/parameter_store.h"

namespace {

// Each statement's text after its quoted expressions were replaced, as the
// reader's passes hold it; a line whose expressions do not evaluate keeps its
// text as read.
split_statements substituted_statements(vrn_circuit* circuit, const netlist_scan& scan)
{
    return split_statement_texts(scan, [&](std::string_view text, std::string& replaced) {
        // Returning false keeps the text as read: without a quote there is nothing to replace, and
        // without a circuit there are no parameters to evaluate with.
        if (circuit == nullptr || text.find('\'') == std::string_view::npos)
            return false;
        // The substitution edits a fixed buffer in place, so it gets a copy. The result is handed
        // over only after full success, which keeps a half-replaced line from reaching the later
        // steps.
        char working[k_text_size];
        copy_field(working, text);
        bool too_long = false;
        if (!substitute_expressions(*circuit, working, &too_long) || too_long)
            return false;
        replaced = working;
        return true;
    });
}

// The source text of the first V or I line of each name, from its fourth
// word on, for the sources of circuit with a waveform, the only ones whose
// reasons read their text.
std::map<std::string, std::string> source_texts(const vrn_circuit& circuit, const netlist_scan& scan,
                                                const split_statements& statements)
{
    std::map<std::string, std::string> found;
    std::unordered_set<std::string_view> wanted;  // views of the record's names
    for (const auto& element : circuit.elements) {
        const vrn_source* source = as_source(element.get());
        if (source != nullptr && source->waveform != waveform_dc)
            wanted.insert(source->name);
    }
    if (wanted.empty())
        return found;
    for (std::size_t i = 0; i < statements.texts.size(); ++i) {
        const word_span words = statements.words[i];
        // The size test must come first: words[0] exists only when the statement has words.
        if (words.size() < 4 || (words[0][0] != 'V' && words[0][0] != 'I'))
            continue;
        if (scan.sph_form && words[0][0] == 'I' && words[3] == "DC")
            continue;
        if (wanted.count(words[0]) == 0)
            continue;
        // Each text ends at a NUL byte (see split_statements).
        found.emplace(words[0], token_at(statements.texts[i].data(), 3));
    }
    return found;
}

// Whether bytes may hold a physical line of more than 511 characters: they
// do when 512 bytes in a row hold no line end. Looked at a window of 512
// bytes at a time, from the last line end in one window to the next.
bool may_hold_long_line(const std::string& bytes)
{
    constexpr std::size_t window = 512;
    std::size_t start = 0;  // where a line starts
    while (bytes.size() - start >= window) {
        const std::size_t end = std::string_view(bytes.data() + start, window).rfind('\n');
        if (end == std::string_view::npos)
            return true;
        start += end + 1;
    }
    return false;
}

// The physical lines of a file's bytes, split at the first request only: a
// successful import of a file with no long line and no warning needs none.
class physical_line_split {
public:
    explicit physical_line_split(const std::string& bytes) : bytes_(bytes) {}

    const std::vector<std::string_view>& lines()
    {
        if (!split_)
            lines_ = physical_lines(bytes_);
        split_ = true;
        return lines_;
    }

private:
    const std::string& bytes_;
    std::vector<std::string_view> lines_;
    bool split_ = false;
};

// Where in a netlist the failure the record names stands, and why, into diagnosis.
void place_netlist_failure(const vrn_circuit& circuit, const netlist_scan& scan,
                           const split_statements& statements, const std::string& message,
                           const std::vector<std::string_view>& lines, circuit_diagnostics& diagnosis)
{
    const std::vector<std::string> substituted(statements.texts.begin(), statements.texts.end());
    diagnosis.location = locate_error(scan, substituted, circuit, message);
    failure_reason reason = find_failure_reason(circuit, scan, substituted, message, diagnosis.location,
                                                std::vector<std::string>(lines.begin(), lines.end()));
    diagnosis.reason = std::move(reason.text);
    if (!diagnosis.location && reason.location)
        diagnosis.location = std::move(reason.location);
    if (diagnosis.location && diagnosis.location->line > 0 &&
        static_cast<std::size_t>(diagnosis.location->line) <= lines.size())
        diagnosis.location->column = std::max(
            1, word_column(lines[static_cast<std::size_t>(diagnosis.location->line) - 1], reason.word));
}

// The warnings of a netlist file read as bytes, in the order of their places.
std::vector<netlist_warning> netlist_file_warnings(const vrn_circuit* circuit, const netlist_scan& scan,
                                                   const split_statements& statements,
                                                   const std::string& bytes, physical_line_split& physical)
{
    std::vector<netlist_warning> warnings;
    if (may_hold_long_line(bytes))
        for (netlist_warning& w : find_long_lines(physical.lines()))
            warnings.push_back(std::move(w));
    if (circuit != nullptr)
        for (netlist_warning& w : find_winding_warnings(*circuit, &scan, &statements))
            warnings.push_back(std::move(w));
    return warnings;
}

// The diagnosis of a netlist import (sph_form for an .sph file) into diagnosis; texts
// receives the source texts the source reasons read.
void diagnose_netlist(vrn_circuit* circuit, const std::string& path, bool sph_form,
                      const std::string& message, circuit_diagnostics& diagnosis,
                      std::map<std::string, std::string>& texts)
{
    const netlist_scan scan = scan_netlist(path, sph_form);
    const split_statements statements = substituted_statements(circuit, scan);
    std::string bytes;
    const bool read = read_text_file(path, bytes);
    physical_line_split physical(bytes);
    if (circuit != nullptr && circuit->failure.code != failure_code::none)
        place_netlist_failure(*circuit, scan, statements, message, physical.lines(), diagnosis);
    diagnosis.warnings = find_warnings(scan, statements, circuit);
    if (read) {
        for (netlist_warning& w : netlist_file_warnings(circuit, scan, statements, bytes, physical))
            diagnosis.warnings.push_back(std::move(w));
        if (!diagnosis.warnings.empty())
            place_columns(diagnosis.warnings, physical.lines());
        std::stable_sort(diagnosis.warnings.begin(), diagnosis.warnings.end(),
                         [](const netlist_warning& a, const netlist_warning& b) {
                             return a.line != b.line ? a.line < b.line : a.column < b.column;
                         });
    }
    if (circuit != nullptr) {
        texts = source_texts(*circuit, scan, statements);
        diagnosis.node_names = find_node_names(*circuit, &scan, &statements);
    }
}

}  // namespace

circuit_diagnostics diagnose(vrn_circuit* circuit, const std::string& path, const std::string& message)
{
    circuit_diagnostics diagnosis;
    const char* file = path_file_part(path.c_str());
    const char* dot = path_extension(file);
    const std::string extension = dot != nullptr ? dot : "";
    std::map<std::string, std::string> texts;
    std::map<std::int32_t, host_source_type> host_types;
    std::string src_file;

    if (extension == ".spi" || extension == ".sph") {
        diagnose_netlist(circuit, path, extension == ".sph", message, diagnosis, texts);
    } else if (extension == ".ckt" && circuit != nullptr) {
        const std::string base = path.substr(0, path.size() - extension.size());
        src_file = std::string(file, dot) + ".src";
        diagnosis.location = locate_schematic_error(path, circuit->failure.code, message);
        host_types = replay_source_types(*circuit, base + ".src");
        if (circuit->failure.code == failure_code::none)
            diagnosis.warnings = find_winding_warnings(*circuit, nullptr);
    }
    if (circuit != nullptr) {
        diagnosis.culprits = find_culprits(*circuit);
        diagnosis.source_reasons = find_source_reasons(*circuit, texts, host_types, src_file);
        diagnosis.winding_loops = find_winding_loops(*circuit);
        if (diagnosis.node_names.empty())
            diagnosis.node_names = find_node_names(*circuit, nullptr, nullptr);
    }
    return diagnosis;
}
