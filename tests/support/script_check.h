// Reads an editor script the way its interpreter does: logical lines joined
// at their "_" continuations, string literals in double quotes with a doubled
// quote standing for one, and the code outside the literals.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

struct script_line {
    std::vector<std::string> literals;  // each literal's text, doubled quotes undone
    std::string code;                   // the line outside its literals
};

struct script_reading {
    bool printable = true;  // only printable ASCII and line feeds
    bool balanced = true;   // every literal closes on the logical line it opens
    std::vector<script_line> lines;

    // The values set for property (as "NAME:<property>"), in script order.
    std::vector<std::string> property_values(const std::string& property) const
    {
        std::vector<std::string> values;
        for (const script_line& line : lines) {
            const auto& l = line.literals;
            for (std::size_t i = 0; i + 2 < l.size(); ++i)
                if (l[i] == "NAME:" + property)
                    for (std::size_t j = i + 1; j + 1 < l.size(); ++j)
                        if (l[j] == "Value:=") {
                            values.push_back(l[j + 1]);
                            break;
                        }
        }
        return values;
    }
};

inline script_reading read_script(const std::string& text)
{
    script_reading reading;
    script_line line;
    std::string literal;
    bool in_literal = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto b = static_cast<unsigned char>(c);
        if (c != '\n' && (b < 0x20 || b > 0x7E))
            reading.printable = false;
        if (in_literal) {
            if (c == '\n') {
                reading.balanced = false;
                in_literal = false;
                line.literals.push_back(literal);
            } else if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                literal += '"';
                ++i;
                continue;
            } else if (c == '"') {
                in_literal = false;
                line.literals.push_back(literal);
                continue;
            } else {
                literal += c;
                continue;
            }
        }
        if (c == '"') {
            in_literal = true;
            literal.clear();
            continue;
        }
        if (c == '_' && text.compare(i, 4, "_\n  ") == 0) {
            i += 3;
            continue;
        }
        // A comment runs to the end of its line.
        if (c == '\'') {
            while (i + 1 < text.size() && text[i + 1] != '\n')
                ++i;
            continue;
        }
        if (c == '\n') {
            reading.lines.push_back(line);
            line = script_line();
            continue;
        }
        line.code += c;
    }
    if (in_literal) {
        reading.balanced = false;
        line.literals.push_back(literal);
    }
    if (!line.code.empty() || !line.literals.empty())
        reading.lines.push_back(line);
    return reading;
}

// The partial scripts in folder: every "VeltrCkt.vbs.<...>.part" a writing
// makes for itself and must not leave behind.
inline std::vector<std::string> partial_scripts(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        const std::string head = "VeltrCkt.vbs.";
        const std::string tail = ".part";
        if (name.size() >= head.size() + tail.size() && name.compare(0, head.size(), head) == 0 &&
            name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
            names.push_back(name);
    }
    return names;
}
