#include "diagnostics/reason_statements.h"

#include "circuit/text.h"

namespace failure_reasons {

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

std::vector<netlist_statement> statements_of(const netlist_scan& scan,
                                             const std::vector<std::string>& substituted)
{
    std::vector<netlist_statement> out;
    const bool use_substituted = substituted.size() == scan.statements.size();
    for (std::size_t i = 0; i < scan.statements.size(); ++i) {
        const std::string text = use_substituted ? substituted[i] : std::string(scan.statements[i].text);
        out.push_back({scan.statements[i].line, text, line_words_of(text)});
    }
    return out;
}

bool is_element_line(const netlist_statement& statement)
{
    return !statement.words.empty() && statement.words[0][0] != '.';
}

// The sph DC marker line builds no element and takes no slot.
bool is_marker(const netlist_statement& statement, bool sph_form)
{
    return sph_form && statement.words.size() >= 4 && statement.words[0][0] == 'I' &&
           statement.words[3] == "DC";
}

bool is_model_of(const netlist_statement& statement, const std::string& name)
{
    return statement.words.size() >= 2 && same_name(statement.words[0], ".MODEL") &&
           same_name(statement.words[1], name);
}

// The node words of an element line that the reader looks up, in its order.
std::vector<std::string> node_words(const netlist_statement& statement, bool sph_form)
{
    const std::vector<std::string>& words = statement.words;
    if (words.size() < 4 || words[0][0] == 'K')
        return {};
    std::vector<std::string> nodes{words[1], words[2]};
    const char letter = words[0][0];
    const bool controls = letter == 'G' ||
                          (letter == 'S' && !(sph_form && words[0].size() > 1 && words[0][1] != 'S')) ||
                          (letter == 'W' && sph_form && words[0].size() > 1 && words[0][1] == 'W');
    if (controls && words.size() >= 6) {
        nodes.push_back(words[3]);
        nodes.push_back(words[4]);
    }
    return nodes;
}

// A node named like a ground (GND, GROUND in any case) that is not the ground,
// as a note to append to a reason; empty when no element line names one.
std::string ground_alias_note(const std::vector<netlist_statement>& lines, bool sph_form)
{
    for (const netlist_statement& statement : lines) {
        if (!is_element_line(statement))
            continue;
        for (const std::string& node : node_words(statement, sph_form))
            if (same_name(node, "GND") || same_name(node, "GROUND"))
                return " (" + quoted(node) + " is a node like any other: only 0 is the ground)";
    }
    return std::string();
}

}  // namespace failure_reasons
