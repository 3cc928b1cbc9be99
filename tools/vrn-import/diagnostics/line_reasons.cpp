/*
 * Explains one refused line by repeating the reader's checks on its words until one fails, and
 * puts that check into a sentence. element_data_reason, statement_data_reason and device_reason
 * are the entry points, chosen by the kind of line and failure. The first and last take the whole
 * statement list and an index, because room for nodes and repeated names depend on earlier lines.
 * Nothing is kept between calls, the indexed statement must have at least one word, and an empty
 * result means that no check here explains the refusal.
 */
#include "diagnostics/line_reasons.h"

#include <algorithm>

#include "circuit/text.h"
#include "elements/source.h"

namespace failure_reasons {

namespace {

// How the reader numbers node names: a table of capacity entries, entry 0 the
// ground. Returns false for a name that finds no room.
class node_table {
public:
    // The ground takes an entry from the start, so a table of capacity 3 has room for two other
    // names.
    explicit node_table(std::size_t capacity) : capacity_(capacity) { names_.push_back("0"); }

    bool enter(const std::string& name)
    {
        // Must come before the test for "0": a table this small refuses even the ground.
        if (capacity_ < 2)
            return false;
        if (name == "0")
            return true;
        // Known names are looked up before the room is checked, so a full table still accepts a
        // node it already holds. Names that differ only in case share an entry.
        if (std::any_of(names_.begin(), names_.end(),
                        [&](const std::string& known) { return same_name(known, name); }))
            return true;
        if (names_.size() >= capacity_)
            return false;
        names_.push_back(name);
        return true;
    }

private:
    // One entry per element of the circuit, the ground's included.
    std::size_t capacity_;
    // Distinct names in order of first use, starting with the ground; its size is the number of
    // entries taken.
    std::vector<std::string> names_;
};

// Why the reader found no room for a node of the line at index at.
std::string node_table_reason(const std::vector<netlist_statement>& lines, std::size_t at,
                              std::size_t capacity, bool sph_form)
{
    // Answered before the replay, since a table this small refuses whichever node comes first and
    // the sentences about node counts below would not fit.
    if (capacity < 2)
        return "the circuit has a single element, and the reader numbers the nodes in a table of one entry "
               "per element, the ground's included: one element finds room for no node";
    // Enters the nodes of each element line again, up to and including line at, to reach the
    // table's state when the reader met that line.
    node_table table(capacity);
    bool ground_used = false;
    for (std::size_t i = 0; i <= at && i < lines.size(); ++i) {
        if (!is_element_line(lines[i]))
            continue;
        for (const std::string& node : node_words(lines[i], sph_form)) {
            // Noted before the name is entered, so a ground on the refused line itself counts when
            // it comes before the refused node.
            if (node == "0")
                ground_used = true;
            if (table.enter(node))
                continue;
            // If an earlier line already runs out of room, this replay does not account for a
            // refusal at line at, so no reason is given.
            if (i != at)
                return std::string();
            const std::string room = "the reader keeps one of the " + std::to_string(capacity) +
                                     " entries of its node table (one per element) for the ground, so node " +
                                     quoted(node) + " finds no room";
            std::string why;
            // The reserved entry is wasted when nothing uses node 0. For R1 a b, R2 b c and R3 c a
            // the capacity is 3: the ground, a and b fill it, and c is refused at R2. Naming one
            // of the three nodes 0 would make them fit.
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
    double value = 0;
    // An unscaled word goes to scan_decimal as written, a scaled one to read_value in upper case.
    // The caller must choose as the source does for that position, or a word that was refused may
    // pass here.
    if (scaled ? read_value(upper(word).c_str(), value) : scan_decimal(word.c_str(), value))
        return std::string();
    // One leading sign is dropped so that the prefix tests below also match -0x10 and +inf.
    const std::string body = upper(word.substr(word[0] == '+' || word[0] == '-' ? 1 : 0));
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Has to come before the digit test, because 0X also begins with a digit and would be reported
    // as out of range.
    if (body.starts_with("0X"))
        return "a hexadecimal form is no decimal number";
    if (body.starts_with("INF") || body.starts_with("NAN"))
        return "an infinity or NaN is no value";
    // Reached with success only for scaled words, since an unscaled one that scan_decimal accepts
    // has returned above. The number itself is then readable and the scale is what spoils it.
    if (scan_decimal(word.c_str(), value))
        return "its scale takes it beyond the range of a double";
    // The word starts with digits, yet scan_decimal refused it, as for 1e999. The second half
    // covers forms such as .5e999.
    if ((!body.empty() && digit(body[0])) || (body.size() > 1 && body[0] == '.' && digit(body[1])))
        return "it lies beyond the range of a double";
    return "it holds no digits";
}

// Why a source text is refused.
std::string source_reason(const netlist_statement& statement)
{
    // Word 3, counting from 0, follows the name and the two nodes, so the source text starts
    // there.
    const char* from = token_at(statement.text.c_str(), 3);
    std::string text = from != nullptr ? from : "";
    const std::vector<std::string> words = line_words_of(text);
    // The waveform list as the source reads it: cut at the first ")", the first
    // "(" a blank; items upper-cased as the source's copy, written as in the file.
    std::string list = text.substr(0, text.find(')'));
    const std::size_t open = list.find('(');
    if (open != std::string::npos)
        list[open] = ' ';
    // Both lists are split from the same text and differ only in case, so one index names the same
    // word in each. items is used for matching, written for quoting the file's spelling.
    std::vector<std::string> written = line_words_of(list);
    std::vector<std::string> items = line_words_of(upper(list));
    // A leading number is the source's plain value and is read without a scale word, hence the
    // false.
    if (!words.empty() && is_number_start(words[0][0])) {
        const std::string why = no_value_why(words[0], false);
        if (!why.empty())
            return quoted(words[0]) + " (the value of " + statement.words[0] + ") is no number: " + why +
                   "; the source takes " + waveform_list();
    }
    // Drops that plain value so that the waveform keyword is items[0]: 5 SIN(0 1 50) leaves SIN 0
    // 1 50. Both lists must lose the entry, or the quoted words would shift by one.
    if (!items.empty() && is_number_start(items[0][0])) {
        items.erase(items.begin());
        written.erase(written.begin());
    }
    // An empty list arises from a text such as (), where the cut and the blank leave no word.
    if (items.empty())
        return "the source text " + quoted(text) + " is none the source reads: it takes " + waveform_list();
    const waveform_names* named = waveform_of_keyword(items[0].c_str());
    // The size test guards items[1]. A DC value that reads well falls through to the general
    // sentence below.
    if (named != nullptr && named->code == waveform_dc && items.size() >= 2 && is_number_start(items[1][0])) {
        const std::string why = no_value_why(written[1], true);
        if (!why.empty())
            return quoted(written[1]) + " (the DC value of " + statement.words[0] + ") is no number: " + why;
    }
    if (named == nullptr || named->code == waveform_dc)
        return quoted(items[0]) + " (the source text of " + statement.words[0] +
               ") is no waveform the source reads: it takes " + waveform_list();
    std::size_t count = 0;
    double value = 0;
    // items[0] is the keyword, so value n is items[n]. PULSE(0 5 0 1 1) counts 5 values, and the
    // sentence sets that against the 7 it takes. Counting stops at the first word read_value
    // refuses.
    while (count + 1 < items.size() && read_value(items[count + 1].c_str(), value))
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
    const std::string counted = "the " + items[0] + " of " + statement.words[0] + " has " +
                                std::to_string(count) + (count == 1 ? " value" : " values") + "; " +
                                items[0] + " takes " + takes;
    // A word that starts like a number and is none ends the values.
    if (count + 1 < items.size() && is_number_start(items[count + 1][0]))
        return quoted(written[count + 1]) + " (value " + std::to_string(count + 1) + " of the " + items[0] +
               " of " + statement.words[0] + ") is no number: " + no_value_why(written[count + 1], true) +
               ", so the values end before it: " + counted;
    return counted;
}

}  // namespace

// Why the reader refused the element line at index at with its invalid-data message.
std::string element_data_reason(const std::vector<netlist_statement>& lines, std::size_t at,
                                std::size_t capacity, bool sph_form)
{
    const netlist_statement& statement = lines[at];
    const std::vector<std::string>& words = statement.words;
    const std::size_t count = words.size();
    // Comes first because the node tests below read words[1] and words[2].
    if (count < 4)
        return "the line has " + std::to_string(count) + (count == 1 ? " word" : " words") +
               "; an element line needs at least 4: its name, two nodes and a value";
    const char letter = words[0][0];
    // K lines skip the node tests, so two equal words there are not reported as a shorted element.
    if (letter != 'K') {
        const std::string from_table = node_table_reason(lines, at, capacity, sph_form);
        // Equal nodes are reported ahead of a full node table when both apply.
        if (same_name(words[1], words[2]))
            return "both nodes are " + quoted(words[1]) +
                   " (names are compared without regard to case): an element "
                   "must join two different nodes";
        if (!from_table.empty())
            return from_table;
    }
    // These two counts are checked after the nodes, so a short line with a node fault gets the
    // node sentence first.
    if ((letter == 'B' || letter == 'W') && count < 5)
        return std::string(letter == 'B' ? "a commutator bar" : "a current-controlled switch") +
               " line needs 5 words: its name, two nodes, " +
               (letter == 'B' ? "its position and its model" : "its control source and its model");
    if ((letter == 'G' || letter == 'S') && count < 6)
        return std::string(letter == 'G' ? "a controlled source" : "a voltage-controlled switch") +
               " line needs 6 words: its name, two nodes, two control nodes and " +
               (letter == 'G' ? "its gain" : "its model");
    if (letter == 'V' || letter == 'I')
        return source_reason(statement);
    return std::string();
}

// Why the reader refused a statement line with its invalid-data message.
std::string statement_data_reason(const netlist_statement& statement, bool sph_form)
{
    const std::vector<std::string>& words = statement.words;
    const std::string keyword = upper(words[0]);
    if (keyword == ".MODEL")
        return "a .MODEL line needs its name and a model text after it, .MODEL NAME TYPE(...)";
    if (keyword == ".TRAN")
        return "a .TRAN line needs a step and a stop time, .TRAN STEP STOP";
    if (keyword != ".PRINT")
        return std::string();
    // The size test guards words[1], both in the condition and in the choice of what to quote.
    if (words.size() < 2 || upper(words[1]) != "TRAN")
        return (words.size() < 2 ? std::string("nothing") : quoted(words[1])) +
               " after .PRINT: only .PRINT TRAN is read, and .PRINT TRAN PROBE makes a probe";
    // The five words have indexes 0 to 4, so words[3] and words[4] can be read from here on.
    if (words.size() < 5)
        return "a probe line needs 5 words, .PRINT TRAN PROBE NAME(...) V(...) or I(...); this one has " +
               std::to_string(words.size());
    // Without a bracket find gives npos and the whole word comes back, which is why the tests
    // below look for the bracket separately.
    const auto name_of = [](const std::string& word) { return word.substr(0, word.find('(')); };
    if (words[3].find('(') == std::string::npos || name_of(words[3]).empty())
        return quoted(words[3]) + " (the probe's name) must have the form NAME(...)";
    if (words[4].find('(') == std::string::npos ||
        (upper(name_of(words[4])) != "V" && upper(name_of(words[4])) != "I"))
        return quoted(words[4]) + " must be V(...) for a voltage probe or I(...) for a current probe";
    if (!sph_form && upper(name_of(words[4])) == "V") {
        // For V(N1) the argument starts as N1) and is cut at the closing bracket to N1; without
        // that bracket the rest of the word is quoted.
        const std::string argument = words[4].substr(words[4].find('(') + 1);
        return quoted(argument.substr(0, argument.find(')'))) +
               " is not a node number: a voltage probe of a .spi file names the number of its node, V(3)";
    }
    return std::string();
}

// Why the reader calls a device name invalid, undefined, redefined or unsupported.
std::string device_reason(const std::vector<netlist_statement>& lines, std::size_t at,
                          const std::string& name, failure_code verdict, bool sph_form)
{
    const netlist_statement& statement = lines[at];
    if (verdict == failure_code::device_name_invalid) {
        if (name.size() < 2)
            return "an element name needs its letter and at least one more character";
        return "a WINDING marker needs a name whose second character is not a digit, sign or point: " +
               quoted(name) + " reads as a number after its letter";
    }
    if (verdict == failure_code::device_name_unsupported) {
        // The null character stands for an empty name, so that name[0] is not taken as a letter
        // and no branch for a real letter matches.
        const char letter = name.empty() ? '\0' : name[0];
        // The offset within the alphabet is carried over to upper case, so r1 gives the advice R1.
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
    if (verdict == failure_code::device_name_redefined) {
        // Stops before at, since the statement would otherwise match itself. Elements are compared
        // with elements and models with models, so an element and a model may share a name.
        for (std::size_t i = 0; i < at; ++i) {
            const netlist_statement& earlier = lines[i];
            if (is_element_line(statement) && is_element_line(earlier) && earlier.words[0] == name)
                return "the element " + name + " is defined already, in line " + std::to_string(earlier.line);
            if (!is_element_line(statement) && is_model_of(statement, name) && is_model_of(earlier, name))
                return "the model " + name + " is defined already, in line " + std::to_string(earlier.line);
        }
        if (!is_element_line(statement) && same_name(statement.words[0], ".PRINT"))
            return "the probe " + name + " is defined already by an earlier .PRINT TRAN PROBE line";
        return std::string();
    }
    if (verdict == failure_code::device_name_undefined) {
        // The name must be the fourth word, so that a name from elsewhere on the line is not
        // explained as a control element. For S1 a b R9 M1 the advice is SS1, built from SS and
        // what follows the first letter.
        if (is_element_line(statement) && sph_form && statement.words[0][0] == 'S' &&
            statement.words.size() >= 4 && statement.words[3] == name)
            return "in an .sph file an S line whose name's second letter is not S names the element that "
                   "controls "
                   "it as its fourth word, and no element is named " +
                   quoted(name) + "; name the switch SS" + statement.words[0].substr(1) +
                   " to control it by two nodes";
        if (!is_element_line(statement) && sph_form && statement.words.size() >= 5 &&
            upper(statement.words[4]).starts_with("V(")) {
            // The test on at keeps lines[at - 1] in range when the probe is the first statement;
            // before is then empty and the sentence says none.
            const std::string before =
                at > 0 && lines[at - 1].words.size() >= 1 ? lines[at - 1].words[0] : "";
            return "a voltage probe of an .sph file reads across the line just before it, which is " +
                   (before.empty() ? std::string("none") : quoted(before)) + ", not " + quoted(name) +
                   " (names are matched exactly)";
        }
        // An exact match would have been accepted, so a hit here normally differs in case, such as
        // R1 for r1.
        for (const netlist_statement& other : lines)
            if (is_element_line(other) && same_name(other.words[0], name))
                return "no element is named " + quoted(name) + " exactly: there is " +
                       quoted(other.words[0]) + ", and names are matched exactly here";
        return "no element line defines " + quoted(name);
    }
    return std::string();
}

}  // namespace failure_reasons
