#include "diagnostics/netlist_scan.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <utility>

#include "circuit/fixed_text.h"
#include "circuit/text.h"
#include "netlist/line_reader.h"

namespace {

constexpr std::size_t k_read_size = 64 * 1024;  // bytes a read of a file asks the system for

// What the splitting of a statement tells its characters by: the reader's
// white space (blank, \t \n \v \f \r), the NUL byte after a text, and the
// marks an inline comment would start with.
enum : unsigned char {
    char_space = 1,
    char_end = 2,
    char_stop = char_space | char_end,
    char_comment_mark = 4
};

constexpr std::array<unsigned char, 256> char_classes = [] {
    std::array<unsigned char, 256> classes{};
    for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'})
        classes[static_cast<unsigned char>(c)] = char_space;
    classes[0] = char_end;
    classes[static_cast<unsigned char>(';')] = char_comment_mark;
    classes[static_cast<unsigned char>('$')] = char_comment_mark;
    return classes;
}();

// Whether the first word of a line is .END, in any case.
bool is_end_line(std::string_view text)
{
    if (!text.empty() && text[0] != '.' && !is_space_char(text[0]))
        return false;  // the commonest line: its first word starts at once, with no dot
    std::size_t start = 0;
    while (start < text.size() && is_space_char(text[start]))
        ++start;
    constexpr std::size_t end_size = 4;
    std::size_t size = 0;
    while (start + size < text.size() && !is_space_char(text[start + size]) && size <= end_size)
        ++size;
    if (size != end_size)
        return false;
    char word[end_size + 1] = {};
    text.copy(word, end_size, start);
    return compare_names(word, ".END") == 0;
}

}  // namespace

std::string_view text_store::keep(std::string_view text)
{
    const std::size_t size = text.size() + 1;
    if (capacity_ - used_ < size) {
        constexpr std::size_t block_size = 64 * 1024;
        capacity_ = std::max(block_size, size);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(capacity_));
        used_ = 0;
    }
    char* kept = blocks_.back().get() + used_;
    text.copy(kept, text.size());
    kept[text.size()] = '\0';
    used_ += size;
    return std::string_view(kept, text.size());
}

std::vector<std::string> line_words_of(std::string_view text)
{
    std::vector<std::string> words;
    words.reserve(8);  // a netlist line seldom has more: one allocation, not four
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_space_char(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !is_space_char(text[i]))
            ++i;
        if (i > start)
            words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

void statement_words::add(std::string_view text)
{
    // The NUL byte after the text stops every loop at its end. A NUL byte
    // within it (never in a line the reader holds) belongs to its word, as
    // it is no white space.
    const char* p = text.data();
    const char* const end = p + text.size();
    const auto class_of = [](const char* at) { return char_classes[static_cast<unsigned char>(*at)]; };
    unsigned char seen = 0;  // the classes of the words' characters
    unsigned char c = class_of(p);
    for (;;) {
        while (c & char_space)
            c = class_of(++p);
        if (p >= end)
            break;
        const char* const start = p;
        for (;;) {
            do {
                seen |= c;
                c = class_of(++p);
            } while (!(c & char_stop));
            if ((c & char_space) || p >= end)
                break;
            // A NUL byte within the text: the word goes on.
        }
        places_.push_back(
            {static_cast<std::uint32_t>(start - text.data()), static_cast<std::uint32_t>(p - start)});
    }
    statements_.push_back({text.data(), places_.size(), (seen & char_comment_mark) != 0});
}

void statement_words::reserve(std::size_t statements)
{
    // An element line has its name, two nodes and a value, some lines more:
    // room for a few more than that, so that the list seldom grows.
    constexpr std::size_t words_per_statement = 4;
    places_.reserve(statements * words_per_statement + statements / 2);
    statements_.reserve(statements);
}

split_statements split_statement_texts(const netlist_scan& scan)
{
    return split_statement_texts(scan, [](std::string_view, std::string&) { return false; });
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
    // Large pieces straight into the text: few reads of the system for a large file.
    for (;;) {
        const std::size_t had = bytes.size();
        bytes.resize(had + k_read_size);
        const std::size_t n = std::fread(bytes.data() + had, 1, k_read_size, file.get());
        bytes.resize(had + n);
        if (n < k_read_size)
            break;
    }
    return true;
}

netlist_scan scan_netlist(const std::string& path, bool sph_form)
{
    struct closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    netlist_scan scan;
    // A buffer of the stream's own, larger than the runtime's, for fewer reads
    // of the system; it outlives the stream.
    const auto stream_buffer = std::make_unique_for_overwrite<char[]>(k_read_size);
    std::unique_ptr<std::FILE, closer> file(std::fopen(path.c_str(), "r"));
    if (!file)
        return scan;
    std::setvbuf(file.get(), stream_buffer.get(), _IOFBF, k_read_size);
    scan.readable = true;
    scan.sph_form = sph_form;
    // The library's own line reader, so that every rule of pieces,
    // continuations, comments and blocks is the reader's.
    reset_line_reader();
    char buffer[k_text_size];
    netlist_line_origin origin;
    const auto take = [&](scanned_line& line) {
        const netlist_line result = next_netlist_line(file.get(), buffer, &origin);
        line = scanned_line{origin.line, scan.texts.keep(buffer), result == netlist_line::too_long};
        return result;
    };
    scanned_line line;
    if (!sph_form) {
        const netlist_line r = take(line);
        if (r == netlist_line::subcircuit_error) {
            scan.subcircuit_error = true;
            return scan;
        }
        if (r == netlist_line::statement || r == netlist_line::too_long) {
            scan.comments_before_title = origin.comment_before;
            scan.title = line;
        }
    }
    for (;;) {
        const netlist_line r = take(line);
        if (r == netlist_line::end_of_input)
            break;
        if (r == netlist_line::subcircuit_error) {
            scan.subcircuit_error = true;
            break;
        }
        if (is_end_line(line.text))
            break;
        scan.statements.push_back(line);
    }
    reset_line_reader();
    return scan;
}
