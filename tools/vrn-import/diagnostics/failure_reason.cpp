/*
 * Turns the failure code a circuit records into one sentence on what is wrong, with a line to show
 * when the message quotes none and a word to point at. Control runs from find_failure_reason to
 * reason_of, which first tries the codes whose messages quote no line, then finds the quoted
 * statement and chooses again by code. The statements from statements_of are read side by side
 * with scan.statements, so both lists must keep the same order and length. An empty text means
 * that no explanation was found, and the helpers return that rather than a guess.
 */
#include "diagnostics/failure_reason.h"

#include <cstring>

#include "circuit/circuit.h"
#include "circuit/text.h"
#include "diagnostics/line_reasons.h"
#include "diagnostics/reason_statements.h"
#include "elements/element.h"
#include "elements/switches.h"

using namespace failure_reasons;

namespace {

// The first statement, from the start, whose name key matches; nothing when none.
std::optional<std::size_t> find_statement(const std::vector<netlist_statement>& lines,
                                          bool (*matches)(const netlist_statement&, const std::string&),
                                          const std::string& name)
{
    // The scan runs from the start, so when a name is defined twice the earlier definition is the
    // one explained.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (matches(lines[i], name))
            return i;
    return std::nullopt;
}

bool is_element_named(const netlist_statement& statement, const std::string& name)
{
    // The comparison is exact, unlike same_name, so r1 does not find R1. The kind test comes first
    // because words[0] is read straight after it.
    return is_element_line(statement) && statement.words[0] == name;
}

// What an element of a kind that names a model is.
const char* model_kind_label(std::int32_t kind)
{
    switch (kind) {
        case kind_diode:
            return "diode";
        case kind_bar:
            return "commutator bar";
        case kind_vswitch:
            return "voltage-controlled switch";
        case kind_iswitch:
            return "current-controlled switch";
        default:
            // Null stands for a kind that names no model here. model_reason tests for it before
            // building kind_text, since a std::string must not be made from a null pointer.
            return nullptr;
    }
}

// The model type word an element of this kind takes.
const char* model_type_word(std::int32_t kind)
{
    switch (kind) {
        case kind_diode:
            return "D";
        case kind_bar:
            return "B";
        case kind_vswitch:
            return "SW";
        case kind_iswitch:
            return "CSW";
        default:
            // Null makes model_reason skip its type comparison, so an element of another kind gets
            // the general refusal sentence.
            return nullptr;
    }
}

// Tries three explanations in turn: no .MODEL line has the name, the line has the wrong type word,
// or its text is refused as a whole. The location is the element's line in the first case and the
// model's line in the other two.
failure_reason model_reason(const vrn_circuit& circuit, const std::vector<netlist_statement>& lines)
{
    const vrn_element* failed = failed_element(circuit);
    if (failed == nullptr)
        return {};
    const std::string& model = failed->model_name;
    const std::string& element = failed->name;
    const std::int32_t kind = failed->kind;
    const char* type = model_type_word(kind);
    const char* label = model_kind_label(kind);
    const std::string kind_text = label != nullptr ? std::string(" (a ") + label + ")" : std::string();

    failure_reason reason;
    // The lookup uses the file's statements rather than the circuit, so the line number and text
    // shown are those of the file.
    const std::optional<std::size_t> model_line = find_statement(lines, is_model_of, model);
    if (!model_line) {
        reason.text = "no .MODEL line defines " + model + ", the model " + element + kind_text + " names";
        // When the element's line is not found either, the sentence still stands and only the
        // location stays empty.
        if (const std::optional<std::size_t> at = find_statement(lines, is_element_named, element))
            reason.location = error_location{lines[*at].line, lines[*at].text};
        return reason;
    }
    const netlist_statement& statement = lines[*model_line];
    reason.location = error_location{statement.line, statement.text};
    // Words count from 0, so word 2 is where the model text begins: for .MODEL DX D(IS=1) that is
    // D(IS=1). A null result is read as an empty text.
    const char* from = token_at(statement.text.c_str(), 2);
    const std::string text = upper(from != nullptr ? from : "");
    // The type word is what stands before the first bracket, so D(IS=1) gives D. Without a
    // bracket, before and given stay empty, the type comparison is skipped and the general refusal
    // is returned.
    const std::size_t open = text.find('(');
    const std::string before = open == std::string::npos ? std::string() : text.substr(0, open);
    const std::vector<std::string> type_words = line_words_of(before);
    const std::string given = type_words.empty() ? std::string() : type_words[0];
    // A voltage-controlled switch whose model reads CSW(...) has given CSW and type SW, so the
    // sentence advises SW(...). The text was put in upper case above, so a lower-case type word is
    // not reported as a wrong one.
    if (type != nullptr && !given.empty() && given != type) {
        reason.text = "the model type " + quoted(given) + " of " + model + " is not the one " + element +
                      kind_text + " takes: write " + type + "(...)";
        return reason;
    }
    // For a bar the sentence can state the limits themselves. With WIDB 2, WIDC 2 and T 1, (2 + 2)
    // / 2 is 2, which is more than T.
    if (kind == kind_bar)
        reason.text = "the model text of " + model + " is refused by the bar " + element +
                      ": R must be greater than 0, WIDB and WIDC at least 0, and (WIDB + WIDC) / 2 at most T";
    else
        reason.text = "the model text of " + model + " is refused by " + element + kind_text;
    return reason;
}

// Whether an element line joins the ground as the reader's ground rule sees it.
bool joins_ground(const netlist_statement& statement)
{
    const std::vector<std::string>& words = statement.words;
    // Lines with fewer than 4 words are left out before words[1] and words[2] are read as nodes,
    // and K lines because those words are not treated as nodes.
    if (words.size() < 4 || words[0][0] == 'K')
        return false;
    if (words[1] != "0" && words[2] != "0")
        return false;
    if (words[0][0] != 'I')
        return true;
    // The test is a plain substring search from word 3 on, with case and spacing as written. I1 0
    // 2 DC 5 joins the ground, while I1 0 2 DC 0.5 does not, because its text also contains "DC
    // 0".
    const char* text = token_at(statement.text.c_str(), 3);
    return text != nullptr && std::strstr(text, "DC 0") == nullptr;
}

// Separates a circuit that never names node 0 from one where only current sources touch it. The
// result is empty as soon as one line joins the ground, because the lines then do not explain the
// failure.
std::string ground_reason(const std::vector<netlist_statement>& lines, bool sph_form)
{
    std::vector<std::string> current_sources;
    for (const netlist_statement& statement : lines) {
        if (!is_element_line(statement) || statement.words.size() < 4 || statement.words[0][0] == 'K')
            continue;
        if (joins_ground(statement))
            return std::string();
        // joins_ground accepts any other element on node 0, so a line that gets here with a node 0
        // is a current source it turned down.
        if (statement.words[1] == "0" || statement.words[2] == "0")
            current_sources.push_back(statement.words[0]);
    }
    if (current_sources.empty())
        return "no element line names node 0 (the ground), so the ground is not connected; name the "
               "reference node 0" +
               ground_alias_note(lines, sph_form);
    std::string names;
    for (const std::string& n : current_sources)
        names += (names.empty() ? "" : ", ") + n;
    return "node 0 (the ground) is touched only by the current sources " + names +
           " whose text holds DC 0, which do not connect it";
}

// Why the block structure is broken, from the physical lines as the line
// reader joins and skips them: a .SUBCKT never closed, or an .ENDS with a name
// and no open block.
std::string subcircuit_reason(const std::vector<std::string>& file_lines)
{
    // Used as a stack, with the innermost open block last. Line numbers are kept instead of names
    // because the final sentence needs the line.
    std::vector<std::size_t> open;  // the line of each open .SUBCKT
    for (std::size_t i = 0; i < file_lines.size(); ++i) {
        const std::string& text = file_lines[i];
        // The mark counts only in the first column. Skipping these lines keeps a .SUBCKT inside a
        // comment or continuation from opening a block.
        if (text.empty() || text[0] == '+' || text[0] == '*')
            continue;
        const std::vector<std::string> words = line_words_of(text);
        if (words.empty())
            continue;
        if (same_name(words[0], ".SUBCKT")) {
            open.push_back(i + 1);
        } else if (same_name(words[0], ".ENDS")) {
            if (words.size() < 2) {
                // A bare .ENDS closes all nested blocks at once, so the whole stack goes and not
                // just its last entry.
                open.clear();
            } else if (open.empty()) {
                return quoted(text) + " in line " + std::to_string(i + 1) +
                       " closes no open .SUBCKT block (a bare .ENDS closes every block)";
            } else {
                open.pop_back();
            }
        } else if (open.empty() && same_name(words[0], ".END")) {
            // .END stops the scan only while no block is open. Inside an open block it is passed
            // over, so a later .ENDS still counts as closing that block.
            return std::string();
        }
    }
    if (open.empty())
        return std::string();
    return "the .SUBCKT block opened in line " + std::to_string(open.back()) +
           " is never closed: end it with .ENDS";
}

// Why the current-controlled switch the failure names, of an .sph file, finds
// no control source.
std::string control_source_reason(const vrn_circuit& circuit, const std::vector<netlist_statement>& lines)
{
    const vrn_element* failed = failed_element(circuit);
    // The kind must be tested before the cast below, since static_cast does not check that the
    // element really is a vrn_iswitch.
    if (failed == nullptr || failed->kind != kind_iswitch)
        return std::string();
    const std::string& switch_name = failed->name;
    const std::string& control = static_cast<const vrn_iswitch*>(failed)->control_source;
    // Looks for a name that differs only in case, such as V1 when the switch names v1, which tells
    // a misspelt source from one that is absent.
    for (const netlist_statement& statement : lines)
        if (is_element_line(statement) && same_name(statement.words[0], control))
            return switch_name + " senses the current of " + quoted(control) +
                   ", and no element is named so exactly: there is " + quoted(statement.words[0]) +
                   ", and names are matched exactly here";
    return switch_name + " senses the current of " + quoted(control) + ", which no element line defines";
}

// The reason of a failure that quotes no line, from the record and the file;
// nothing when the failure is of another kind.
std::optional<failure_reason> unquoted_reason(const vrn_circuit& circuit, const netlist_scan& scan,
                                              const std::vector<netlist_statement>& lines,
                                              const std::vector<std::string>& file_lines)
{
    // A returned reason ends the search in reason_of even when its text is empty. Only
    // std::nullopt from the default case lets the quoted line be examined, so a code added here
    // never reaches quoted_line_reason.
    switch (circuit.failure.code) {
        case failure_code::subcircuit_block_broken:
            return failure_reason{subcircuit_reason(file_lines), std::nullopt, {}};
        case failure_code::control_source_missing:
            return failure_reason{control_source_reason(circuit, lines), std::nullopt, {}};
        case failure_code::model_unresolved:
            return model_reason(circuit, lines);
        case failure_code::ground_missing:
            return failure_reason{ground_reason(lines, scan.sph_form), std::nullopt, {}};
        default:
            return std::nullopt;
    }
}

// The index of the statement at location: the one of its line and text, else
// the first of its line; lines.size() when there is none.
std::size_t statement_at(const netlist_scan& scan, const std::vector<netlist_statement>& lines,
                         const error_location& location)
{
    // Compares the text as read from the file, held in scan.statements, because lines may hold
    // text with its expressions replaced. The second loop settles for the line number when no text
    // agrees.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].line == location.line && scan.statements[i].text == location.text)
            return i;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].line == location.line)
            return i;
    return lines.size();
}

