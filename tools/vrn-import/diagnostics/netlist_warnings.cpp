#include "diagnostics/netlist_warnings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "circuit/circuit.h"
#include "circuit/text.h"
#include "diagnostics/source_reasons.h"
#include "elements/source.h"

namespace {

std::string upper(std::string text)
{
    upper_case(text.data());
    return text;
}

std::string number_text(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A whole number written out in its digits, as the author would type it
// (%g writes 1e+06 for a million).
std::string whole_number_text(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

// Whether value is a whole number that a 64-bit integer holds; a larger
// value is never converted, which would be undefined.
bool is_whole_number(double value)
{
    return std::abs(value) < 9e18 && value == std::floor(value);
}

// A word as a value: the finite decimal number read at its start (scan_decimal)
// and the rest of the word, which parse_value takes as the scale word.
struct value_word {
    bool number = false;
    double scanned = 0;
    std::string suffix;
};

value_word read_value_word(const std::string& word)
{
    value_word as_value;
    // A few digits, alone or followed by a letter that cannot go on a number
    // (an exponent's e, the x or b of a prefix), the commonest values, read without
    // strtod: the integer the digits spell is exact in a double, as strtod
    // gives it, and strtod would stop at the letter.
    constexpr std::size_t exact_digits = 15;
    std::size_t digits = 0;
    while (digits < word.size() && digits <= exact_digits && word[digits] >= '0' && word[digits] <= '9')
        ++digits;
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (digits > 0 && digits <= exact_digits &&
        (digits == word.size() || (letter(word[digits]) && std::strchr("eExXbB", word[digits]) == nullptr))) {
        std::int64_t number = 0;
        for (std::size_t i = 0; i < digits; ++i)
            number = number * 10 + (word[i] - '0');
        as_value.number = true;
        as_value.scanned = static_cast<double>(number);
        as_value.suffix = word.substr(digits);
        return as_value;
    }
    const char* after = nullptr;
    as_value.number = scan_decimal(word.c_str(), as_value.scanned, &after);
    if (as_value.number)
        as_value.suffix = after;
    return as_value;
}

// True when a source reads word as a value: a word that only starts like a
// number ends the values of a waveform and is no DC value (the failure's
// reason tells why), so no warning says how it reads.
bool is_source_value(const std::string& word)
{
    double ignored_value = 0;
    return read_value(upper(word).c_str(), ignored_value);
}

// A word that parse_value would take as a scale: letters only, the first one
// a scale letter.
bool is_scale_word(const std::string& word)
{
    if (word.empty() || std::strchr("FPNUMKGT", upper(word.substr(0, 1))[0]) == nullptr)
        return false;
    return std::all_of(word.begin(), word.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// A plain number without a scale word.
bool is_bare_number(const std::string& word)
{
    const value_word as_value = read_value_word(word);
    return as_value.number && as_value.suffix.empty();
}

// How many characters of a value's suffix parse_value takes as its scale: 3
// for MEG and MIL, 1 for another scale letter, 0 when the suffix starts with
// none (then it is a unit word at most) or is one of the words read without a
// scale (farad, rad).
std::size_t scale_length(const std::string& suffix, bool upper_cased)
{
    if (!upper_cased && (suffix == "farad" || suffix == "rad"))
        return 0;
    const std::string scale = upper(suffix);
    if (scale.starts_with("MEG") || scale.starts_with("MIL"))
        return 3;
    return !scale.empty() && std::strchr("FPNUMKGT", scale[0]) != nullptr ? 1 : 0;
}

// The unit words a value may carry after its number or its scale (upper case),
// which parse_value passes over.
bool is_unit_word(const std::string& unit)
{
    static const char* const units[] = {"",   "V",   "VOLT", "VOLTS", "A",     "AMP",   "AMPS",
                                        "H",  "F",   "OHM",  "OHMS",  "S",     "SEC",   "SECS",
                                        "HZ", "DEG", "RAD",  "W",     "HENRY", "FARAD", "SIEMENS"};
    return std::find(std::begin(units), std::end(units), unit) != std::end(units);
}

// What a value is, for the text of a warning: a text, or a function that
// makes it, so that a value without a warning formats nothing.
template <class What>
std::string what_text(const What& what)
{
    if constexpr (std::is_invocable_v<const What&>)
        return what();
    else
        return std::string(what);
}

// Where a value stands, which decides whether an "M" more likely meant mega.
enum class value_use { plain, resistance, frequency };

// A value that gets no warning however it is read, told from the word alone:
// a few digits, or digits and one scale letter that is neither the femto F
// nor, where mega is more likely meant, the milli M. By far most values of a
// large circuit are such.
bool plainly_read(std::string_view word, value_use use)
{
    constexpr std::size_t exact_digits = 15;  // as read_value_word takes them
    // A sign changes neither whether the word is a number nor its scale.
    if (!word.empty() && (word[0] == '-' || word[0] == '+'))
        word.remove_prefix(1);
    std::size_t digits = 0;
    while (digits < word.size() && word[digits] >= '0' && word[digits] <= '9')
        ++digits;
    if (digits == 0 || digits > exact_digits)
        return false;
    if (digits == word.size())
        return true;
    if (digits + 1 != word.size())
        return false;
    const char scale = word[digits];
    if (scale == 'F' || (scale == 'M' && use != value_use::plain))
        return false;
    return std::strchr("fpnumkgtPNUMKGT", scale) != nullptr && scale != '\0';
}

class warning_list {
public:
    warning_list(std::vector<netlist_warning>& out, std::int32_t line) : out_(out), line_(line) {}

    void add(const char* code, const std::string& text, std::string_view word = {})
    {
        out_.push_back({line_, code, text, 0, std::string(word)});
    }

    // A value word as parse_value reads it. upper_cased: the reader upper-cases
    // the text first (model texts, waveform values), so even "farad" scales.
    template <class What>
    void value(std::string_view word_view, const What& what_of, value_use use, bool upper_cased = false)
    {
        if (plainly_read(word_view, use))
            return;
        const std::string word(word_view);
        const value_word as_value = read_value_word(word);
        if (!as_value.number) {
            add("non-numeric-value",
                "'" + word + "' (" + what_text(what_of) + ") is not a number and reads as 0", word);
            return;
        }
        if (as_value.scanned == 0 || as_value.suffix.empty())
            return;
        const std::string scale = upper(as_value.suffix);
        // What the value is and what the reader makes of it go into a warning
        // only; a value without one formats neither.
        const bool femto = as_value.suffix == "F" ||
                           (scale.starts_with("FARAD") && (upper_cased || as_value.suffix != "farad"));
        const bool milli = !femto && as_value.suffix[0] == 'M' && use != value_use::plain &&
                           !scale.starts_with("MEG") && !scale.starts_with("MIL");
        const std::size_t scale_size = scale_length(as_value.suffix, upper_cased);
        const std::string ignored = as_value.suffix.substr(scale_size);
        if (!femto && !milli && is_unit_word(upper(ignored)))
            return;
        const std::string what = what_text(what_of);
        const double read = parse_value(upper_cased ? upper(word).c_str() : word.c_str());
        if (femto) {
            add("femto-farad",
                "'" + word + "' (" + what + ") reads as " + number_text(read) +
                    ": F is the femto scale (1e-15)" +
                    (upper_cased ? "; this text is read in upper case, so farad is femto too"
                                 : "; write the number alone, or the lower-case word farad"),
                word);
            return;
        }
        if (milli) {
            add("milli-not-mega",
                "'" + word + "' (" + what + ") reads as " + number_text(read) +
                    ": M is milli (1e-3); write " + number_text(as_value.scanned) + "MEG for mega",
                word);
            return;
        }
        const std::string scale_word = as_value.suffix.substr(0, scale_size);
        std::string why;
        if (scale_size == 0)
            why = "'" + ignored + "' is neither a scale nor a unit word, so it is ignored";
        else if (std::all_of(ignored.begin(), ignored.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                 is_whole_number(as_value.scanned))
            why = "the scale is " + scale_word +
                  " and the digits after it are ignored, a scale is no decimal point; "
                  "write " +
                  whole_number_text(as_value.scanned) + "." + ignored + scale_word;
        else
            why = "the scale is " + scale_word + ", and the '" + ignored +
                  "' after it is no unit word, so it is ignored";
        add("unknown-suffix", "'" + word + "' (" + what + ") reads as " + number_text(read) + ": " + why,
            word);
    }

    // A bare number followed by a scale word on its own: the scale is not read.
    template <class What>
    bool separate(std::string_view word_view, std::string_view next_view, const What& what)
    {
        const std::string word(word_view);
        const std::string next(next_view);
        if (!is_bare_number(word) || !is_scale_word(next))
            return false;
        add("separate-suffix",
            "'" + word + " " + next + "' (" + what_text(what) +
                "): the scale word stands apart and is not read, so the value is " + word + "; write " +
                word + next,
            next);
        return true;
    }

private:
    std::vector<netlist_warning>& out_;
    std::int32_t line_;
};

const char* const k_element_letters = "BCDGIKLRSVW";

// The names of the inductor lines among the statements, views of their texts.
std::unordered_set<std::string_view> inductor_names(const split_statements& statements)
{
    std::unordered_set<std::string_view> names;
    for (std::size_t i = 0; i < statements.words.size(); ++i) {
        const word_span words = statements.words[i];
        if (words.size() >= 4 && words[0][0] == 'L')
            names.insert(words[0]);
    }
    return names;
}

bool is_element_letter(char c)
{
    return c != '\0' && std::strchr(k_element_letters, c) != nullptr;
}

// The waveform list of a source text as the source reads it: "(" turned into a
// blank and the text cut at the first ")".
std::vector<std::string> waveform_words(const std::string& text)
{
    std::string copy = text.substr(0, text.find(')'));
    const std::size_t open = copy.find('(');
    if (open != std::string::npos)
        copy[open] = ' ';
    return line_words_of(copy);
}

// The value of a source text that is "DC" and a number of digits, signs,
// points and exponent letters alone, the commonest source text; nothing when
// the text is another. Such a text names no waveform and holds no type
// keyword, so that only its value can get a warning.
std::optional<std::string_view> plain_dc_value(std::string_view text)
{
    const auto next_word = [&](std::size_t& at) {
        while (at < text.size() && is_space_char(text[at]))
            ++at;
        const std::size_t start = at;
        while (at < text.size() && !is_space_char(text[at]))
            ++at;
        return text.substr(start, at - start);
    };
    std::size_t at = 0;
    if (next_word(at) != "DC")
        return std::nullopt;
    const std::string_view value = next_word(at);
    if (value.empty() || value.find_first_not_of("0123456789+-.eE") != std::string_view::npos ||
        !next_word(at).empty())
        return std::nullopt;
    return value;
}

void check_source_text(warning_list& warnings, const std::string& name, const std::string& text)
{
    if (const std::optional<std::string_view> value = plain_dc_value(text)) {
        if (is_source_value(std::string(*value)))
            warnings.value(
                *value, [&] { return "the DC value of " + name; }, value_use::plain);
        return;
    }
    std::vector<std::string> words = line_words_of(text);
    if (words.empty())
        return;
    std::string rest = text;
    if (is_number_start(words[0][0])) {
        // A leading number is read without its scale word.
        const value_word as_value = read_value_word(words[0]);
        if (as_value.number && as_value.scanned != 0 && is_scale_word(as_value.suffix))
            warnings.add("source-value-suffix",
                         "'" + words[0] + "' (" + name +
                             ") is read without its scale word, so the value is " +
                             number_text(as_value.scanned) + "; write DC " + words[0],
                         words[0]);
        if (words.size() < 2)
            return;
        if (words.size() == 2)
            warnings.separate(words[0], words[1], [&] { return "the value of " + name; });
        rest = text.substr(text.find(words[1], text.find(words[0]) + words[0].size()));
        words.erase(words.begin());
    }
    const std::string keyword = upper(words[0].substr(0, words[0].find('(')));
    if (keyword == "DC" && upper(words[0]) == "DC" && words.size() >= 2 && is_source_value(words[1])) {
        warnings.value(
            words[1], [&] { return "the DC value of " + name; }, value_use::plain);
        if (words.size() >= 3)
            warnings.separate(words[1], words[2], [&] { return "the DC value of " + name; });
    }
    const std::vector<std::string> list = waveform_words(rest);
    const waveform_names* named = list.empty() ? nullptr : waveform_of_keyword(upper(list[0]).c_str());
    if (named != nullptr && named->code != waveform_dc) {
        const std::string list_keyword = upper(list[0]);
        std::size_t j = 1;
        for (; j < list.size() && is_source_value(list[j]); ++j) {
            const std::size_t position = j - 1;
            const bool frequency = (list_keyword == "SIN" && position == 2) ||
                                   (list_keyword == "SFFM" && (position == 2 || position == 4));
            warnings.value(
                list[j],
                [&] {
                    return "value " + std::to_string(position + 1) + " of the " + list_keyword + " of " +
                           name;
                },
                frequency ? value_use::frequency : value_use::plain, true);
        }
        if (j > 1 && j < list.size())
            warnings.separate(list[j - 1], list[j],
                              "value " + std::to_string(j - 1) + " of the " + list_keyword + " of " + name);
    }
    // The type keywords are searched for exactly as written.
    const std::string folded = upper(text);
    for (const char* key : {"TYPE=POS", "POSITION", "SPEED"}) {
        const std::size_t at = folded.find(key);
        if (at != std::string::npos && text.find(key) == std::string::npos) {
            warnings.add("lower-case-keyword",
                         "'" + text.substr(at, std::strlen(key)) + "' (" + name +
                             ") is not seen: the source type keywords count only in upper case; write " + key,
                         text.substr(at, std::strlen(key)));
            break;
        }
    }
}

// The value and IC= of an R, L or C line.
void check_passive(warning_list& warnings, word_span words)
{
    const std::string_view name = words[0];
    const char letter = name[0];
    warnings.value(
        words[3], [&] { return "the value of " + std::string(name); },
        letter == 'R' ? value_use::resistance : value_use::plain);
    if (words.size() < 5)
        return;
    if (warnings.separate(words[3], words[4], [&] { return "the value of " + std::string(name); }) ||
        letter == 'R')
        return;
    const std::string fifth(words[4]);
    const std::size_t ic = fifth.find("IC=");
    if (ic != std::string::npos) {
        if (fifth.size() == 3 && words.size() >= 6)
            warnings.add("blanks-around-equals",
                         "'IC= " + std::string(words[5]) + "' (" + std::string(name) +
                             "): the initial value must follow IC= without a blank; it reads as 0",
                         fifth);
        else if (fifth.size() > 3)
            warnings.value(
                fifth.substr(3), [&] { return "the initial value of " + std::string(name); },
                value_use::plain);
    } else if (upper(fifth) == "IC" && words.size() >= 6 && words[5][0] == '=') {
        warnings.add("blanks-around-equals",
                     "'IC " + std::string(words[5]) + "' (" + std::string(name) +
                         "): IC= must be written without blanks; the initial value is not set",
                     fifth);
    } else if (upper(fifth).starts_with("IC=")) {
        warnings.add("lower-case-keyword",
                     "'" + fifth + "' (" + std::string(name) + ") is not seen: write IC= in upper case",
                     fifth);
    }
}

void check_element(warning_list& warnings, word_span words, std::string_view text, bool sph_form,
                   const std::unordered_set<std::string_view>& inductors)
{
    const std::string_view name = words[0];
    const auto of_name = [&](const char* what) { return what + std::string(name); };
    const std::size_t count = words.size();
    switch (name[0]) {
        case 'R':
        case 'L':
        case 'C':
            if (count >= 4)
                check_passive(warnings, words);
            break;
        case 'D':
            if (count >= 5 && is_number_start(words[4][0]))
                warnings.value(
                    words[4], [&] { return of_name("the area of "); }, value_use::plain);
            break;
        case 'B':
            if (count >= 4)
                warnings.value(
                    words[3], [&] { return of_name("the position of "); }, value_use::plain);
            break;
        case 'K':
            if (count >= 4)
                warnings.value(
                    words[3], [&] { return of_name("the coupling factor of "); }, value_use::plain);
            for (std::size_t k = 1; k <= 2 && k < count; ++k)
                if (inductors.count(words[k]) == 0)
                    warnings.add("missing-inductor",
                                 "'" + std::string(words[k]) + "' (the " + (k == 1 ? "first" : "second") +
                                     " inductor of " + std::string(name) +
                                     ") is no inductor of the circuit, so the coupling couples nothing",
                                 words[k]);
            break;
        case 'G':
            if (count >= 6)
                warnings.value(
                    words[5], [&] { return of_name("the gain of "); }, value_use::plain);
            break;
        case 'V':
        case 'I':
            // An sph current-source line whose text is exactly DC builds nothing.
            if (count >= 4 && !(sph_form && name[0] == 'I' && words[3] == "DC"))
                // The text ends at a NUL byte (see split_statements).
                check_source_text(warnings, std::string(name), token_at(text.data(), 3));
            break;
        default:
            break;
    }
}

void check_model(warning_list& warnings, word_span words, std::string_view text)
{
    // The text ends at a NUL byte (see split_statements).
    const char* model = token_at(text.data(), 2);
    if (model == nullptr)
        return;
    const std::string model_text(model);
    const std::string model_name = words.size() >= 2 ? std::string(words[1]) : std::string();
    for (const std::string& word : line_words_of(model_text)) {
        const std::string bare = word.substr(0, word.find(')'));
        if (bare.find('=') != std::string::npos && (bare.front() == '=' || bare.back() == '=')) {
            warnings.add(
                "blanks-around-equals",
                "the model text of " + model_name +
                    " has blanks around '=': a parameter is set only by KEY=value written as one word",
                word);
            break;
        }
    }
    // The parameter list: after the first "(", up to the first ")".
    std::string list = model_text.substr(0, model_text.find(')'));
    const std::size_t open = list.find('(');
    if (open != std::string::npos)
        list.erase(0, open + 1);
    for (const std::string& word : line_words_of(list)) {
        const std::size_t equals = word.find('=');
        if (equals == std::string::npos || equals == 0 || equals + 1 == word.size())
            continue;
        const std::string key = upper(word.substr(0, equals));
        if (key == "TYPE")
            continue;
        const bool resistance = key == "R" || key == "RON" || key == "ROFF" || key == "RS";
        warnings.value(word.substr(equals + 1), key + " of model " + model_name,
                       resistance ? value_use::resistance : value_use::plain, true);
    }
}

void check_tran(warning_list& warnings, word_span words)
{
    static const char* const names[] = {"the .TRAN step", "the .TRAN stop time", "the .TRAN start time",
                                        "the .TRAN maximum step"};
    for (std::size_t k = 1; k < words.size() && k <= 4; ++k) {
        if (k >= 2 && warnings.separate(words[k - 1], words[k], names[k - 2]))
            continue;
        warnings.value(words[k], names[k - 1], value_use::plain);
    }
}

void check_options(warning_list& warnings, std::string_view text_view)
{
    const std::string text(text_view);
    const std::string folded = upper(text);
    for (const char* key : {"TEMP", "TNOM"}) {
        for (std::size_t at = folded.find(key); at != std::string::npos; at = folded.find(key, at + 4)) {
            std::size_t after_key = at + 4;
            while (after_key < text.size() && is_space_char(text[after_key]))
                ++after_key;
            if (after_key >= text.size() || text[after_key] != '=')
                continue;
            if (after_key != at + 4)
                warnings.add("blanks-around-equals",
                             "'" + text.substr(at, after_key + 1 - at) + "' in .OPTIONS is not read: write " +
                                 key + "= without a blank",
                             text.substr(at, 4));
            else if (text.compare(at, 4, key) != 0)
                warnings.add(
                    "lower-case-option",
                    "'" + text.substr(at, 5) + "' in .OPTIONS is not read: write " + key + "= in upper case",
                    text.substr(at, text.find_first_of(" \t", at) - at));
        }
    }
    // Every other word: only TEMP= and TNOM= are read. A word that is a blank
    // apart from an "=" belongs to the key before it.
    const std::vector<std::string> words = line_words_of(text);
    for (std::size_t k = 1; k < words.size(); ++k) {
        const std::string& word = words[k];
        if (word.front() == '=' || (k > 1 && words[k - 1].back() == '='))
            continue;
        const std::string key = upper(word.substr(0, word.find('=')));
        if (key == "TEMP" || key == "TNOM")
            continue;
        const bool assigned =
            word.find('=') != std::string::npos || (k + 1 < words.size() && words[k + 1].front() == '=');
        warnings.add("unknown-option",
                     "'" + word + "' in .OPTIONS is not read: only TEMP= and TNOM= are" +
                         (assigned ? std::string() : std::string(" (and a word without = sets nothing)")),
                     word);
    }
}

void check_inline_comment(warning_list& warnings, word_span words)
{
    for (std::size_t k = 0; k < words.size(); ++k) {
        const std::string_view word = words[k];
        if (word.find(';') != std::string_view::npos || (k > 0 && word[0] == '$')) {
            warnings.add("inline-comment",
                         "'" + std::string(word) +
                             "' looks like an inline comment, but a line has none: the words from it on "
                             "are read as part of the line",
                         word);
            return;
        }
    }
}

// The title of a .spi file that reads like an element line of the circuit:
// its nodes are nodes of the other element lines, or the ground.
void check_title(const netlist_scan& scan, std::vector<netlist_warning>& out)
{
    if (!scan.title)
        return;
    const std::vector<std::string> words = line_words_of(scan.title->text);
    if (words.size() < 4 || words[0].size() < 2 || !is_element_letter(words[0][0]))
        return;
    std::set<std::string> nodes{"0"};
    std::set<std::string> inductors;
    for (const scanned_line& line : scan.statements) {
        const std::vector<std::string> other = line_words_of(line.text);
        if (other.size() < 3 || other[0][0] == '.' || other[0][0] == 'K')
            continue;
        nodes.insert(upper(other[1]));
        nodes.insert(upper(other[2]));
        if (other[0][0] == 'L')
            inductors.insert(other[0]);
    }
    const char letter = words[0][0];
    bool joined;
    if (letter == 'K')
        joined = inductors.count(words[1]) != 0 && inductors.count(words[2]) != 0;
    else
        joined = upper(words[1]) != upper(words[2]) && nodes.count(upper(words[1])) != 0 &&
                 nodes.count(upper(words[2])) != 0;
    if (!joined)
        return;
    if ((letter == 'R' || letter == 'L' || letter == 'C') && !is_number_start(words[3][0]))
        return;
    std::string text =
        "'" + std::string(scan.title->text) + "' is the title of the .spi file and is not read as an element";
    text += scan.comments_before_title
                ? ": comment lines do not count, so the first line after them is the title"
                : ": the first line of a .spi file is its title";
    out.push_back({scan.title->line, "title-is-element", text, 0, words[0]});
}

// Warnings about sources that the record holds: a PWL table of the time that
// repeats, and a position type that only the period gave.
void check_sources(const netlist_scan& scan, const split_statements& statements, const vrn_circuit& circuit,
                   std::vector<netlist_warning>& out)
{
    const std::vector<std::string_view>& texts = statements.texts;
    // The sources judged here: those with a waveform other than DC.
    std::vector<const vrn_source*> sources;
    for (const auto& slot : circuit.elements) {
        const auto* source = as_source(slot.get());
        if (source != nullptr && source->waveform != waveform_dc)
            sources.push_back(source);
    }
    if (sources.empty())
        return;
    // The first element line of each of their names, as the reader builds it.
    constexpr std::size_t no_line = static_cast<std::size_t>(-1);
    std::unordered_map<std::string_view, std::size_t> line_of;  // views of the record's names
    line_of.reserve(sources.size());
    for (const vrn_source* source : sources)
        line_of.emplace(source->name, no_line);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const word_span words = statements.words[i];
        if (words.empty() || words[0][0] == '.')
            continue;
        const auto found = line_of.find(words[0]);
        if (found != line_of.end() && found->second == no_line)
            found->second = i;
    }
    for (const vrn_source* source : sources) {
        const auto found = line_of.find(source->name);
        if (found == line_of.end() || found->second == no_line)
            continue;
        const std::int32_t line = scan.statements[found->second].line;
        const char* from = token_at(texts[found->second].data(), 3);  // each text ends at a NUL byte
        const std::string text = from != nullptr ? from : "";
        const double period = source->position_period();
        const std::vector<double>& points = source->points;
        if (source->waveform == waveform_pwl && source->type_code == source_time && points.size() >= 4) {
            const double last = points[points.size() - 2];
            if (circuit.tran_stop <= 0 || circuit.tran_stop > last)
                out.push_back(
                    {line, "pwl-repeats",
                     "the PWL table of " + source->name + " repeats with its span of " + number_text(period) +
                         " s once the time passes " + number_text(last) +
                         " s, where a SPICE simulator would hold the last value; add a last point at "
                         "the end of the run to hold it",
                     0, source->name});
        }
        if (source->type_code == source_position && text.find("TYPE=POS") == std::string::npos &&
            text.find("POSITION") == std::string::npos && is_position_period(period)) {
            const std::string what = source->waveform == waveform_pwl
                                         ? "PWL span "
                                         : std::string(waveform_keyword(*source)) + " period ";
            out.push_back({line, "position-by-period",
                           source->name + " follows the rotor position only because its " + what +
                               number_text(period) +
                               " divides 360; write TYPE=POS in its text if degrees are meant",
                           0, source->name});
        }
    }
}

}  // namespace

std::vector<netlist_warning> find_warnings(const netlist_scan& scan, const split_statements& statements,
                                           const vrn_circuit* circuit)
{
    std::vector<netlist_warning> out;
    check_title(scan, out);
    // The inductor names, which only coupling lines look at: made for the
    // first of them.
    std::optional<std::unordered_set<std::string_view>> inductors;
    const std::unordered_set<std::string_view> no_inductors;

    for (std::size_t i = 0; i < scan.statements.size(); ++i) {
        const scanned_line& line = scan.statements[i];
        warning_list warnings(out, line.line);
        if (is_space_char(line.text[0])) {
            const char first = line.text[line.text.find_first_not_of(" \t\n\v\f\r")];
            if (first == '+') {
                warnings.add(
                    "indented-continuation",
                    "a '+' line continues the line before only when '+' stands in the first column; this "
                    "one is read as a line of its own",
                    "+");
                continue;
            }
            if (first == '*') {
                warnings.add(
                    "indented-comment",
                    "a '*' line is a comment only when '*' stands in the first column; this one is read as a "
                    "line of the circuit",
                    "*");
                continue;
            }
        }
        const std::string_view text = statements.texts[i];
        const word_span words = statements.words[i];
        if (words.empty())
            continue;
        if (statements.words.has_comment_mark(i))
            check_inline_comment(warnings, words);
        if (words[0][0] != '.') {
            if (words[0][0] == 'K' && !inductors)
                inductors = inductor_names(statements);
            check_element(warnings, words, text, scan.sph_form, inductors ? *inductors : no_inductors);
            continue;
        }
        const std::string keyword = upper(std::string(words[0]));
        if (keyword == ".MODEL")
            check_model(warnings, words, text);
        else if (keyword == ".TRAN")
            check_tran(warnings, words);
        else if (keyword == ".OPTIONS")
            check_options(warnings, text);
    }
    if (circuit != nullptr)
        check_sources(scan, statements, *circuit, out);
    std::stable_sort(out.begin(), out.end(),
                     [](const netlist_warning& a, const netlist_warning& b) { return a.line < b.line; });
    return out;
}

std::vector<std::string_view> physical_lines(const std::string& bytes)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        std::string_view line =
            std::string_view(bytes).substr(start, end == std::string::npos ? std::string::npos : end - start);
        while (!line.empty() && !is_printable(line.back()))
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

std::vector<netlist_warning> find_long_lines(const std::vector<std::string_view>& lines)
{
    constexpr std::size_t line_max = 511;
    std::vector<netlist_warning> out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].size() > line_max)
            out.push_back({static_cast<std::int32_t>(i + 1), "long-line",
                           "the line has " + std::to_string(lines[i].size()) +
                               " characters, more than the 511 a line of a circuit file holds",
                           static_cast<std::int32_t>(line_max + 1), std::string()});
    return out;
}

std::int32_t word_column(std::string_view text, std::string_view word)
{
    if (word.empty())
        return 0;
    // A word stands whole where it neither follows nor precedes a character
    // of a word.
    const auto bounds_word = [&](std::size_t at) {
        if (at >= text.size())
            return true;
        const char c = text[at];
        return is_space_char(c) || c == '(' || c == ')' || c == ',' || c == '=';
    };
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1))
        if ((at == 0 || bounds_word(at - 1)) && bounds_word(at + word.size()))
            return static_cast<std::int32_t>(at + 1);
    return 0;
}

void place_columns(std::vector<netlist_warning>& warnings, const std::vector<std::string_view>& lines)
{
    for (netlist_warning& warning : warnings) {
        if (warning.column != 0 || warning.word.empty() || warning.line <= 0 ||
            static_cast<std::size_t>(warning.line) > lines.size())
            continue;
        warning.column = word_column(lines[static_cast<std::size_t>(warning.line) - 1], warning.word);
    }
}
