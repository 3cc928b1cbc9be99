#include "netlist/line_reader.h"

#include <gtest/gtest.h>

#include "support/scratch.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "circuit/file_reading.h"
#include "circuit/text.h"

namespace {

// Every statement line of a netlist text, then "<end>" or "<subckt>" for the
// way the input ended (a too-long line shows as "<long>" and its text).
std::vector<std::string> statements_of(const std::string& bytes)
{
    const scratch_file input("line-reader", bytes);
    std::FILE* file = input.get();
    reset_line_reader();
    std::vector<std::string> out;
    // Room for 511 characters and the terminator, which is where the length limit in the tests
    // below comes from.
    char buffer[512];
    for (;;) {
        const netlist_line result = next_netlist_line(file, buffer);
        if (result == netlist_line::statement) {
            out.emplace_back(buffer);
        } else if (result == netlist_line::too_long) {
            out.push_back("<long>" + std::string(buffer));
        } else {
            out.emplace_back(result == netlist_line::end_of_input ? "<end>" : "<subckt>");
            if (result == netlist_line::subcircuit_error) {
                // With this result the buffer carries a message instead of a netlist line.
                EXPECT_STREQ(buffer, "Invalid .SUBCKT format");
            }
            break;
        }
    }
    return out;
}

using lines = std::vector<std::string>;

// One physical line as a reader gave it: its text, whether it was too long,
// and the line it starts on (0 for an empty text).
struct physical_line {
    std::string text;
    bool long_line = false;
    std::int32_t line = 0;
    bool operator==(const physical_line&) const = default;
};

// The lines of a file with no continuation lines as read_logical_line gives
// them, up to the end of the input.
std::vector<physical_line> logical_lines_of(std::FILE* file)
{
    reset_line_reader();
    std::vector<physical_line> out;
    char buffer[512];
    read_logical_line(file, buffer);  // only reads the first line ahead
    for (;;) {
        physical_line got;
        read_logical_line(file, buffer, &got.long_line, &got.line);
        got.text = buffer;
        if (got.text.empty() && !got.long_line)
            return out;
        out.push_back(got);
    }
}

// The same lines as read_line reads them one by one.
std::vector<physical_line> read_lines_of(std::FILE* file)
{
    std::vector<physical_line> out;
    char buffer[512];
    line_position position;
    physical_line got;
    while (read_line(file, buffer, &got.long_line, &position) != nullptr) {
        got.text = buffer;
        got.line = got.text.empty() ? 0 : static_cast<std::int32_t>(position.line);
        out.push_back(got);
    }
    return out;
}

// Pseudo-random lines of every kind the piece rules tell apart: short ones,
// ones around 511 characters, long ones, with NUL bytes, carriage returns,
// other controls and blanks anywhere, and no final line break at times.
std::string random_lines(std::uint32_t seed, std::size_t size)
{
    const char alphabet[] = {'a', 'b',  'x',  '1',  '.',    '*',    ' ',
                             ' ', '\t', '\r', '\0', '\x01', '\x7f', '\xe9'};
    auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    std::string out;
    while (out.size() < size) {
        const std::uint32_t kind = next(10);
        const std::size_t length = kind < 6 ? next(40) : kind < 8 ? 505 + next(12) : 512 + next(900);
        for (std::size_t i = 0; i < length; ++i)
            out += alphabet[next(sizeof alphabet)];
        out += '\n';
    }
    if (seed % 2 == 0)
        out.pop_back();
    return out;
}

}  // namespace

