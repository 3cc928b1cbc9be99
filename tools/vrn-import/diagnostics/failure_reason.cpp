#include "diagnostics/failure_reason.h"

#include <algorithm>
#include <cstring>

#include "circuit/circuit.h"
#include "circuit/text.h"
#include "elements/element.h"
#include "elements/source.h"

namespace {

constexpr const char* k_invalid_data = "Error in netlist file.\nInvalid data format in line: \n";
constexpr const char* k_device_name = "Error in netlist file.\nDeviceName '";
constexpr const char* k_no_ground = "No ground is found. Make sure the ground name is '0'.";
constexpr const char* k_subcircuit = "Invalid .SUBCKT format in netlist file.";
constexpr const char* k_control_source = "Error in netlist file.\nInvalid control source in line: \n";

std::string upper(std::string text)
{
    upper_case(text.data());
    return text;
}

bool same_name(const std::string& a, const std::string& b)
{
    return compare_names(a.c_str(), b.c_str()) == 0;
}

std::string quoted(const std::string& word)
{
    return "'" + word + "'";
}

// The statements as the reader's passes see them, with the line each starts on.
struct statement {
    std::int32_t line;
    std::string text;  // after quoted expressions were replaced
    std::vector<std::string> words;
};

std::vector<statement> statements_of(const netlist_scan& scan, const std::vector<std::string>& substituted)
{
    std::vector<statement> out;
    const bool use_substituted = substituted.size() == scan.statements.size();
    for (std::size_t i = 0; i < scan.statements.size(); ++i) {
        const std::string text = use_substituted ? substituted[i] : std::string(scan.statements[i].text);
        out.push_back({scan.statements[i].line, text, line_words_of(text)});
    }
    return out;
}

bool is_element_line(const statement& s)
{
    return !s.words.empty() && s.words[0][0] != '.';
}

// The sph DC marker line builds no element and takes no slot.
bool is_marker(const statement& s, bool sph_form)
{
    return sph_form && s.words.size() >= 4 && s.words[0][0] == 'I' && s.words[3] == "DC";
}

// How the reader numbers node names: a table of capacity entries, entry 0 the
// ground. Returns false for a name that finds no room.
class node_table {
public:
    explicit node_table(std::size_t capacity) : capacity_(capacity) { names_.push_back("0"); }

