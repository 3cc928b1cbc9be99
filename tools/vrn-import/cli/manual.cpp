/*
 * Builds a roff manual page and a bash completion script as plain strings. Each function walks the
 * option table once, in row order, so a new row reaches both texts without a change here. For the
 * page, table texts pass through roff(), help texts first through joined(), while the fixed pieces
 * are already written with roff escapes. For the script, rows are sorted by the kind of value they
 * take, and each kind becomes a branch of one case statement.
 */
#include "cli/manual.h"

#include "cli/options.h"

namespace {

// Text for roff: backslashes and hyphens escaped, and a line that would start
// with a control character protected.
std::string roff(const std::string& text)
{
    std::string out;
    // True at the start, since the text may open an output line: ".spi" becomes "\&.spi", where \&
    // prints nothing. In the middle of a line the extra \& does no harm.
    bool line_start = true;
    for (const char c : text) {
        if (line_start && (c == '.' || c == '\''))
            out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        line_start = c == '\n';
    }
    return out;
}

// A help text of several lines as one paragraph.
std::string joined(const char* text)
{
    // With the breaks gone, only the first character of the result can open a roff line.
    std::string out = text;
    for (char& c : out)
        if (c == '\n')
            c = ' ';
    return out;
}

bool takes_file(const option_row& row)
{
    // The null test must come first, as a std::string cannot be made from a null pointer.
    return row.argument != nullptr && std::string(row.argument) == "FILE";
}

}  // namespace

std::string manual_page(const std::string& version)
{
    std::string out = ".TH VRN-IMPORT 1 \"\" \"vrn-import " + roff(version) + "\" \"User Commands\"\n";
    out += ".SH NAME\nvrn\\-import \\- " + roff(k_tool_summary) + "\n";
    out += ".SH SYNOPSIS\n.B vrn\\-import\n[\\fIOPTIONS\\fR] \\fICIRCUIT_FILE\\fR\n";
    out += ".SH DESCRIPTION\n" + roff(joined(k_tool_description)) + "\n";
    out +=
        ".PP\nOptions and the file may come in any order; \\fB\\-\\-\\fR ends the options. A value is taken "
        "from the next argument or after \\fB=\\fR.\n";
    out += ".SH OPTIONS\n";
    for (const option_row& row : option_table()) {
        // .TP takes the next input line as the tag and what follows as its indented text, so all
        // names and the placeholder stay on one line.
        out += ".TP\n";
        if (row.short_name != nullptr)
            out += "\\fB" + roff(row.short_name) + "\\fR, ";
        out += "\\fB" + roff(row.name) + "\\fR";
        if (row.argument != nullptr)
            out += " \\fI" + roff(row.argument) + "\\fR";
        out += "\n" + roff(joined(row.help)) + "\n";
    }
    out += ".SH EXIT STATUS\n" + roff(joined(k_tool_exit_status)) + "\n";
    out +=
        ".SH ENVIRONMENT\n.TP\n.B NO_COLOR\nWhen set to a non\\-empty value, standard error is not coloured "
        "under \\fB\\-\\-color=auto\\fR.\n";
    out +=
        ".SH EXAMPLES\n.nf\nvrn\\-import \\-w PhaseA \\-w PhaseB \\-w PhaseC three_phase_motor.sph\n"
        "vrn\\-import \\-\\-json \\-\\-strict rectifier.spi\n.fi\n";
    return out;
}

std::string bash_completion()
{
    std::string options;
    std::string file_options;
    std::string free_options;
    std::string choice_cases;
    for (const option_row& row : option_table()) {
        // A bash case pattern, such as "-w|--winding", so that both forms share one branch.
        std::string names = row.name;
        if (row.short_name != nullptr)
            names = std::string(row.short_name) + "|" + names;
        options += (options.empty() ? "" : " ") + std::string(row.name);
        if (row.short_name != nullptr)
            options += std::string(" ") + row.short_name;
        // A flag is offered as a word but gets no branch, since no value follows it.
        if (row.argument == nullptr)
            continue;
        if (row.choices != nullptr)
            choice_cases += std::string("        ") + names + ")\n            COMPREPLY=($(compgen -W \"" +
                            row.choices + "\" -- \"$cur\"))\n            return\n            ;;\n";
        else if (takes_file(row))
            file_options += (file_options.empty() ? "" : "|") + names;
        else
            free_options += (free_options.empty() ? "" : "|") + names;
    }

    std::string out =
        "# bash completion for vrn-import, made from its option table.\n"
        "_vrn_import()\n"
        "{\n"
        "    local cur=${COMP_WORDS[COMP_CWORD]}\n"
        "    local prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
        "    # --option=value: complete the value.\n"
        "    if [[ $cur == --*=* ]]; then\n"
        "        prev=${cur%%=*}\n"
        "        cur=${cur#*=}\n"
        "    fi\n"
        "    case $prev in\n";
    out += choice_cases;
    // Left out when there are no names: a branch with an empty pattern would be a bash syntax
    // error.
    if (!file_options.empty())
        out += "        " + file_options +
               ")\n            COMPREPLY=($(compgen -f -- \"$cur\"))\n            return\n            ;;\n";
    // Offers nothing and returns, so that a SPEC or a number is not completed with circuit files.
    if (!free_options.empty())
        out +=
            "        " + free_options + ")\n            COMPREPLY=()\n            return\n            ;;\n";
    out +=
        "    esac\n"
        "    if [[ $cur == -* ]]; then\n"
        "        COMPREPLY=($(compgen -W \"" +
        options +
        "\" -- \"$cur\"))\n"
        "        return\n"
        "    fi\n"
        "    # The circuit file: netlists and schematic files, and folders on the way.\n"
        "    COMPREPLY=($(compgen -d -- \"$cur\") $(compgen -f -X '!*.@(spi|sph|ckt)' -- \"$cur\"))\n"
        "}\n"
        "complete -o filenames -F _vrn_import vrn-import\n";
    return out;
}