// The name a device-name message judges, from the message's own fixed form
// ("...DeviceName 'NAME' is VERDICT in line: ..."); the library keeps it
// nowhere else. Nothing when the message was cut before the name ends.
std::optional<std::string> judged_name(const std::string& message)
{
    static constexpr const char k_head[] = "Error in netlist file.\nDeviceName '";
    // sizeof counts the terminating null, hence the minus 1. The name starts at offset 35, so for
    // 'R1' the closing quote is at 37 and the result has 2 characters. On a shorter message, find
    // from that offset returns npos.
    const std::size_t start = sizeof k_head - 1;
    const std::size_t end = message.find("' is ", start);
    if (!message.starts_with(k_head) || end == std::string::npos)
        return std::nullopt;
    return message.substr(start, end - start);
}

// The reason for a failure about the quoted statement at index at.
failure_reason quoted_line_reason(const vrn_circuit& circuit, const netlist_scan& scan,
                                  const std::vector<netlist_statement>& lines, std::size_t at,
                                  const std::string& message)
{
    const netlist_statement& statement = lines[at];
    const failure_code code = circuit.failure.code;
    switch (code) {
        case failure_code::data_format_invalid:
            // The number of elements is passed on as the size of the reader's node table, which
            // element_data_reason needs to tell whether a node found room.
            return {is_element_line(statement)
                        ? element_data_reason(lines, at, circuit.elements.size(), scan.sph_form)
                        : statement_data_reason(statement, scan.sph_form),
                    std::nullopt,
                    {}};
        case failure_code::device_name_invalid:
        case failure_code::device_name_undefined:
        case failure_code::device_name_redefined:
        case failure_code::device_name_unsupported: {
            const std::optional<std::string> name = judged_name(message);
            if (!name)
                return {};
            return {device_reason(lines, at, *name, code, scan.sph_form), std::nullopt, {}};
        }
        case failure_code::parameter_line_invalid:
        case failure_code::expression_invalid:
            // Both codes are explained for .PARAM lines only. On such a line, .PARAM A 5 gets the
            // sentence about the missing '=', and .PARAM A=B*2 the one about the leading number.
            if (upper(statement.words[0]) != ".PARAM")
                return {};
            if (statement.text.find('=') == std::string::npos)
                return {"a .PARAM line needs NAME=VALUE; this one has no '='", std::nullopt, {}};
            return {"the value of a .PARAM line must begin with a number; write .EXPRESSION for a formula",
                    std::nullopt,
                    {}};
        default:
            return {};
    }
}

