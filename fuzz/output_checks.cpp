// The readers behind the output checks: each reads a text the way the program
// that takes it does, only as far as needed to tell whether that program would
// read what the writer meant.
#include "output_checks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Written as ASCII ranges, so the answer does not depend on the locale, and a negative char is
// simply no letter, where std::isalpha has undefined behaviour.
bool is_letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names and keywords are compared in this form. Bytes outside A to Z, those of UTF-8 sequences
// included, stay as they are.
std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = lower(c);
    return out;
}

// A line quoted for a message, cut short when long.
std::string shown(std::string_view line)
{
    // The limit counts bytes of the line, not of the result: each byte may turn into four
    // characters, so a quoted line can reach 480 characters plus the dots and the quotes.
    constexpr std::size_t most = 120;
    std::string out;
    for (const char c : line.substr(0, most)) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7F) {
            static const char hex[] = "0123456789ABCDEF";
            out += "\\x";
            // The high half of the byte, then the low half: a tab (9) gives 0 and 9, so it appears
            // as \x09.
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += c;
        }
    }
    if (line.size() > most)
        out += "...";
    return "\"" + out + "\"";
}

// The length of the well-formed UTF-8 sequence at text[at], or 0.
std::size_t utf8_length(std::string_view text, std::size_t at)
{
    // The bytes are read unsigned; as a signed char, a byte from 0x80 up would be negative and
    // fail the range tests below.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = b(at);
    if (c < 0x80)
        return 1;
    std::size_t n = 0;
    std::uint32_t code = 0;
    // The lead bytes 0xC0 and 0xC1 are left out because they could only start an overlong form of
    // an ASCII character. Likewise 0xF5 and above would start codes past 0x10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        code = c & 0x07;
    } else {
        return 0;
    }
    // The subtraction cannot wrap, because callers pass an at inside the text. The test must come
    // before the loop, which reads n - 1 bytes further.
    if (text.size() - at < n)
        return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(at + i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits. For E2 82 AC the lead gives 2, then 2 << 6 | 2 is
        // 0x82, then 0x82 << 6 | 0x2C is 0x20AC.
        code = code << 6 | (b(at + i) & 0x3F);
    }
    // The smallest code that needs a sequence of n bytes, indexed by n. E0 80 80 decodes to 0,
    // below least[3] = 0x800, and is refused as overlong. The surrogates, 0xD800 to 0xDFFF, are
    // refused as well.
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return n;
}

// Where text stops being valid UTF-8, or npos.
std::size_t utf8_fault_at(std::string_view text)
{
    // The index moves by whole sequences, so it stands on a lead byte each time, and the position
    // returned is the start of the broken sequence, not the byte inside it that broke it.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8_length(text, i);
        if (n == 0)
            return i;
        i += n;
    }
    return std::string_view::npos;
}

std::vector<std::string_view> lines_of(std::string_view text)
{
    // The views point into text, which must outlive them. Only text before a line feed becomes a
    // line: anything after the last one is dropped, which is why deck_fault first insists that the
    // deck ends with one.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// ---- The deck ----

std::string_view first_word(std::string_view line)
{
    // Without a blank, find returns npos and the whole line is the word. A line that starts with a
    // blank has an empty first word.
    return line.substr(0, line.find(' '));
}

bool is_plain_name(std::string_view word)
{
    // The test for empty is needed because all_of is true of an empty range.
    return !word.empty() && std::all_of(word.begin(), word.end(),
                                        [](char c) { return is_letter(c) || is_digit(c) || c == '_'; });
}

// Parentheses, brackets and braces close in order and all close by the end of
// the line.
bool balanced(std::string_view line)
{
    // The two strings pair up by position: the closing character at index k belongs to the opening
    // one at index k.
    static constexpr std::string_view opening = "([{";
    static constexpr std::string_view closing = ")]}";
    std::string open;
    for (const char c : line) {
        if (opening.find(c) != std::string_view::npos) {
            open += c;
        } else if (const std::size_t k = closing.find(c); k != std::string_view::npos) {
            // A bracket must close the one opened last. In "([)]" the ")" finds "[" on top of the
            // stack, so the line is refused although the counts agree.
            if (open.empty() || open.back() != opening[k])
                return false;
            open.pop_back();
        }
    }
    return open.empty();
}

// Whether a number of the line reads as infinite or not a number: a word
// "inf", "infinity" or "nan" (any case) where the deck writes numbers: from
// the word first_checked on, after "=", an operator or "(", inside
// parentheses or braces, or as one of the words from first_value to
// last_value (a value's place). Names stand elsewhere, so that a node or a
// model may be called "nan".
bool holds_non_finite_number(std::string_view line, std::size_t first_checked, std::size_t first_value,
                             std::size_t last_value)
{
    // The point belongs to a word, so "nan.x" is one piece and does not match. The minus sign does
    // not, so "-inf" is read as the piece "inf" with "-" before it.
    const auto is_word_char = [](char c) { return is_letter(c) || is_digit(c) || c == '_' || c == '.'; };
    int depth = 0;
    // Counts blanks outside parentheses and braces, so the element's name is word 0, and an
    // expression such as "(a + b)" stays one word whatever blanks it holds.
    std::size_t word = 0;
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (!is_word_char(c)) {
            depth += c == '(' || c == '{' ? 1 : c == ')' || c == '}' ? -1 : 0;
            if (c == ' ' && depth == 0)
                ++word;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && is_word_char(line[end]))
            ++end;
        const std::string piece = lowered(line.substr(i, end - i));
        const char before = i > 0 ? line[i - 1] : ' ';
        // With first_checked, first_value and last_value all 3, "R1 nan 0 1" passes, as its "nan"
        // is word 1, while "R1 a 0 nan" is caught at word 3. A caller passes npos for both value
        // bounds, or a first_value above last_value, when no word is a value by its place alone;
        // npos as last_value alone takes in every word from first_value on.
        const bool number_place = word >= first_checked &&
                                  (std::string_view("=({+-*/<>?:,").find(before) != std::string_view::npos ||
                                   depth > 0 || (word >= first_value && word <= last_value));
        if (number_place && (piece == "inf" || piece == "infinity" || piece == "nan"))
            return true;
        // Jumps past the whole piece, so that a longer name is never tested from its middle:
        // "xnan" is compared once, as "xnan".
        i = end;
    }
    return false;
}