    bool take(const std::string& name)
    {
        if (capacity_ < 2)
            return false;
        if (name == "0")
            return true;
        if (std::any_of(names_.begin(), names_.end(),
                        [&](const std::string& n) { return same_name(n, name); }))
            return true;
        if (names_.size() >= capacity_)
            return false;
        names_.push_back(name);
        return true;
    }

private:
    std::size_t capacity_;
    std::vector<std::string> names_;
};

// The node words of an element line that the reader looks up, in its order.
std::vector<std::string> node_words(const statement& s, bool sph_form)
{
    const std::vector<std::string>& w = s.words;
    if (w.size() < 4 || w[0][0] == 'K')
        return {};
    std::vector<std::string> nodes{w[1], w[2]};
    const char letter = w[0][0];
    const bool controls = letter == 'G' ||
                          (letter == 'S' && !(sph_form && w[0].size() > 1 && w[0][1] != 'S')) ||
                          (letter == 'W' && sph_form && w[0].size() > 1 && w[0][1] == 'W');
    if (controls && w.size() >= 6) {
        nodes.push_back(w[3]);
        nodes.push_back(w[4]);
    }
    return nodes;
}

// Whether an element line joins the ground as the reader's ground rule sees it.
bool joins_ground(const statement& s)
{
    const std::vector<std::string>& w = s.words;
    if (w.size() < 4 || w[0][0] == 'K')
        return false;
    if (w[1] != "0" && w[2] != "0")
        return false;
    if (w[0][0] != 'I')
        return true;
    const char* text = token_at(s.text.c_str(), 3);
    return text != nullptr && std::strstr(text, "DC 0") == nullptr;
}

// A node named like a ground (GND, GROUND in any case) that is not the ground,
// as a note to append to a reason; empty when no element line names one.
std::string ground_alias_note(const std::vector<statement>& lines, bool sph_form)
{
    for (const statement& s : lines) {
        if (!is_element_line(s))
            continue;
        for (const std::string& node : node_words(s, sph_form))
            if (same_name(node, "GND") || same_name(node, "GROUND"))
                return " (" + quoted(node) + " is a node like any other: only 0 is the ground)";
    }
    return std::string();
}

// Why the reader found no room for a node of the line at index at.
std::string node_table_reason(const std::vector<statement>& lines, std::size_t at, std::size_t capacity,
                              bool sph_form)
{
    if (capacity < 2)
        return "the circuit has a single element, and the reader numbers the nodes in a table of one entry "
               "per element, the ground's included: one element finds room for no node";
    node_table table(capacity);
    bool ground_used = false;
    for (std::size_t i = 0; i <= at && i < lines.size(); ++i) {
        if (!is_element_line(lines[i]))
            continue;
        for (const std::string& node : node_words(lines[i], sph_form)) {
            if (node == "0")
                ground_used = true;
            if (table.take(node))
                continue;
            if (i != at)
                return std::string();
            const std::string room = "the reader keeps one of the " + std::to_string(capacity) +
                                     " entries of its node table (one per element) for the ground, so node " +
                                     quoted(node) + " finds no room";
            std::string why;
            if (!ground_used)
                why =
                    "node 0 (the ground) is not connected: no element line up to this one names node 0, "
                    "and " +
                    room + "; connect the circuit to node 0";
            else
                why = "the circuit names more nodes than it has elements: " + room;
            return why + ground_alias_note(lines, sph_form);
        }
    }
    return std::string();
}

std::string waveform_list()
{
    return "a value, DC and a value, or one of the waveforms EXP (6 values), PULSE (7), PWL (an even number, "
           "at least 4), SFFM (5) and SIN (at least 5)";
}

// Why a word that starts like a number is no value where a source text reads
// one; empty when it is a value. scaled: the word is read with its scale word,
// in upper case as the source reads its copy.
std::string no_value_why(const std::string& word, bool scaled)
{
    double unused = 0;
    if (scaled ? read_value(upper(word).c_str(), unused) : scan_decimal(word.c_str(), unused))
        return std::string();
    const std::string body = upper(word.substr(word[0] == '+' || word[0] == '-' ? 1 : 0));
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (body.starts_with("0X"))
        return "a hexadecimal form is no decimal number";
    if (body.starts_with("INF") || body.starts_with("NAN"))
        return "an infinity or NaN is no value";
    if (scan_decimal(word.c_str(), unused))
        return "its scale takes it beyond the range of a double";
    if ((!body.empty() && digit(body[0])) || (body.size() > 1 && body[0] == '.' && digit(body[1])))
        return "it lies beyond the range of a double";
    return "it holds no digits";
}

// Why a source text is refused.
std::string source_reason(const statement& s)
{
    const char* from = token_at(s.text.c_str(), 3);
    std::string text = from != nullptr ? from : "";
    const std::vector<std::string> words = line_words_of(text);
    // The waveform list as the source reads it: cut at the first ")", the first
    // "(" a blank; items upper-cased as the source's copy, written as in the file.
    std::string list = text.substr(0, text.find(')'));
    const std::size_t open = list.find('(');
    if (open != std::string::npos)
        list[open] = ' ';
    std::vector<std::string> written = line_words_of(list);
    std::vector<std::string> items = line_words_of(upper(list));
    if (!words.empty() && is_number_start(words[0][0])) {
        const std::string why = no_value_why(words[0], false);
        if (!why.empty())
            return quoted(words[0]) + " (the value of " + s.words[0] + ") is no number: " + why +
                   "; the source takes " + waveform_list();
    }
    if (!items.empty() && is_number_start(items[0][0])) {
        items.erase(items.begin());
        written.erase(written.begin());
    }
    if (items.empty())
        return "the source text " + quoted(text) + " is none the source reads: it takes " + waveform_list();
    const waveform_names* named = waveform_of_keyword(items[0].c_str());
    if (named != nullptr && named->code == waveform_dc && items.size() >= 2 && is_number_start(items[1][0])) {
        const std::string why = no_value_why(written[1], true);
        if (!why.empty())
            return quoted(written[1]) + " (the DC value of " + s.words[0] + ") is no number: " + why;
    }
    if (named == nullptr || named->code == waveform_dc)
        return quoted(items[0]) + " (the source text of " + s.words[0] +
               ") is no waveform the source reads: it takes " + waveform_list();
    std::size_t count = 0;
    double unused = 0;
    while (count + 1 < items.size() && read_value(items[count + 1].c_str(), unused))
        ++count;
    const char* takes = "";
    switch (named->code) {
        case waveform_exp:
            takes = "6 values";
            break;
        case waveform_pulse:
            takes = "7 values";
            break;
        case waveform_pwl:
            takes = "an even number of values, at least 4";
            break;
        case waveform_sffm:
            takes = "5 values";
            break;
        default:
            takes = "at least 5 values";
            break;
    }
    const std::string counted = "the " + items[0] + " of " + s.words[0] + " has " + std::to_string(count) +
                                (count == 1 ? " value" : " values") + "; " + items[0] + " takes " + takes;
    // A word that starts like a number and is none ends the values.
    if (count + 1 < items.size() && is_number_start(items[count + 1][0]))
        return quoted(written[count + 1]) + " (value " + std::to_string(count + 1) + " of the " + items[0] +
               " of " + s.words[0] + ") is no number: " + no_value_why(written[count + 1], true) +
               ", so the values end before it: " + counted;
    return counted;
}

// Why the reader refused the element line at index at with its invalid-data message.
std::string element_data_reason(const std::vector<statement>& lines, std::size_t at, std::size_t capacity,
                                bool sph_form)
{
    const statement& s = lines[at];
    const std::vector<std::string>& w = s.words;
    const std::size_t n = w.size();
    if (n < 4)
        return "the line has " + std::to_string(n) + (n == 1 ? " word" : " words") +
               "; an element line needs at least 4: its name, two nodes and a value";
    const char letter = w[0][0];
    if (letter != 'K') {
        const std::string from_table = node_table_reason(lines, at, capacity, sph_form);
        if (same_name(w[1], w[2]))
            return "both nodes are " + quoted(w[1]) +
                   " (names are compared without regard to case): an element "
                   "must join two different nodes";
        if (!from_table.empty())
            return from_table;
    }
    if ((letter == 'B' || letter == 'W') && n < 5)
        return std::string(letter == 'B' ? "a commutator bar" : "a current-controlled switch") +
               " line needs 5 words: its name, two nodes, " +
               (letter == 'B' ? "its position and its model" : "its control source and its model");
    if ((letter == 'G' || letter == 'S') && n < 6)
        return std::string(letter == 'G' ? "a controlled source" : "a voltage-controlled switch") +
               " line needs 6 words: its name, two nodes, two control nodes and " +
               (letter == 'G' ? "its gain" : "its model");
    if (letter == 'V' || letter == 'I')
        return source_reason(s);
    return std::string();
}

// Why the reader refused a statement line with its invalid-data message.
std::string statement_data_reason(const statement& s, bool sph_form)
{
    const std::vector<std::string>& w = s.words;
    const std::string keyword = upper(w[0]);
    if (keyword == ".MODEL")
        return "a .MODEL line needs its name and a model text after it, .MODEL NAME TYPE(...)";
    if (keyword == ".TRAN")
        return "a .TRAN line needs a step and a stop time, .TRAN STEP STOP";
    if (keyword != ".PRINT")
        return std::string();
    if (w.size() < 2 || upper(w[1]) != "TRAN")
        return (w.size() < 2 ? std::string("nothing") : quoted(w[1])) +
               " after .PRINT: only .PRINT TRAN is read, and .PRINT TRAN PROBE makes a probe";
    if (w.size() < 5)
        return "a probe line needs 5 words, .PRINT TRAN PROBE NAME(...) V(...) or I(...); this one has " +
               std::to_string(w.size());
    const auto name_of = [](const std::string& word) { return word.substr(0, word.find('(')); };
    if (w[3].find('(') == std::string::npos || name_of(w[3]).empty())
        return quoted(w[3]) + " (the probe's name) must have the form NAME(...)";
    if (w[4].find('(') == std::string::npos || (upper(name_of(w[4])) != "V" && upper(name_of(w[4])) != "I"))
        return quoted(w[4]) + " must be V(...) for a voltage probe or I(...) for a current probe";
    if (!sph_form && upper(name_of(w[4])) == "V") {
        const std::string argument = w[4].substr(w[4].find('(') + 1);
        return quoted(argument.substr(0, argument.find(')'))) +
               " is not a node number: a voltage probe of a .spi file names the number of its node, V(3)";
    }
    return std::string();
}

// The first statement, from the start, whose name key matches; nothing when none.
std::optional<std::size_t> find_statement(const std::vector<statement>& lines,
                                          bool (*matches)(const statement&, const std::string&),
                                          const std::string& name)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (matches(lines[i], name))
            return i;
    return std::nullopt;
}

