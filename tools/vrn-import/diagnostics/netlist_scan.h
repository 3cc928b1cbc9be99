// A second reading of a netlist file through the library's line reader, line
// for line as the netlist reader takes it, keeping the physical line each
// logical line starts on, so that reports can point into the file. It never
// touches the circuit record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One logical line: a physical line with the text of its "+" continuation
// lines appended.
struct scanned_line {
    // The physical line it starts on: 1-based, every line of the file counted,
    // blank lines, comments and definition blocks included.
    std::int32_t line = 0;
    // At most 511 characters, as the reader holds it: a view of the text the
    // scan keeps, with a NUL byte after it.
    std::string_view text;
    // The line holds more than 511 characters (a physical line of it, or its
    // continuations); the reader refuses such a line.
    bool too_long = false;
};

// Texts kept for views of them, each followed by a NUL byte, in blocks that
// never move: a view stays valid while the store lives, moves included.
class text_store {
public:
    text_store() = default;
    text_store(text_store&&) = default;
    text_store& operator=(text_store&&) = default;
    // A copy would leave the copied views on the original's blocks.
    text_store(const text_store&) = delete;
    text_store& operator=(const text_store&) = delete;

    // A kept copy of text.
    std::string_view keep(std::string_view text);

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = 0;      // bytes used of the last block
    std::size_t capacity_ = 0;  // size of the last block
};

struct netlist_scan {
    // The texts of the lines below.
    text_store texts;
    bool readable = false;  // the file could be opened
    bool sph_form = false;
    // The .spi title: the first line that is neither blank nor a comment nor
    // inside a definition block. Every pass skips it.
    std::optional<scanned_line> title;
    // True when comment lines stand before the title.
    bool comments_before_title = false;
    // The statement lines the reader's passes see, in file order: no title, no
    // comments, nothing inside a .SUBCKT ... .ENDS block, and nothing from the
    // first .END line on.
    std::vector<scanned_line> statements;
    // The block structure is broken (a block left open, or an .ENDS with a name
    // and no open block); the statements stop where the reader gives up.
    bool subcircuit_error = false;
};

// Reads the netlist at path in the spi or the sph form. A file that cannot be
// opened gives an empty scan with readable false. Bytes are read as the C
// runtime's text mode delivers them, so line ends count as the reader sees them.
netlist_scan scan_netlist(const std::string& path, bool sph_form);

// Reads a whole file as the C runtime's text mode delivers it; false when it
// cannot be opened.
bool read_text_file(const std::string& path, std::string& bytes);

// The words of a line, split at the reader's white space.
std::vector<std::string> line_words_of(std::string_view text);

// Where a word stands in its statement's text.
struct word_place {
    std::uint32_t start = 0;
    std::uint32_t size = 0;
};

// The words of a statement, read as views of its text.
class word_span {
public:
    word_span(const char* text, const word_place* places, std::size_t count)
        : text_(text), places_(places), count_(count)
    {
    }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::string_view operator[](std::size_t k) const
    {
        return std::string_view(text_ + places_[k].start, places_[k].size);
    }

private:
    const char* text_;
    const word_place* places_;
    std::size_t count_;
};

// The words of every statement, split once, in one list of places for all of
// them.
class statement_words {
public:
    std::size_t size() const { return statements_.size(); }
    // The words of statement i.
    word_span operator[](std::size_t i) const
    {
        const statement& s = statements_[i];
        const std::size_t begin = i == 0 ? 0 : statements_[i - 1].end;
        return word_span(s.text, places_.data() + begin, s.end - begin);
    }
    // Whether statement i holds a ';' or a '$', the marks an inline comment
    // would start with.
    bool has_comment_mark(std::size_t i) const { return statements_[i].comment_mark; }
    // Appends the words of one more statement's text, which must outlive them
    // and be followed by a NUL byte.
    void add(std::string_view text);
    void reserve(std::size_t statements);

private:
    struct statement {
        const char* text = nullptr;
        std::size_t end = 0;  // where its words end in places_
        bool comment_mark = false;
    };
    std::vector<word_place> places_;
    std::vector<statement> statements_;
};

// The statements as the reader's passes judge them, split once and shared by
// every diagnosis that reads their words: each statement's text (after its
// quoted expressions were replaced, when they were) and that text's words,
// one entry per statement of the scan. The texts are views of the scan's
// texts (which must outlive them) or of the replaced texts kept here; each
// ends where a NUL byte follows it, so that its data() is a C string.
struct split_statements {
    split_statements() = default;
    split_statements(split_statements&&) = default;
    split_statements& operator=(split_statements&&) = default;
    // A copy would view the replaced texts of the original.
    split_statements(const split_statements&) = delete;
    split_statements& operator=(const split_statements&) = delete;

    std::vector<std::string_view> texts;
    statement_words words;
    // The texts whose quoted expressions were replaced; a deque never moves
    // what it holds.
    std::deque<std::string> replaced;
};

// Splits the statements of scan, each with its quoted expressions replaced
// by replace (given the text, true with the replacement when it applies, false
// to keep the text as read).
template <class Replace>
split_statements split_statement_texts(const netlist_scan& scan, Replace&& replace)
{
    split_statements split;
    split.texts.reserve(scan.statements.size());
    split.words.reserve(scan.statements.size());
    std::string replaced;
    for (const scanned_line& line : scan.statements) {
        std::string_view text = line.text;
        if (replace(line.text, replaced))
            text = split.replaced.emplace_back(std::move(replaced));
        split.texts.push_back(text);
        split.words.add(text);
    }
    return split;
}

// The statements of scan split as read, without replacing anything.
split_statements split_statement_texts(const netlist_scan& scan);