// Returns the fault, or an empty string when the line is in order. names is shared by all element
// lines of one deck and gains this line's name, so the caller must keep one set for the whole
// deck.
std::string element_line_fault(std::string_view line, std::set<std::string>& names)
{
    if (line.find_first_of(";$\"'\\`") != std::string_view::npos)
        return "an element line holds a quote, a backslash or an inline comment";
    // Comes before the search for numbers, which relies on the depth of parentheses going back to
    // 0 after each group.
    if (!balanced(line))
        return "the parentheses or braces of an element line do not balance";
    const std::string_view name = first_word(line);
    // is_plain_name comes first because it refuses an empty word, after which name[0] exists.
    if (!is_plain_name(name) ||
        std::string_view("bcdefghiklmrsvw").find(lower(name[0])) == std::string_view::npos)
        return "an element line starts with " + shown(name) + ", which names no element";
    // The name is stored in lower case, so "R1" and "r1" collide; insert reports through its
    // second member whether the name was new.
    if (!names.insert(lowered(name)).second)
        return "two elements are named " + shown(name) + " ignoring case";
    // The nodes (a coupling's inductors) are plain names too.
    std::string_view rest = line.substr(name.size());
    // Each round takes one blank and one word off rest: " a b 5" becomes " b 5" and then " 5". Two
    // blanks in a row give an empty word, which is no plain name, so exactly one blank separates
    // the nodes.
    for (int i = 0; i < 2; ++i) {
        if (rest.empty() || rest[0] != ' ')
            return "an element line with fewer than two nodes";
        rest.remove_prefix(1);
        const std::string_view node = first_word(rest);
        if (!is_plain_name(node))
            return "an element line names the node " + shown(node);
        rest.remove_prefix(node.size());
    }
    // A resistor's, an inductor's or a capacitor's value is its fourth word, a
    // source's after "DC"; the name and the nodes before are never numbers.
    std::size_t value_word = std::string_view::npos;
    if (std::string_view("rlc").find(lower(name[0])) != std::string_view::npos)
        value_word = 3;
    else if (std::string_view("vi").find(lower(name[0])) != std::string_view::npos &&
             rest.substr(0, 4) == " DC ")
        value_word = 4;
    // Checking starts at word 3, after the name and both nodes. In "V1 a 0 DC 5" the DC is word 3
    // and the value word 4. For an element with no value place, value_word is still npos, and only
    // numbers after an operator or inside parentheses are looked at.
    if (holds_non_finite_number(line, 3, value_word, value_word))
        return "an element line holds a number that is not finite";
    return std::string();
}

bool is_control_command(std::string_view word)
{
    // The words are compared exactly as spelled here, so the caller passes the word in lower case.
    static const std::set<std::string_view> commands = {
        "set",  "unset", "run",  "linearize", "let",    "echo",  "print",   "quit",
        "exit", "if",    "else", "end",       "wrdata", "write", "setplot", "rusage"};
    return commands.count(word) != 0;
}

bool is_circuit_card(std::string_view word)
{
    // As with the commands, the caller has already lowered the word. The cards .control, .endc and
    // .end are not listed because deck_fault handles them before it asks.
    static const std::set<std::string_view> cards = {".model", ".options", ".tran", ".ic", ".param"};
    return cards.count(word) != 0;
}

}  // namespace