bool is_model_of(const statement& s, const std::string& name)
{
    return s.words.size() >= 2 && same_name(s.words[0], ".MODEL") && same_name(s.words[1], name);
}

bool is_element_named(const statement& s, const std::string& name)
{
    return is_element_line(s) && s.words[0] == name;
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
            return nullptr;
    }
}

failure_reason model_reason(const vrn_circuit* circuit, const std::vector<statement>& lines,
                            const std::string& message)
{
    // "Model 'M' for 'E' is undefined or incorrect."
    const std::size_t first = message.find('\'');
    const std::size_t second = message.find('\'', first + 1);
    const std::size_t third = message.find('\'', second + 1);
    const std::size_t fourth = message.find('\'', third + 1);
    if (fourth == std::string::npos)
        return {};
    const std::string model = message.substr(first + 1, second - first - 1);
    const std::string element = message.substr(third + 1, fourth - third - 1);
    const std::int32_t kind = [&] {
        if (circuit != nullptr)
            for (const auto& e : circuit->elements)
                if (e != nullptr && e->name == element)
                    return e->kind;
        return 0;
    }();
    const char* type = model_type_word(kind);
    const char* label = model_kind_label(kind);
    const std::string kind_text = label != nullptr ? std::string(" (a ") + label + ")" : std::string();

    failure_reason reason;
    const std::optional<std::size_t> model_line = find_statement(lines, is_model_of, model);
    if (!model_line) {
        reason.text = "no .MODEL line defines " + model + ", the model " + element + kind_text + " names";
        if (const std::optional<std::size_t> at = find_statement(lines, is_element_named, element))
            reason.location = error_location{lines[*at].line, lines[*at].text};
        return reason;
    }
    const statement& s = lines[*model_line];
    reason.location = error_location{s.line, s.text};
    const char* from = token_at(s.text.c_str(), 2);
    const std::string text = upper(from != nullptr ? from : "");
    const std::size_t open = text.find('(');
    const std::string before = open == std::string::npos ? std::string() : text.substr(0, open);
    const std::vector<std::string> type_words = line_words_of(before);
    const std::string given = type_words.empty() ? std::string() : type_words[0];
    if (type != nullptr && !given.empty() && given != type) {
        reason.text = "the model type " + quoted(given) + " of " + model + " is not the one " + element +
                      kind_text + " takes: write " + type + "(...)";
        return reason;
    }
    if (kind == kind_bar)
        reason.text = "the model text of " + model + " is refused by the bar " + element +
                      ": R must be greater than 0, WIDB and WIDC at least 0, and (WIDB + WIDC) / 2 at most T";
    else
        reason.text = "the model text of " + model + " is refused by " + element + kind_text;
    return reason;
}

