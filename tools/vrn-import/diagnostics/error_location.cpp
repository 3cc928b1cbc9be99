/*
 * Finds the line of the input file that an import's failure message is about. quoted_line cuts the
 * quoted line out of the message, and locate_error looks it up among the scanned netlist
 * statements, first as read and then with their expressions replaced. A missing control source is
 * looked up by the failed element's name instead. For a schematic, locate_schematic_error takes
 * the quote out itself and reads the file again line by line. A message that filled its buffer may
 * hold only the start of the line, so both lookups then accept a prefix. Whatever cannot be found
 * yields nullopt.
 */
#include "diagnostics/error_location.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string_view>

#include "circuit/circuit.h"
#include "circuit/fixed_text.h"
#include "circuit/text.h"
#include "elements/element.h"

namespace {

// Takes the text by value, so the in-place change does not reach the caller's string.
std::string upper(std::string text)
{
    upper_case(text.data());
    return text;
}

// What a repeated definition repeats: the element name, the model name, or
// the probe name with its kind; empty for any other line.
std::string definition_key(const std::string& text)
{
    const std::vector<std::string> words = line_words_of(text);
    if (words.empty())
        return std::string();
    if (words[0][0] != '.')
        return "element " + words[0];
    if (compare_names(words[0].c_str(), ".MODEL") == 0 && words.size() >= 2)
        return "model " + upper(words[1]);
    if (compare_names(words[0].c_str(), ".PRINT") == 0 && words.size() >= 5) {
        const std::string name = words[3].substr(0, words[3].find('('));
        const char kind = words[4][0] == 'v' ? 'V' : words[4][0] == 'i' ? 'I' : words[4][0];
        return std::string("probe ") + kind + " " + name;
    }
    return std::string();
}

// The first line that defines the element the failure names, by its name.
std::optional<error_location> element_line(const netlist_scan& scan, const vrn_circuit& circuit)
{
    // Without a failed element there is no name to look for. The comparison below is exact, and
    // the location carries the line's text as scanned.
    const vrn_element* element = failed_element(circuit);
    if (element == nullptr)
        return std::nullopt;
    for (const scanned_line& line : scan.statements) {
        const std::vector<std::string> own = line_words_of(std::string(line.text));
        if (!own.empty() && own[0] == element->name)
            return error_location{line.line, std::string(line.text)};
    }
    return std::nullopt;
}

}  // namespace

// Null when the failure names no slot within the table, and also when that slot is empty.
const vrn_element* failed_element(const vrn_circuit& circuit)
{
    const std::int32_t slot = circuit.failure.element;
    if (slot < 0 || static_cast<std::size_t>(slot) >= circuit.elements.size())
        return nullptr;
    return circuit.elements[static_cast<std::size_t>(slot)].get();
}

// Gives nullopt when the code quotes no line or the mark is absent; a mark with nothing after it
// gives an empty string, which callers must test for separately.
std::optional<std::string> quoted_line(failure_code code, const std::string& message)
{
    // The messages that quote a line end with it, after this mark.
    const char* mark = nullptr;
    switch (code) {
        case failure_code::data_format_invalid:
        case failure_code::device_name_invalid:
        case failure_code::device_name_undefined:
        case failure_code::device_name_redefined:
        case failure_code::device_name_unsupported:
        case failure_code::value_not_positive:
        case failure_code::control_source_missing:
        case failure_code::expression_invalid:
        case failure_code::parameter_line_invalid:
            mark = " in line: ";
            break;
        case failure_code::file_changed_while_read:
            mark = " at line: ";
            break;
        default:
            return std::nullopt;
    }
    const std::size_t at = message.find(mark);
    if (at == std::string::npos)
        return std::nullopt;
    std::string quoted = message.substr(at + std::strlen(mark));
    // The quote may start on a line of its own; only that one line end is dropped, the rest must
    // stay as it is to compare equal.
    if (!quoted.empty() && quoted[0] == '\n')
        quoted.erase(0, 1);
    return quoted;
}

std::optional<error_location> locate_error(const netlist_scan& scan,
                                           const std::vector<std::string>& substituted,
                                           const vrn_circuit& circuit, const std::string& message)
{
    const failure_code code = circuit.failure.code;
    if (code == failure_code::control_source_missing)
        return element_line(scan, circuit);
    const std::optional<std::string> quoted = quoted_line(code, message);
    // An empty quote has to stop here: as a prefix it would match every line.
    if (!quoted || quoted->empty())
        return std::nullopt;
    // At this length the message may have lost the end of the quoted line, so a statement that
    // merely starts with the quote matches too.
    const bool cut = message.size() >= k_text_max;
    const auto matches = [&](const std::string& text) {
        return text == *quoted || (cut && text.starts_with(*quoted));
    };
    const bool redefined = code == failure_code::device_name_redefined;
    const auto& lines = scan.statements;

    const auto find_in = [&](const auto& text_of) -> std::optional<error_location> {
        std::optional<error_location> first;
        std::set<std::string> defined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string text(text_of(i));
            const std::string key = definition_key(text);
            if (matches(text)) {
                if (!redefined || (!key.empty() && defined.count(key) != 0))
                    return error_location{lines[i].line, std::string(lines[i].text)};
                if (!first)
                    first = error_location{lines[i].line, std::string(lines[i].text)};
            }
            // Entered only after the test above, or a line would count as its own repeat.
            if (!key.empty())
                defined.insert(key);
        }
        return first;
    };

    if (auto found = find_in([&](std::size_t i) { return lines[i].text; }))
        return found;
    // The second pass pairs texts and statements by index, so it needs equal counts. It compares
    // the replaced text but still reports the line as the file has it.
    if (substituted.size() == lines.size()) {
        if (auto found = find_in([&](std::size_t i) { return std::string_view(substituted[i]); }))
            return found;
    }
    return std::nullopt;
}

std::optional<error_location> locate_schematic_error(const std::string& path, failure_code code,
                                                     const std::string& message)
{
    static constexpr const char k_quote[] = "' in line\n'";
    if (code != failure_code::schematic_line_invalid)
        return std::nullopt;
    // Searches from the end, so an earlier occurrence of the same words in the message is passed
    // over.
    const std::size_t at = message.rfind(k_quote);
    if (at == std::string::npos)
        return std::nullopt;
    std::string quoted = message.substr(at + sizeof k_quote - 1);
    const bool cut = message.size() >= k_text_max;
    // A complete message closes the quote with an apostrophe and a full stop, which are removed.
    // Without them the quote is accepted only if the message was cut; otherwise it has another
    // form and is not used.
    if (quoted.size() >= 2 && quoted.compare(quoted.size() - 2, 2, "'.") == 0)
        quoted.erase(quoted.size() - 2);
    else if (!cut)
        return std::nullopt;
    if (quoted.empty())
        return std::nullopt;

    struct closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, closer> file(std::fopen(path.c_str(), "r"));
    if (!file)
        return std::nullopt;
    // The library's own line reading; each physical line once, by the first
    // 511 characters the reader sees of it.
    char buffer[k_text_size];
    bool long_line = false;
    line_position position;
    while (read_line(file.get(), buffer, &long_line, &position) != nullptr) {
        const std::string_view text(buffer);
        // The first line that matches wins, so of several equal lines the topmost is reported.
        if (text == quoted || (cut && text.starts_with(quoted)))
            return error_location{position.line_number(), std::string(text)};
    }
    return std::nullopt;
}