// Walks the deck once and returns the first fault, or an empty string. The part it is in decides
// what a line may be, and the parts follow one another without a way back: circuit, control,
// after_control, after_end. Both bounds on the number of elements are inclusive.
std::string deck_fault(std::string_view deck, std::size_t min_elements, std::size_t max_elements)
{
    if (deck.empty())
        return "the deck is empty";
    if (deck.back() != '\n')
        return "the last line of the deck has no line feed";
    // This pass covers the title too, which the loop over the lines skips. Tabs and carriage
    // returns are refused with the other control characters, so a blank is the only separator the
    // later checks have to know.
    for (const char c : deck) {
        const auto b = static_cast<unsigned char>(c);
        if (c != '\n' && (b < 0x20 || b > 0x7E))
            return "the deck holds the byte " + shown(std::string_view(&c, 1));
    }
    const std::vector<std::string_view> lines = lines_of(deck);
    enum class part { circuit, control, after_control, after_end } at = part::circuit;
    std::set<std::string> names;
    std::size_t elements = 0;
    int open_ifs = 0;  // of the control block
    // The first line is the title, whatever it holds.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        const std::string where = "line " + std::to_string(i + 1) + " " + shown(line) + ": ";
        if (at == part::after_end)
            return where + "a line after .end";
        // The commands of the control block may be indented inside an if.
        if (at == part::control && open_ifs > 0)
            line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
        // Also ensures that line[0] exists for the tests below. An indented line that holds
        // nothing but blanks has become empty by now and is refused here.
        if (line.empty() || line[0] == ' ')
            return where + "an empty line or one that starts with a blank";
        if (line[0] == '+')
            return where + "a continuation line";
        // Comments are accepted in every part before .end, also between .endc and .end, because
        // this test comes before those that depend on the part.
        if (line[0] == '*') {
            if (line.size() > 1 && line[1] == '#')
                return where + "a comment that the simulator runs as a command";
            continue;
        }
        const std::string word = lowered(first_word(line));
        if (word == ".control" || word == ".endc" || word == ".end") {
            // The word starts the line, so equal sizes mean that the line holds nothing else, not
            // even a trailing blank.
            if (line.size() != word.size())
                return where + "more on the line of " + word;
            // Each of the three cards is allowed in exactly one part. As the part then moves on, a
            // second .control or an .endc without its .control fails the same comparison.
            const part expected = word == ".control" ? part::circuit
                                  : word == ".endc"  ? part::control
                                                     : part::after_control;
            if (at != expected)
                return where + word + " out of order or more than once";
            // Matters at .endc: open_ifs changes only inside the control block and must be back at
            // 0 when the block closes.
            if (open_ifs != 0)
                return where + word + " inside an if of the control block";
            at = word == ".control" ? part::control : word == ".endc" ? part::after_control : part::after_end;
            continue;
        }
        if (at == part::after_control)
            return where + "a line between .endc and .end";
        if (at == part::control) {
            if (!is_control_command(word))
                return where + "a command of the control block that the deck does not run";
            // Double quotes are allowed here, unlike on element lines, but only in pairs: an odd
            // count means a string left open.
            if (!balanced(line) || std::count(line.begin(), line.end(), '"') % 2 != 0 ||
                line.find_first_of("'\\;`") != std::string_view::npos)
                return where + "a command whose parentheses or quotes do not close, or with a comment";
            // The run's stop time is the one number an if compares with.
            if (word == "if" && holds_non_finite_number(line, 1, 1, std::string_view::npos))
                return where + "a command compares with a number that is not finite";
            // An if inside an if raises the count to 2, and it takes two end lines to bring it
            // back to 0. An else leaves it alone.
            if (word == "if")
                ++open_ifs;
            // Tested before the decrement below, so open_ifs never goes negative.
            if ((word == "end" || word == "else") && open_ifs == 0)
                return where + "an " + word + " outside an if";
            if (word == "end")
                --open_ifs;
            continue;
        }
        // Cards and element lines may come in any order within the circuit part; only elements
        // count toward the bounds.
        if (line[0] == '.') {
            if (!is_circuit_card(word))
                return where + "a card the deck does not write";
            if (!balanced(line) || line.find_first_of(";$\"'\\`") != std::string_view::npos)
                return where + "a card whose parentheses do not balance, or with a quote or a comment";
            // The analysis card is numbers alone; the others name their model or set NAME=VALUE.
            if (word == ".tran" ? holds_non_finite_number(line, 1, 1, std::string_view::npos)
                                : holds_non_finite_number(line, 1, 1, 0))
                return where + "a card holds a number that is not finite";
            continue;
        }
        const std::string fault = element_line_fault(line, names);
        if (!fault.empty())
            return where + fault;
        ++elements;
    }
    // Reached with another part when the deck stops early, for example after .endc.
    if (at != part::after_end)
        return "the deck does not end with .control, .endc and .end";
    if (elements < min_elements || elements > max_elements)
        return std::to_string(elements) + " element lines, not " + std::to_string(min_elements) +
               (max_elements != min_elements ? " to " + std::to_string(max_elements) : std::string());
    return std::string();
}

// ---- The graph ----

namespace {

// A default token reads as the end of the text, and both the lexer and the error path rely on
// that. The text is a view into the parsed source; escapes inside a quoted string stay as written.
struct dot_token {
    enum kind_t { id, punct, edge_op, end } kind = end;
    std::string_view text;  // an ID's text, a quoted string without its quotes, or the punctuation
    bool quoted = false;
};

// Whether word is keyword (lower case) in any case, as DOT reads keywords.
bool same_keyword(std::string_view word, std::string_view keyword)
{
    // Only the first argument is lowered, hence the rule that keyword is already in lower case.
    // The sizes are compared first, so equal never reads past keyword.
    return word.size() == keyword.size() && std::equal(word.begin(), word.end(), keyword.begin(),
                                                       [](char a, char b) { return lower(a) == b; });
}

// A recursive-descent reader with one token of lookahead. Each grammar method starts with token_
// on its first token and leaves token_ on the first one after it. The first fault turns token_
// into the end and keeps it there, so the loops stop and the callers unwind without checking after
// every step. The source text must outlive the parser.
class dot_parser {
public:
    explicit dot_parser(std::string_view text) : text_(text) {}

    dot_reading read()
    {
        dot_reading out;
        // Done for the whole text first, which lets the lexer take any byte from 0x80 up as part
        // of a name without decoding it.
        if (const std::size_t bad = utf8_fault_at(text_); bad != std::string_view::npos) {
            out.fault = "not UTF-8 at byte " + std::to_string(bad);
            return out;
        }
        next();
        if (is_keyword("strict"))
            next();
        if (!is_keyword("digraph") && !is_keyword("graph"))
            return fail("the text does not start with digraph or graph");
        // Must be set before the edge operators are read, because next() compares each of them
        // with directed_.
        directed_ = is_keyword("digraph");
        next();
        if (token_.kind == dot_token::id)
            next();
        if (!is_punct('{'))
            return fail("no { after the graph's name");
        next();
        statements(0);
        // On a fault the token reads as the end; testing here reports that fault and not a missing
        // brace.
        if (!fault_.empty())
            return fail(fault_);
        if (!is_punct('}'))
            return fail("the graph's statements do not end with }");
        next();
        // Needed apart from the test below it: a stray character after the brace is a fault that
        // leaves an end token, which would pass for a proper end.
        if (!fault_.empty())
            return fail(fault_);
        if (token_.kind != dot_token::end)
            return fail("more after the graph's closing brace");
        out.nodes = nodes_;
        out.edges = edges_;
        return out;
    }

private:
    dot_reading fail(const std::string& why) const
    {
        dot_reading out;
        // A fault found by the lexer or a grammar method takes precedence over why, as it came
        // first. at_ is already past the current token, so the position is only near the fault.
        out.fault = fault_.empty() ? why : fault_;
        out.fault += " (near byte " + std::to_string(at_) + ")";
        return out;
    }