// Why the reader calls a device name invalid, undefined, redefined or unsupported.
std::string device_reason(const std::vector<statement>& lines, std::size_t at, const std::string& name,
                          const std::string& verdict, bool sph_form)
{
    const statement& s = lines[at];
    if (verdict == "invalid") {
        if (name.size() < 2)
            return "an element name needs its letter and at least one more character";
        return "a WINDING marker needs a name whose second character is not a digit, sign or point: " +
               quoted(name) + " reads as a number after its letter";
    }
    if (verdict == "unsupported") {
        const char letter = name.empty() ? '\0' : name[0];
        if (letter >= 'a' && letter <= 'z')
            return "an element letter counts only in upper case: write " +
                   std::string(1, static_cast<char>(letter - 'a' + 'A')) + name.substr(1);
        if (letter == 'X')
            return "subcircuit calls (X lines) are not expanded; the reader takes the element letters B C D "
                   "G I K "
                   "L R S V W";
        return quoted(std::string(1, letter)) +
               " is no element letter the reader takes: B C D G I K L R S V W";
    }
    if (verdict == "redefined") {
        for (std::size_t i = 0; i < at; ++i) {
            const statement& earlier = lines[i];
            if (is_element_line(s) && is_element_line(earlier) && earlier.words[0] == name)
                return "the element " + name + " is defined already, in line " + std::to_string(earlier.line);
            if (!is_element_line(s) && is_model_of(s, name) && is_model_of(earlier, name))
                return "the model " + name + " is defined already, in line " + std::to_string(earlier.line);
        }
        if (!is_element_line(s) && same_name(s.words[0], ".PRINT"))
            return "the probe " + name + " is defined already by an earlier .PRINT TRAN PROBE line";
        return std::string();
    }
    if (verdict == "undefined") {
        if (is_element_line(s) && sph_form && s.words[0][0] == 'S' && s.words.size() >= 4 &&
            s.words[3] == name)
            return "in an .sph file an S line whose name's second letter is not S names the element that "
                   "controls "
                   "it as its fourth word, and no element is named " +
                   quoted(name) + "; name the switch SS" + s.words[0].substr(1) +
                   " to control it by two nodes";
        if (!is_element_line(s) && sph_form && s.words.size() >= 5 && upper(s.words[4]).starts_with("V(")) {
            const std::string before =
                at > 0 && lines[at - 1].words.size() >= 1 ? lines[at - 1].words[0] : "";
            return "a voltage probe of an .sph file reads across the line just before it, which is " +
                   (before.empty() ? std::string("none") : quoted(before)) + ", not " + quoted(name) +
                   " (names are matched exactly)";
        }
        for (const statement& other : lines)
            if (is_element_line(other) && same_name(other.words[0], name))
                return "no element is named " + quoted(name) + " exactly: there is " +
                       quoted(other.words[0]) + ", and names are matched exactly here";
        return "no element line defines " + quoted(name);
    }
    return std::string();
}