failure_reason reason_of(const vrn_circuit& circuit, const netlist_scan& scan,
                         const std::vector<std::string>& substituted, const std::string& message,
                         const std::optional<error_location>& location,
                         const std::vector<std::string>& file_lines)
{
    const std::vector<netlist_statement> lines = statements_of(scan, substituted);
    // Comes before the location test because these failures normally have no quoted line, and
    // would otherwise end with an empty reason.
    if (std::optional<failure_reason> reason = unquoted_reason(circuit, scan, lines, file_lines))
        return std::move(*reason);
    if (!location)
        return {};
    const std::size_t at = statement_at(scan, lines, *location);
    // An index equal to the size means that no statement was found. The test for empty words
    // protects the later reads of words[0].
    if (at == lines.size() || lines[at].words.empty())
        return {};
    // The length alone explains the refusal, so it is reported before any word of the line is
    // judged.
    if (scan.statements[at].too_long)
        return {"the line is longer than the 511 characters a line holds", std::nullopt, {}};
    return quoted_line_reason(circuit, scan, lines, at, message);
}

}  // namespace

failure_reason find_failure_reason(const vrn_circuit& circuit, const netlist_scan& scan,
                                   const std::vector<std::string>& substituted, const std::string& message,
                                   const std::optional<error_location>& location,
                                   const std::vector<std::string>& file_lines)
{
    failure_reason reason = reason_of(circuit, scan, substituted, message, location, file_lines);
    // The word is cut from the finished sentence, so the helpers need not return it separately:
    // "both nodes are 'N1' ..." gives N1. The first quoted item wins, which makes the order of
    // words in a sentence matter.
    const std::size_t open = reason.text.find('\'');
    const std::size_t close = open == std::string::npos ? open : reason.text.find('\'', open + 1);
    // Without a second quote mark the word stays empty.
    if (close != std::string::npos)
        reason.word = reason.text.substr(open + 1, close - open - 1);
    return reason;
}