    bool is_keyword(const char* word) const
    {
        // A quoted "node" is an ordinary name, so only unquoted words can be keywords.
        return token_.kind == dot_token::id && !token_.quoted && same_keyword(token_.text, word);
    }
    // The kind is tested first because an end token has an empty text, where text[0] must not be
    // read.
    bool is_punct(char p) const { return token_.kind == dot_token::punct && token_.text[0] == p; }
    bool is_id() const
    {
        // Numbers and quoted strings pass as IDs too. An unquoted keyword does not, so a node
        // called graph has to be written in quotes.
        if (token_.kind != dot_token::id)
            return false;
        if (token_.quoted)
            return true;
        for (const char* keyword : {"node", "edge", "graph", "digraph", "subgraph", "strict"})
            if (same_keyword(token_.text, keyword))
                return false;
        return true;
    }

    void error(const std::string& why)
    {
        // Later errors, raised while the callers unwind, must not replace the first one, which
        // names the real cause.
        if (fault_.empty())
            fault_ = why;
        token_ = dot_token();  // reads as the end from here on
    }

    // The next token; a fault ends the tokens.
    void next()
    {
        if (!fault_.empty())
            return;
        // Starting from a default token means that running out of text needs no further step: the
        // kind is already end.
        token_ = dot_token();
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\t'))
            ++at_;
        if (at_ == text_.size())
            return;
        const char c = text_[at_];
        const auto b = static_cast<unsigned char>(c);
        if (c == '"') {
            quoted_string();
            return;
        }
        // The colon is a token, but no grammar rule takes it. In "a:b" the node statement ends
        // after a, and the next statement fails because it starts with ":".
        if (std::string_view("{}[];,=:").find(c) != std::string_view::npos) {
            token_.kind = dot_token::punct;
            token_.text = text_.substr(at_, 1);
            ++at_;
            return;
        }
        // Tested before the numbers, since "-" may also start one: "-5" falls through to the
        // number branch, "->" and "--" stop here.
        if (c == '-' && at_ + 1 < text_.size() && (text_[at_ + 1] == '>' || text_[at_ + 1] == '-')) {
            if ((text_[at_ + 1] == '>') != directed_)
                return error(std::string("the edge operator ") + c + text_[at_ + 1] + " in a " +
                             (directed_ ? "digraph" : "graph"));
            token_.kind = dot_token::edge_op;
            at_ += 2;
            return;
        }
        if (is_letter(c) || c == '_' || b >= 0x80) {
            const std::size_t start = at_;
            while (at_ < text_.size() &&
                   (is_letter(text_[at_]) || is_digit(text_[at_]) || text_[at_] == '_' ||
                    static_cast<unsigned char>(text_[at_]) >= 0x80))
                ++at_;
            token_.kind = dot_token::id;
            token_.text = text_.substr(start, at_ - start);
            return;
        }
        if (is_digit(c) || c == '.' || c == '-') {
            const std::size_t start = at_;
            if (c == '-')
                ++at_;
            // At least one digit is required, before or after the point: "5.", ".5" and "-.5" are
            // numbers; "-", "." and "-." are not.
            bool digits = false;
            bool point = false;
            while (at_ < text_.size() && (is_digit(text_[at_]) || (text_[at_] == '.' && !point))) {
                point = point || text_[at_] == '.';
                digits = digits || is_digit(text_[at_]);
                ++at_;
            }
            if (!digits)
                return error("a number without digits");
            // Without this, "12ab" would come out as two tokens, 12 and ab, and so possibly as two
            // nodes.
            if (at_ < text_.size() && (is_letter(text_[at_]) || text_[at_] == '_'))
                return error("a number run into a name");
            token_.kind = dot_token::id;
            token_.text = text_.substr(start, at_ - start);
            return;
        }
        if (c == '#' || c == '/')
            return error("a comment or a preprocessor line");
        if (c == '<')
            return error("an HTML string");
        return error("the character " + shown(std::string_view(&c, 1)) + " outside a string");
    }

    void quoted_string()
    {
        // at_ is on the opening quote. The text starts after it and ends before the closing one,
        // while at_ moves past both.
        const std::size_t start = at_ + 1;
        for (++at_; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            const auto b = static_cast<unsigned char>(c);
            if (c == '"') {
                ++at_;
                token_.kind = dot_token::id;
                token_.quoted = true;
                token_.text = text_.substr(start, at_ - 1 - start);
                return;
            }
            if (c == '\n')
                return error("a line break inside a quoted string");
            if (b < 0x20 || b == 0x7F)
                return error("a control character inside a quoted string");
            // The character after the backslash is consumed here, so an escaped quote does not end
            // the string. A backslash as the last character of the text leaves the loop and is
            // reported as an unclosed string.
            if (c == '\\') {
                if (at_ + 1 == text_.size())
                    break;
                const char escaped = text_[++at_];
                if (std::string_view("\"\\nlr").find(escaped) == std::string_view::npos)
                    return error(std::string("the escape \\") + escaped + " inside a quoted string");
            }
        }
        error("a quoted string that is not closed");
    }