std::string ground_reason(const std::vector<statement>& lines, bool sph_form)
{
    std::vector<std::string> current_sources;
    for (const statement& s : lines) {
        if (!is_element_line(s) || s.words.size() < 4 || s.words[0][0] == 'K')
            continue;
        if (joins_ground(s))
            return std::string();
        if (s.words[1] == "0" || s.words[2] == "0")
            current_sources.push_back(s.words[0]);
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
    std::vector<std::size_t> open;  // the line of each open .SUBCKT
    for (std::size_t i = 0; i < file_lines.size(); ++i) {
        const std::string& text = file_lines[i];
        if (text.empty() || text[0] == '+' || text[0] == '*')
            continue;
        const std::vector<std::string> words = line_words_of(text);
        if (words.empty())
            continue;
        if (same_name(words[0], ".SUBCKT")) {
            open.push_back(i + 1);
        } else if (same_name(words[0], ".ENDS")) {
            if (words.size() < 2) {
                open.clear();
            } else if (open.empty()) {
                return quoted(text) + " in line " + std::to_string(i + 1) +
                       " closes no open .SUBCKT block (a bare .ENDS closes every block)";
            } else {
                open.pop_back();
            }
        } else if (open.empty() && same_name(words[0], ".END")) {
            return std::string();
        }
    }
    if (open.empty())
        return std::string();
    return "the .SUBCKT block opened in line " + std::to_string(open.back()) +
           " is never closed: end it with .ENDS";
}

// Why a current-controlled switch of an .sph file finds no control source:
// the quoted line is the switch as written back, its fourth word the control
// source's name.
std::string control_source_reason(const std::vector<statement>& lines, const std::string& quoted_text)
{
    const std::vector<std::string> words = line_words_of(quoted_text);
    if (words.size() < 4)
        return std::string();
    const std::string& control = words[3];
    for (const statement& s : lines)
        if (is_element_line(s) && same_name(s.words[0], control))
            return words[0] + " senses the current of " + quoted(control) +
                   ", and no element is named so exactly: there is " + quoted(s.words[0]) +
                   ", and names are matched exactly here";
    return words[0] + " senses the current of " + quoted(control) + ", which no element line defines";
}

}  // namespace