TEST(LineReaderTest, ContinuationsCommentsAndBlankLines)
{
    struct row {
        const char* what;
        std::string input;
        lines expected;
    };
    // Only the + is removed when lines are joined, so the blank after it matters: "R1 1 2" with "+
    // 10k" gives "R1 1 2 10k", but with "+10k" it gives "R1 1 210k". A continuation belongs to the
    // line before it even across blank lines, and shares its fate if that line is a comment.
    const row rows[] = {
        {"continuation with blank", "R1 1 2\n+ 10k\n", {"R1 1 2 10k", "<end>"}},
        {"continuation without blank", "R1 1 2\n+10k\n", {"R1 1 210k", "<end>"}},
        {"several continuations",
         "V1 1 0\n+ PWL(0 0\n+ 1 1)\nR1 1 0 1\n",
         {"V1 1 0 PWL(0 0 1 1)", "R1 1 0 1", "<end>"}},
        {"continued comment", "* note\n+ R9 1 0 1\nR1 1 2 3\n", {"R1 1 2 3", "<end>"}},
        {"first line continues nothing", "+R1 1 2 3\nC1 1 0 1\n", {"R1 1 2 3", "C1 1 0 1", "<end>"}},
        {"blank lines inside a continuation", "R1 1 2\n   \n\t\r\n\n+ 5\n", {"R1 1 2 5", "<end>"}},
        {"only first column comments", " * R1\n*R2\n", {" * R1", "<end>"}},
        {"no final line break", "R1 1 0 5\nC1 1 0 1", {"R1 1 0 5", "C1 1 0 1", "<end>"}},
        {"empty file", "", {"<end>"}},
        {"only comments and blanks", "* a\n\n  \n*b", {"<end>"}},
        {"lone plus line", "+\n", {"<end>"}},
        {"CRLF line ends", "R1 1 2\r\n+ 3\r\n", {"R1 1 2 3", "<end>"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(statements_of(r.input), r.expected);
    }
}

// The last line of a file without a line feed arrives after the block read
// before it is used up: it is read whole even when it is longer than what
// was read of the block before it.
TEST(LineReaderTest, LastLineWithoutLineFeedAfterShorterLines)
{
    struct row {
        const char* what;
        std::string input;
        lines expected;
    };
    const row rows[] = {
        {"short title", "T\nR1 1 0 5", {"T", "R1 1 0 5", "<end>"}},
        {"blank lines before", "\n\nR1 1 0 5", {"R1 1 0 5", "<end>"}},
        {"a line as long as the one before", "R1 1\nR2 1 0", {"R1 1", "R2 1 0", "<end>"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(statements_of(r.input), r.expected);
    }
}

TEST(LineReaderTest, DefinitionBlocks)
{
    struct row {
        const char* what;
        std::string input;
        lines expected;
    };
    // A bare .ENDS closes every open block and is harmless when none is open; a named one closes a
    // single block and is an error when none is open. After ".ENDS B" block A is still open, so R2
    // is swallowed and the input ends in an error. Continuations are joined first, so ".ENDS" and
    // "+ A" act as ".ENDS A".
    const row rows[] = {
        {"named block",
         "R1 1 0 1\n.SUBCKT FILTER a b\nR2 a b 1\n.END\n.ends FILTER\nC1 1 0 1\n",
         {"R1 1 0 1", "C1 1 0 1", "<end>"}},
        {"bare ends closes all", ".subckt A\n.SUBCKT B\nR1 1 2 3\n.ENDS\nR2 1 0 1\n", {"R2 1 0 1", "<end>"}},
        {"named ends closes inner only", ".SUBCKT A\n.SUBCKT B\n.ENDS B\nR2 1 0 1\n", {"<subckt>"}},
        {"block open at the end", "R1 1 0 1\n.SUBCKT A\n", {"R1 1 0 1", "<subckt>"}},
        {"stray named ends then line", "R1 1 0 1\n.ENDS X\nR2 1 0 1\n", {"R1 1 0 1", "<subckt>"}},
        {"stray named ends at the end", ".ENDS X\n", {"<subckt>"}},
        {"stray bare ends", ".ENDS\nR1 1 0 1\n", {"R1 1 0 1", "<end>"}},
        {"ends continued by a name", ".SUBCKT A\n.ENDS\n+ A\nR1 1 0 1\n", {"R1 1 0 1", "<end>"}},
        {"comment inside a block",
         ".SUBCKT A\n* .ENDS\nR9 1 0 1\n.ENDS A\nR1 1 0 1\n",
         {"R1 1 0 1", "<end>"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(statements_of(r.input), r.expected);
    }
}

TEST(LineReaderTest, DeepAndUnbalancedBlocks)
{
    std::string open;
    std::string close;
    for (int i = 0; i < 20000; ++i) {
        open += ".SUBCKT S" + std::to_string(i) + "\n";
        close += ".ENDS S" + std::to_string(i) + "\n";
    }
    // The closing lines run from S0 upward although S19999 is the innermost block, so the balance
    // must not depend on closing the innermost name first.
    EXPECT_EQ(statements_of(open + "R1 1 0 1\n" + close + "R2 1 0 1\n"), (lines{"R2 1 0 1", "<end>"}));
    EXPECT_EQ(statements_of(open + "R1 1 0 1\n"), (lines{"<subckt>"}));
    EXPECT_EQ(statements_of("R1 1 0 1\n" + close), (lines{"R1 1 0 1", "<subckt>"}));
}

// A physical line longer than 511 characters is never split into lines: its
// logical line is too long (quoted by its first 511 characters), a comment or
// a line inside a definition block is skipped whole, and a line of exactly 511
// characters, or one whose extra characters are only trailing controls, is an
// ordinary line.
TEST(LineReaderTest, OverlongPhysicalLineIsNeverSplit)
{
    const std::string head = "R1 1 0 " + std::string(504, '9');  // 511 characters
    ASSERT_EQ(head.size(), 511u);
    const std::string blanks(600, ' ');
    struct row {
        const char* what;
        std::string input;
        lines expected;
    };
    // In the third row "* " and 509 dashes make exactly 511 characters, so a reader working in
    // pieces of that size would take "R9 1 0 5" for a new element. In the long continuation "R1 1
    // 0 " is 7 characters, which leaves 504 of the ones in the quoted text. A line that opens with
    // 511 blanks is still too long, not blank, because words follow.
    const row rows[] = {
        {"element line", head + "kohm more\n+ x\nC1 1 0 1\n", {"<long>" + head, "C1 1 0 1", "<end>"}},
        {"comment", "*" + std::string(600, 'c') + " R9 1 0 5\nC1 1 0 1\n", {"C1 1 0 1", "<end>"}},
        {"comment piece like an element", "* " + std::string(509, '-') + "R9 1 0 5\n", {"<end>"}},
        {"long continuation of a comment",
         "* a\n+" + std::string(600, 'x') + "\nC1 1 0 1\n",
         {"C1 1 0 1", "<end>"}},
        {"long continuation",
         "R1 1 0\n+ " + std::string(600, '1') + "\n",
         {"<long>R1 1 0 " + std::string(504, '1'), "<end>"}},
        {"inside a block", ".SUBCKT A\n" + head + "x\n.ENDS\nC1 1 0 1\n", {"C1 1 0 1", "<end>"}},
        {"words only past 511 blanks", blanks + "R9 1 0 5\n", {"<long>" + std::string(511, ' '), "<end>"}},
        {"exactly 511", head + "\nC1 1 0 1\n", {head, "C1 1 0 1", "<end>"}},
        {"trailing controls past 511", head + "\r\t\r\n", {head, "<end>"}},
        {"exactly 511 at the end of the file", head, {head, "<end>"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(statements_of(r.input), r.expected);
    }
}

TEST(LineReaderTest, OverlongLogicalLineIsRefusedAndReadingGoesOn)
{
    std::string input = "V1 1 0 PWL(\n";
    for (int i = 0; i < 5000; ++i)
        input += "+ " + std::to_string(i) + " 1\n";
    input += "R1 1 0 1\n";
    const lines got = statements_of(input);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].rfind("<long>V1 1 0 PWL( 0 1 1 1 2 1", 0), 0u);
    EXPECT_EQ(got[0].size(), std::string("<long>").size() + 511);
    EXPECT_EQ(got[1], "R1 1 0 1");
    EXPECT_EQ(got[2], "<end>");

    // Inside a definition block or a comment such a line is skipped quietly.
    std::string filler;
    // Each line adds 10 characters once its + is gone, so the filler comes to 1000, well past 511,
    // though no physical line is long.
    for (int i = 0; i < 100; ++i)
        filler += "+ 123456789\n";
    EXPECT_EQ(statements_of(".SUBCKT A\nR9 1 0\n" + filler + ".ENDS\n*\n" + filler + "R1 1 0 1\n"),
              (lines{"R1 1 0 1", "<end>"}));
}

TEST(LineReaderTest, LogicalLinesAndReset)
{
    const scratch_file input("line-reader", "title\nR1 1 2\n+ 3\n");
    std::FILE* file = input.get();
    reset_line_reader();
    char buffer[512];
    // Right after a reset nothing has been read ahead yet.
    EXPECT_STREQ(read_logical_line(file, buffer), "");
    // Each call returns the line read ahead before it and fetches the next, which is why the first
    // call after a reset returns an empty string and the title arrives with the second.
    EXPECT_STREQ(g_pending_line, "title");
    EXPECT_STREQ(read_logical_line(file, buffer), "title");
    bool overflow = true;
    EXPECT_STREQ(read_logical_line(file, buffer, &overflow), "R1 1 2 3");
    EXPECT_FALSE(overflow);
    EXPECT_STREQ(read_logical_line(file, buffer), "");
    EXPECT_STREQ(g_pending_line, "");

    // A second pass over the rewound file starts clean only after a reset.
    std::rewind(file);
    read_logical_line(file, buffer);
    read_logical_line(file, buffer);
    EXPECT_STREQ(g_pending_line, "R1 1 2");
    std::rewind(file);
    // Rewinding moves only the file position. Without this reset the pending "R1 1 2" would come
    // out ahead of the title.
    reset_line_reader();
    ASSERT_EQ(next_netlist_line(file, buffer), netlist_line::statement);
    EXPECT_STREQ(buffer, "title");
}

TEST(LineReaderTest, StatementsTellThePhysicalLineTheyStartOn)
{
    struct row {
        const char* what;
        std::string input;
        std::vector<std::int32_t> lines;  // of each statement, in order
        // Tells for each statement whether a comment was skipped since the previous statement;
        // blank lines and definition blocks in between do not clear it.
        std::vector<bool> comment_before;
    };
    const std::string long_line = "R2 1 0 " + std::string(600, '5');
    const row rows[] = {
        {"blank lines, comments and blocks count",
         "* c\n\nR1 1 0\n  \t\n+ 10k\n* d\n+ more of d\n.SUBCKT F 1 2\nR9 1 2 5\n.ENDS F\nV1 1 0 5\r\n",
         {3, 11},
         {true, true}},
        {"a first continuation starts on its own line", "\n+R1 1 0 5\nR2 1 0 5", {2, 3}, {false, false}},
        {"a long physical line is one line",
         "*" + std::string(700, 'x') + "\nR1 1 0 5\n" + long_line + "\nR3 1 0 5\n",
         {2, 3, 4},
         {true, false, false}},
        {"a line of 511 characters and its line feed",
         std::string(511, 'x') + "\n" + "R1 1 0 5\n",
         {1, 2},
         {false, false}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const scratch_file input("line-numbers", r.input);
        reset_line_reader();
        std::vector<std::int32_t> found;
        std::vector<bool> comments;
        char buffer[512];
        netlist_line_origin origin;
        for (;;) {
            const netlist_line result = next_netlist_line(input.get(), buffer, &origin);
            // Too-long lines are recorded too, because they carry an origin just as statements do.
            if (result != netlist_line::statement && result != netlist_line::too_long)
                break;
            found.push_back(origin.line);
            comments.push_back(origin.comment_before);
        }
        EXPECT_EQ(found, r.lines);
        EXPECT_EQ(comments, r.comment_before);
    }
}

// The netlist reader takes the file's bytes a block at a time; its physical
// lines, line numbers and long-line flags are exactly those of read_line, also
// for lines that straddle a block and for NUL bytes inside lines.
TEST(LineReaderTest, PhysicalLinesAreThoseOfReadLine)
{
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string bytes = random_lines(seed, 200000);
        const scratch_file blocks("block-lines", bytes);
        const scratch_file pieces("piece-lines", bytes);
        const std::vector<physical_line> expected = read_lines_of(pieces.get());
        ASSERT_GT(expected.size(), 300u);
        EXPECT_EQ(logical_lines_of(blocks.get()), expected);
    }
}

// A read that fails part way ends the lines there: what came before it is
// exactly the start of the complete lines, and the failure is told.
TEST(LineReaderTest, FailedReadEndsTheLines)
{
    const std::string bytes = random_lines(7, 200000);
    const scratch_file complete("block-lines", bytes);
    const std::vector<physical_line> all = logical_lines_of(complete.get());
    for (std::int64_t k = 0; k < 4; ++k) {
        SCOPED_TRACE("read " + std::to_string(k));
        const scratch_file input("block-lines", bytes);
        g_reads_before_failure = k;
        const std::vector<physical_line> got = logical_lines_of(input.get());
        g_reads_before_failure = -1;
        EXPECT_TRUE(read_failed(input.get()));
        ASSERT_LT(got.size(), all.size());
        EXPECT_TRUE(std::equal(got.begin(), got.end(), all.begin()));
    }
}