    // stmt_list: statements up to the closing brace, which is left as the token.
    void statements(int depth)
    {
        // statements, statement and subgraph call one another, so the limit bounds the call stack
        // however deep the braces of the input go.
        if (depth > 64)
            return error("subgraphs nested too deep");
        // Each round consumes at least one token or records a fault, so the loop ends. Reaching
        // the end of the text is not a fault here; the caller notices that "}" is missing.
        while (fault_.empty() && token_.kind != dot_token::end && !is_punct('}')) {
            statement(depth);
            // The semicolon is optional and belongs to the statement before it. A second one in a
            // row would start a statement of its own and is refused.
            if (is_punct(';'))
                next();
        }
    }

    void statement(int depth)
    {
        // These set defaults and count neither as a node nor as an edge.
        if (is_keyword("graph") || is_keyword("node") || is_keyword("edge")) {
            next();
            if (!is_punct('['))
                return error("an attribute statement without its list");
            attributes();
            return;
        }
        // The token after the name decides: "=" makes it a graph attribute, an edge operator makes
        // it the tail of an edge, and anything else makes it a node statement.
        if (is_id()) {
            next();
            if (is_punct('=')) {
                next();
                if (!is_id())
                    return error("no value after =");
                next();
                return;
            }
            if (token_.kind != dot_token::edge_op) {
                // Counts node statements, not distinct names: "a; a" counts two, and a node that
                // appears only in an edge counts none.
                ++nodes_;
                if (is_punct('['))
                    attributes();
                return;
            }
        } else if (is_keyword("subgraph") || is_punct('{')) {
            subgraph(depth);
        } else {
            return error("a statement that starts with neither a name nor a subgraph");
        }
        // An edge statement when an edge operator follows.
        while (fault_.empty() && token_.kind == dot_token::edge_op) {
            // Counts operators, so the chain "a -> b -> c" is two edges. A subgraph at either end
            // still makes one edge for its operator.
            ++edges_;
            next();
            if (is_id())
                next();
            else if (is_keyword("subgraph") || is_punct('{'))
                subgraph(depth);
            else
                return error("an edge without its head");
        }
        if (is_punct('['))
            attributes();
    }

    void subgraph(int depth)
    {
        // The keyword and the name after it are both optional: a bare "{" opens a subgraph as
        // well.
        if (is_keyword("subgraph")) {
            next();
            if (is_id())
                next();
        }
        if (!is_punct('{'))
            return error("a subgraph without its braces");
        next();
        statements(depth + 1);
        if (!is_punct('}'))
            return error("a subgraph that is not closed");
        next();
    }

