#include "diagnostics/netlist_scan.h"

#include <cstdio>
#include <memory>

#include "circuit/fixed_text.h"
#include "circuit/text.h"

namespace {

bool is_printable(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x20 && b <= 0x7E;
}

bool has_word(const std::string& text)
{
    for (const char c : text)
        if (!is_space_char(c))
            return true;
    return false;
}

using piece = scanned_line;

}  // namespace

std::string kept_text_of(std::string piece)
{
    // A NUL byte ends the text the reader looks at.
    const std::size_t nul = piece.find('\0');
    if (nul != std::string::npos)
        piece.resize(nul);
    while (!piece.empty() && !is_printable(piece.back()))
        piece.pop_back();
    return piece;
}

std::vector<scanned_line> physical_lines_of(const std::string& bytes)
{
    std::vector<piece> pieces;
    std::size_t pos = 0;
    std::int32_t line = 1;
    while (pos < bytes.size()) {
        const std::int32_t start_line = line;
        std::size_t end = pos;
        while (end < bytes.size() && end - pos < k_text_max) {
            if (bytes[end++] == '\n') {
                ++line;
                break;
            }
        }
        std::string text = kept_text_of(bytes.substr(pos, end - pos));
        pos = end;
        if (has_word(text))
            pieces.push_back({start_line, std::move(text), false});
    }
    return pieces;
}

namespace {

// The logical-line layer over the pieces: one piece read ahead, continuation
// pieces appended, comments and definition blocks dropped.
class line_source {
public:
    explicit line_source(std::vector<piece> pieces) : pieces_(std::move(pieces)) {}

    enum class result { statement, end_of_input, subcircuit_error };

    result next_statement(scanned_line& out)
    {
        std::int64_t depth = 0;
        for (;;) {
            next_logical(out);
            const char* first = token_at(out.text.c_str(), 0);
            if (first == nullptr) {
                if (pending_)
                    continue;
                break;
            }
            if (out.text[0] == '*')
                continue;
            std::string word;
            while (*first != '\0' && !is_space_char(*first))
                word += *first++;
            if (compare_names(word.c_str(), ".SUBCKT") == 0) {
                ++depth;
                continue;
            }
            if (compare_names(word.c_str(), ".ENDS") == 0) {
                if (token_at(out.text.c_str(), 1) != nullptr)
                    --depth;
                else
                    depth = 0;
                continue;
            }
            if (depth == 0)
                return result::statement;
            if (depth < 0)
                break;
        }
        return depth == 0 ? result::end_of_input : result::subcircuit_error;
    }

    // True once a comment line has been passed over.
    bool comment_seen() const { return comment_seen_; }

private:
    void next_logical(scanned_line& out)
    {
        out = scanned_line{};
        if (pending_) {
            out.line = pending_->line;
            out.text = pending_->text;
            pending_.reset();
        }
        while (next_ < pieces_.size()) {
            const piece& p = pieces_[next_++];
            if (p.text[0] != '+') {
                pending_ = p;
                break;
            }
            if (out.line == 0)
                out.line = p.line;
            const std::size_t room = k_text_max - out.text.size();
            const std::size_t more = p.text.size() - 1;
            if (more > room)
                out.too_long = true;
            out.text.append(p.text, 1, more < room ? more : room);
        }
        if (!out.text.empty() && out.text[0] == '*' && token_at(out.text.c_str(), 0) != nullptr)
            comment_seen_ = true;
    }

    std::vector<piece> pieces_;
    std::size_t next_ = 0;
    std::optional<piece> pending_;
    bool comment_seen_ = false;
};

}  // namespace

std::vector<std::string> line_words_of(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_space_char(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !is_space_char(text[i]))
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

netlist_scan scan_netlist_text(const std::string& text, bool sph_form)
{
    netlist_scan scan;
    scan.readable = true;
    scan.sph_form = sph_form;
    line_source source(physical_lines_of(text));
    scanned_line line;
    if (!sph_form) {
        const line_source::result r = source.next_statement(line);
        if (r == line_source::result::subcircuit_error) {
            scan.subcircuit_error = true;
            return scan;
        }
        if (r == line_source::result::statement) {
            scan.comments_before_title = source.comment_seen();
            scan.title = line;
        }
    }
    for (;;) {
        const line_source::result r = source.next_statement(line);
        if (r == line_source::result::end_of_input)
            break;
        if (r == line_source::result::subcircuit_error) {
            scan.subcircuit_error = true;
            break;
        }
        const std::vector<std::string> words = line_words_of(line.text);
        if (!words.empty() && compare_names(words[0].c_str(), ".END") == 0)
            break;
        scan.statements.push_back(line);
    }
    return scan;
}

bool read_text_file(const std::string& path, std::string& bytes)
{
    struct closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    // Text mode, as the readers open their files: the runtime turns line ends
    // into line feeds where the platform writes them otherwise.
    std::unique_ptr<std::FILE, closer> file(std::fopen(path.c_str(), "r"));
    bytes.clear();
    if (!file)
        return false;
    char chunk[4096];
    for (;;) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
        bytes.append(chunk, n);
        if (n < sizeof chunk)
            break;
    }
    return true;
}

netlist_scan scan_netlist(const std::string& path, bool sph_form)
{
    std::string bytes;
    if (!read_text_file(path, bytes))
        return netlist_scan{};
    return scan_netlist_text(bytes, sph_form);
}