namespace {

failure_reason reason_of(const vrn_circuit* circuit, const netlist_scan& scan,
                         const std::vector<std::string>& substituted, const std::string& message,
                         const std::optional<error_location>& location,
                         const std::vector<std::string>& file_lines)
{
    const std::vector<statement> lines = statements_of(scan, substituted);
    if (message == k_subcircuit)
        return {subcircuit_reason(file_lines), std::nullopt, {}};
    if (message.starts_with(k_control_source))
        return {
            control_source_reason(lines, message.substr(std::strlen(k_control_source))), std::nullopt, {}};
    if (message.starts_with("Model '"))
        return model_reason(circuit, lines, message);
    if (message == k_no_ground)
        return {ground_reason(lines, scan.sph_form), std::nullopt, {}};
    if (!location)
        return {};

    // The statement the message quotes.
    std::size_t at = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].line == location->line && scan.statements[i].text == location->text) {
            at = i;
            break;
        }
    if (at == lines.size())
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].line == location->line) {
                at = i;
                break;
            }
    if (at == lines.size() || lines[at].words.empty())
        return {};
    const statement& s = lines[at];
    if (scan.statements[at].too_long)
        return {"the line is longer than the 511 characters a line holds", std::nullopt, {}};

    if (message.starts_with(k_invalid_data)) {
        std::size_t capacity = 0;
        if (circuit != nullptr)
            capacity = circuit->elements.size();
        else
            for (const statement& line : lines)
                if (is_element_line(line) && line.words[0][0] != 'K' && !is_marker(line, scan.sph_form))
                    ++capacity;
        return {is_element_line(s) ? element_data_reason(lines, at, capacity, scan.sph_form)
                                   : statement_data_reason(s, scan.sph_form),
                std::nullopt,
                {}};
    }
    if (message.starts_with(k_device_name)) {
        const std::size_t start = std::strlen(k_device_name);
        const std::size_t end = message.find("' is ", start);
        if (end == std::string::npos)
            return {};
        const std::size_t verdict_end = message.find(' ', end + 5);
        return {device_reason(lines, at, message.substr(start, end - start),
                              message.substr(end + 5, verdict_end - end - 5), scan.sph_form),
                std::nullopt,
                {}};
    }
    if (message.starts_with("Invalid ") && message.find(" format in line: ") != std::string::npos &&
        upper(s.words[0]) == ".PARAM") {
        if (s.text.find('=') == std::string::npos)
            return {"a .PARAM line needs NAME=VALUE; this one has no '='", std::nullopt, {}};
        return {"the value of a .PARAM line must begin with a number; write .EXPRESSION for a formula",
                std::nullopt,
                {}};
    }
    return {};
}

}  // namespace

failure_reason find_failure_reason(const vrn_circuit* circuit, const netlist_scan& scan,
                                   const std::vector<std::string>& substituted, const std::string& message,
                                   const std::optional<error_location>& location,
                                   const std::vector<std::string>& file_lines)
{
    failure_reason reason = reason_of(circuit, scan, substituted, message, location, file_lines);
    const std::size_t open = reason.text.find('\'');
    const std::size_t close = open == std::string::npos ? open : reason.text.find('\'', open + 1);
    if (close != std::string::npos)
        reason.word = reason.text.substr(open + 1, close - open - 1);
    return reason;
}