    // attr_list: one or more [a_list], each a list of ID=ID.
    void attributes()
    {
        // Several lists in a row are accepted, as are empty ones. Inside a list the separator is
        // optional, so "[a=1 b=2]" reads like "[a=1, b=2]".
        while (fault_.empty() && is_punct('[')) {
            next();
            while (fault_.empty() && !is_punct(']')) {
                if (!is_id())
                    return error("an attribute list holds something other than name=value");
                next();
                if (!is_punct('='))
                    return error("an attribute without =");
                next();
                if (!is_id())
                    return error("an attribute without its value");
                next();
                if (is_punct(',') || is_punct(';'))
                    next();
            }
            // After a fault the token is the end, so this branch is taken too; error() then keeps
            // the earlier message.
            if (!is_punct(']'))
                return error("an attribute list that is not closed");
            next();
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    dot_token token_;
    bool directed_ = true;
    std::string fault_;
    std::size_t nodes_ = 0;
    std::size_t edges_ = 0;
};

}  // namespace

dot_reading read_dot(std::string_view text)
{
    return dot_parser(text).read();
}

// ---- The picture ----

namespace {

bool is_xml_space(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

bool is_name_start(char c)
{
    // Takes ASCII names only, so a tag or an attribute whose name starts with another letter is
    // reported as having no name.
    return is_letter(c) || c == '_' || c == ':';
}

bool is_name_char(char c)
{
    return is_name_start(c) || is_digit(c) || c == '-' || c == '.';
}

// An XML character as a reference may name it.
bool is_xml_char(unsigned long code)
{
    // Leaves out most control characters, the surrogates, 0xFFFE and 0xFFFF. So "&#9;" is accepted
    // as a tab, while "&#0;" names no character.
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// A single cursor, at_, moves forward through the text, and each method starts with it on the
// construct to be read and leaves it just behind. The first failure is kept in fault_ and sends
// the cursor to the end, so the loops stop. Neither entities nor values are decoded, only checked.
class xml_reader {
public:
    xml_reader(std::string_view text, std::size_t max_path_points)
        : text_(text), max_path_points_(max_path_points)
    {
    }

    std::string read()
    {
        if (const std::size_t bad = utf8_fault_at(text_); bad != std::string_view::npos)
            return "not UTF-8 at byte " + std::to_string(bad);
        // The declaration is accepted only as the very first characters; a blank or a line feed
        // before it sends it to instruction(), which refuses it.
        if (text_.substr(0, 6) == "<?xml ") {
            const std::size_t end = text_.find("?>");
            if (end == std::string_view::npos)
                return "the XML declaration is not closed";
            at_ = end + 2;
        }
        // The prolog, the root element, then nothing but space and comments.
        bool root_seen = false;
        // The longer openings are tested before the plain "<". A document type declaration reaches
        // element(), where it fails because "!" cannot start a name.
        while (fault_.empty() && at_ < text_.size()) {
            if (is_xml_space(text_[at_])) {
                ++at_;
            } else if (starts("<!--")) {
                comment();
            } else if (starts("<?")) {
                instruction();
            } else if (text_[at_] == '<' && !root_seen) {
                element();
                root_seen = true;
            } else {
                fail(root_seen ? "more after the root element" : "text before the root element");
            }
        }
        // Reached by an empty text and by one that holds only space, comments and instructions.
        if (fault_.empty() && !root_seen)
            fail("no root element");
        return fault_;
    }

private:
    bool starts(std::string_view what) const { return text_.substr(at_, what.size()) == what; }

    void fail(const std::string& why)
    {
        // The position goes into the message before the next statement moves at_ to the end.
        if (fault_.empty())
            fault_ = why + " (at byte " + std::to_string(at_) + ")";
        at_ = text_.size();
    }

    void comment()
    {
        // XML forbids "--" inside a comment, so the first one found must already be the end. In
        // "<!-- a -- b -->" it is followed by a blank, and the comment is refused. The search
        // starts behind the opening so that its own dashes are not taken for the end.
        const std::size_t end = text_.find("--", at_ + 4);
        if (end == std::string_view::npos || text_.substr(end, 3) != "-->")
            return fail("a comment that is not closed, or with -- inside");
        at_ = end + 3;
    }

    void instruction()
    {
        const std::size_t end = text_.find("?>", at_ + 2);
        if (end == std::string_view::npos)
            return fail("a processing instruction that is not closed");
        if (lowered(text_.substr(at_ + 2, 3)) == "xml")
            return fail("an XML declaration that is not at the start");
        at_ = end + 2;
    }

    std::string_view name()
    {
        const std::size_t start = at_;
        // On failure the result is empty and fault_ is set; callers test fault_ before they use
        // the name.
        if (at_ >= text_.size() || !is_name_start(text_[at_])) {
            fail("a tag or attribute without a name");
            return std::string_view();
        }
        while (at_ < text_.size() && is_name_char(text_[at_]))
            ++at_;
        return text_.substr(start, at_ - start);
    }

    // A reference at at_ ("&..."): a known entity or a character reference.
    void reference()
    {
        // The limit keeps an & without its semicolon from pairing with one far away. The longest
        // entity and the largest code without leading zeros fit: in "&#x10FFFF;" the semicolon is
        // 9 bytes after the &.
        const std::size_t end = text_.find(';', at_);
        if (end == std::string_view::npos || end - at_ > 12)
            return fail("an & that starts no reference");
        const std::string_view ref = text_.substr(at_ + 1, end - at_ - 1);
        bool known = ref == "amp" || ref == "lt" || ref == "gt" || ref == "quot" || ref == "apos";
        if (!known && ref.size() >= 2 && ref[0] == '#') {
            // "&#65;" and "&#x41;" both give code 65. Only a small x marks hexadecimal, as XML
            // demands.
            const bool hex = ref[1] == 'x';
            const std::string_view digits = ref.substr(hex ? 2 : 1);
            unsigned long code = 0;
            const auto [ptr, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            // from_chars stops at the first character that is no digit, so the end pointer must be
            // compared: "&#12a;" stops after 12 and is refused. A number too large for code sets
            // ec.
            known = !digits.empty() && ec == std::errc() && ptr == digits.data() + digits.size() &&
                    is_xml_char(code);
        }
        if (!known)
            return fail("the reference &" + std::string(ref) + "; names no character");
        at_ = end + 1;
    }

    void attribute_value(std::string_view tag_view, std::string_view attribute_view)
    {
        const std::string tag(tag_view);  // for the messages
        const std::string attribute(attribute_view);
        // At the end of the text the quote becomes '\0', which is neither kind of quote, so the
        // next test reports it.
        const char quote = at_ < text_.size() ? text_[at_] : '\0';
        if (quote != '"' && quote != '\'')
            return fail("the value of " + attribute + " is not quoted");
        ++at_;
        const std::size_t start = at_;
        // reference() may fail inside the loop; the condition then ends it, and the test after the
        // loop returns before a value is cut from the wrong place.
        while (fault_.empty()) {
            if (at_ >= text_.size())
                return fail("the value of " + attribute + " is not closed");
            const char c = text_[at_];
            if (c == quote)
                break;
            if (c == '<')
                return fail("a < in the value of " + attribute);
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                return fail("a control character in the value of " + attribute);
            if (c == '&')
                reference();
            else
                ++at_;
        }
        if (!fault_.empty())
            return;
        // The value as written, with its references undecoded, so "&amp;" counts as five
        // characters toward the limit.
        const std::string_view value = text_.substr(start, at_ - start);
        ++at_;
        if (value.size() > k_xml_attribute_limit)
            return fail("the value of " + attribute + " of <" + tag + "> holds " +
                        std::to_string(value.size()) + " characters, more than XML parsers take");
        // "M0 0L1 1L2 0" has three commands and so three points; "0,0 1,1" has two commas and so
        // two. strchr would also match a '\0', but control characters have been refused by now.
        if (attribute_view == "d" || attribute_view == "points") {
            // A path's points follow its M and L commands, a polyline's are
            // the pairs of its list.
            const std::size_t points =
                attribute_view == "d" ? static_cast<std::size_t>(std::count_if(
                                            value.begin(), value.end(),
                                            [](char c) { return std::strchr("MLml", c) != nullptr; }))
                                      : static_cast<std::size_t>(std::count(value.begin(), value.end(), ','));
            if (points > max_path_points_)
                return fail("the " + attribute + " of <" + tag + "> holds " + std::to_string(points) +
                            " points, more than " + std::to_string(max_path_points_));
        }
        static const std::set<std::string_view> geometry = {
            "x",      "y",      "x1", "y1",      "x2",        "y2",        "dx",
            "dy",     "cx",     "cy", "r",       "rx",        "ry",        "width",
            "height", "points", "d",  "viewBox", "transform", "font-size", "stroke-width"};
        // These attributes hold numbers, lists of numbers or transform functions, so the words are
        // looked for anywhere in the value. Other attributes, such as a class or an id, may
        // contain "nan" or "inf" freely.
        if (geometry.count(attribute_view) != 0) {
            const auto holds = [&](std::string_view word) {
                return std::search(value.begin(), value.end(), word.begin(), word.end(),
                                   [](char a, char b) { return lower(a) == b; }) != value.end();
            };
            if (holds("nan") || holds("inf"))
                return fail("the " + attribute + " of <" + tag + "> is not a finite number: " + shown(value));
        }
    }

    // One element with everything inside it; at_ is at its "<".
    void element()
    {
        // The names of the open tags, innermost last. Keeping them here and not in recursive calls
        // means that deep nesting in the input does not use up the call stack.
        std::vector<std::string_view> open;
        // The body runs once before open is tested, since it is empty until the root's start tag
        // is read. A root that closes itself leaves it empty, and the loop ends after that one
        // pass.
        do {
            if (starts("</")) {
                at_ += 2;
                const std::string_view tag = name();
                while (at_ < text_.size() && is_xml_space(text_[at_]))
                    ++at_;
                if (!fault_.empty())
                    return;
                if (!starts(">"))
                    return fail("the end tag </" + std::string(tag) + " is not closed");
                ++at_;
                // An end tag must match the innermost open one, so "<g><a></g>" fails at "</g>"
                // with a still open.
                if (open.empty() || open.back() != tag)
                    return fail("</" + std::string(tag) + "> closes " +
                                (open.empty() ? "nothing" : "<" + std::string(open.back()) + ">"));
                open.pop_back();
            } else if (starts("<!--")) {
                comment();
            } else if (starts("<![CDATA[")) {
                // Skipped as a whole: a "<" or an "&" in it is plain text and must not be read as
                // markup.
                const std::size_t end = text_.find("]]>", at_);
                if (end == std::string_view::npos)
                    return fail("a CDATA section that is not closed");
                at_ = end + 3;
            } else if (starts("<?")) {
                instruction();
            } else if (starts("<")) {
                start_tag(open);
            } else {
                // Also taken at the end of the text, where no opening matches; text() then reports
                // the element that is still open.
                text();
            }
        } while (fault_.empty() && !open.empty());
    }

    void start_tag(std::vector<std::string_view>& open)
    {
        ++at_;
        const std::string_view tag_name = name();
        if (!fault_.empty())
            return;
        const std::string tag(tag_name);  // for the messages
        // An empty stack means that this tag is the root.
        if (open.empty() && tag != "svg")
            return fail("the root element is <" + tag + ">, not <svg>");
        std::vector<std::string_view> attributes;
        bool svg_namespace = false;
        for (;;) {
            const std::size_t before = at_;
            while (at_ < text_.size() && is_xml_space(text_[at_]))
                ++at_;
            if (at_ >= text_.size())
                return fail("the tag <" + tag + " is not closed");
            // A tag that closes itself is not pushed, as no end tag will come to pop it.
            if (starts("/>")) {
                at_ += 2;
                break;
            }
            if (starts(">")) {
                ++at_;
                open.push_back(tag_name);
                break;
            }
            // Compares with the position before the blanks were skipped: in x="1"y="2" nothing was
            // skipped before y, which XML forbids.
            if (at_ == before)
                return fail("an attribute of <" + tag + "> not set apart by a blank");
            const std::string_view attribute = name();
            if (!fault_.empty())
                return;
            if (std::find(attributes.begin(), attributes.end(), attribute) != attributes.end())
                return fail("<" + tag + "> has two attributes " + std::string(attribute));
            attributes.push_back(attribute);
            while (at_ < text_.size() && is_xml_space(text_[at_]))
                ++at_;
            if (!starts("="))
                return fail("the attribute " + std::string(attribute) + " of <" + tag + "> has no value");
            ++at_;
            while (at_ < text_.size() && is_xml_space(text_[at_]))
                ++at_;
            // at_ is on the opening quote here. After the call it is one past the closing quote,
            // so the value runs from value_start to at_ - 1.
            const std::size_t value_start = at_ + 1;
            attribute_value(tag_name, attribute);
            if (!fault_.empty())
                return;
            // The tag is pushed only when its ">" is read, so while its attributes are read an
            // empty stack still means the root.
            if (open.empty() && attribute == "xmlns" &&
                text_.substr(value_start, at_ - 1 - value_start) == "http://www.w3.org/2000/svg")
                svg_namespace = true;
        }
        const bool named = std::find(attributes.begin(), attributes.end(), "xmlns") != attributes.end();
        if (tag == "svg" && named && !svg_namespace)
            return fail("the root element is not in the SVG namespace");
        if (tag == "svg" && !named)
            return fail("the root element names no namespace");
    }

    // Character data up to the next "<".
    void text()
    {
        while (fault_.empty() && at_ < text_.size() && text_[at_] != '<') {
            const char c = text_[at_];
            const auto b = static_cast<unsigned char>(c);
            if ((b < 0x20 && !is_xml_space(c)) || b == 0x7F)
                return fail("a control character in the text");
            // XML does not allow the end mark of a CDATA section in plain text.
            if (starts("]]>"))
                return fail("]]> in the text");
            if (c == '&')
                reference();
            else
                ++at_;
        }
        if (at_ >= text_.size())
            fail("the document ends inside an element");
    }

    std::string_view text_;
    std::size_t max_path_points_;
    std::size_t at_ = 0;
    std::string fault_;
};

}  // namespace

// Returns the first fault with its byte position, or an empty string. max_path_points applies to
// each path or polyline alone, not to the picture's total.
std::string svg_fault(std::string_view text, std::size_t max_path_points)
{
    return xml_reader(text, max_path_points).read();
}

// ---- The table ----

std::string csv_fault(std::string_view text, const csv_layout& layout)
{
    // More than a rule of the format: the loops below read text[at] without a bounds check and
    // rely on this last line feed to stop them.
    if (text.empty() || text.back() != '\n')
        return "the table does not end with a line feed";
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '"') {
            // A quoted cell: its quotes doubled, closed before the separator.
            for (++at;; ++at) {
                if (at >= text.size())
                    return "a quoted cell that is not closed in row " + std::to_string(rows.size() + 1);
                // A doubled quote stands for one: "a""b" yields the cell a"b. A single quote ends
                // the cell. Separators and line feeds before that belong to the cell.
                if (text[at] == '"') {
                    if (at + 1 < text.size() && text[at + 1] == '"') {
                        cell += '"';
                        ++at;
                        continue;
                    }
                    ++at;
                    break;
                }
                cell += text[at];
            }
            // at is still inside the text, since the last character is a line feed and the closing
            // quote therefore cannot be it. Once this test passes, at is on a separator and the
            // loop for unquoted cells does nothing.
            if (text[at] != ',' && text[at] != '\n')
                return "more after a quoted cell in row " + std::to_string(rows.size() + 1);
        }
        while (text[at] != ',' && text[at] != '\n') {
            if (text[at] == '"' || text[at] == '\r')
                return "a quote or a carriage return inside an unquoted cell of row " +
                       std::to_string(rows.size() + 1);
            cell += text[at++];
        }
        row.push_back(cell);
        cell.clear();
        // The separator is consumed either way, but only a line feed finishes the row. So "a,\n"
        // is a row of two cells, the second empty. As the text ends with a line feed, no row is
        // left unfinished and rows[0] exists.
        if (text[at++] == '\n') {
            rows.push_back(row);
            row.clear();
        }
    }
    // A table with no waveforms is its empty header alone.
    const std::size_t columns = rows[0].size() == 1 && rows[0][0].empty() ? 0 : rows[0].size();
    if (columns != layout.columns)
        return "a header of " + std::to_string(columns) + " cells, not " + std::to_string(layout.columns);
    if (columns == 0 && rows.size() > 1)
        return "rows below an empty header";
    // The subtraction cannot wrap, as the header is always there.
    if (rows.size() - 1 != layout.rows)
        return std::to_string(rows.size() - 1) + " rows below the header, not " + std::to_string(layout.rows);
    // Each column's abscissa column: the nearest at or before it.
    std::vector<std::size_t> abscissa_of(columns, 0);
    // With abscissae 0 and 3 among five columns the result is 0, 0, 0, 3, 3. Column 0 must be an
    // abscissa, or the lookup at c - 1 would start before the first column.
    for (std::size_t c = 0; c < columns; ++c) {
        const bool is_abscissa =
            std::find(layout.abscissae.begin(), layout.abscissae.end(), c) != layout.abscissae.end();
        if (c == 0 && !is_abscissa)
            return "the first column is no abscissa";
        abscissa_of[c] = is_abscissa ? c : abscissa_of[c - 1];
    }
    std::vector<double> last(columns, 0);
    // Set only for abscissa columns, once their first empty cell has been met, and never cleared.
    std::vector<bool> ended(columns, false);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        // Counts the header as row 1, so the first row of values is row 2 in messages.
        const std::string where = "row " + std::to_string(r + 1);
        if (rows[r].size() != columns)
            return where + " has " + std::to_string(rows[r].size()) + " cells, the header " +
                   std::to_string(columns);
        bool any = false;
        for (std::size_t c = 0; c < columns; ++c) {
            const std::string& number = rows[r][c];
            const bool abscissa = abscissa_of[c] == c;
            if (number.empty()) {
                // An axis with fewer samples ends early; a waveform leaves a
                // cell empty past its shown part and where a sample overflowed.
                if (abscissa && r == 1)
                    return where + " holds no abscissa";
                ended[c] = ended[c] || abscissa;
                continue;
            }
            if (ended[c])
                return where + " holds an abscissa below an empty one";
            // An abscissa stands to the left of its waveforms, so its cell of this row has been
            // handled and ended is up to date.
            if (ended[abscissa_of[c]] || rows[r][abscissa_of[c]].empty())
                return where + " holds a value where its abscissa has none";
            double value = 0;
            // from_chars ignores the locale and takes neither leading blanks nor a plus sign. It
            // does read "inf" and "nan", hence the separate test for a finite value; "1e999" is
            // out of range and sets ec.
            const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
            if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
                return where + " holds " + shown(number) + ", not a finite number";
            // Equal neighbours are allowed, so a waveform may step at one abscissa. The first row
            // is exempt because last starts at 0, and an axis may begin below that.
            if (abscissa && r > 1 && value < last[c])
                return where + " holds an abscissa below the one before it";
            last[c] = value;
            any = true;
        }
        // A row of separators alone is refused: the table should have ended with its longest axis.
        if (!any)
            return where + " is empty";
    }
    return std::string();
}
