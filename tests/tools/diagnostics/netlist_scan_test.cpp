// The second reading of a netlist: logical lines with the physical line each
// starts on, as the reader's passes see them.
#include "diagnostics/netlist_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/scratch.h"

namespace {

// Scans text written as a netlist file.
netlist_scan scan_netlist_text(const std::string& text, bool sph_form)
{
    // The one flag picks both the suffix of the file and the form the scan is told, so the two
    // cannot disagree. The folder object must stay alive until scan_netlist has read the file.
    const scratch_folder dir("netlist-scan");
    return scan_netlist(dir.write(sph_form ? "scanned.sph" : "scanned.spi", text), sph_form);
}

// Reduces a scan to pairs of line number and text, in the order of the statements, so that a whole
// scan is compared in one EXPECT_EQ. The too_long mark is dropped; tests that need it read the
// statements themselves.
std::vector<std::pair<std::int32_t, std::string>> lines_of(const netlist_scan& scan)
{
    std::vector<std::pair<std::int32_t, std::string>> lines;
    for (const scanned_line& line : scan.statements)
        lines.emplace_back(line.line, line.text);
    return lines;
}

}  // namespace

TEST(NetlistScan, CountsEveryPhysicalLineAndSkipsWhatTheReaderSkips)
{
    const netlist_scan scan = scan_netlist_text(
        "* comment\n"                // 1
        "Title line\n"               // 2
        "\n"                         // 3
        "R1 1 0\n"                   // 4
        "  \t\n"                     // 5: blank, does not break the continuation
        "+ 10k\n"                    // 6
        "* c\n"                      // 7
        "+ continues the comment\n"  // 8
        ".SUBCKT F 1 2\n"            // 9
        "R9 1 2 5\n"                 // 10
        ".ENDS F\n"                  // 11
        "V1 1 0 5\r\n"               // 12
        ".end\n"                     // 13
        "R5 1 0 5\n",                // 14: after .END, never read
        false);
    // The title is optional and is dereferenced below, so an empty one must end the test.
    ASSERT_TRUE(scan.title);
    EXPECT_EQ(scan.title->line, 2);
    EXPECT_EQ(scan.title->text, "Title line");
    EXPECT_TRUE(scan.comments_before_title);
    const std::vector<std::pair<std::int32_t, std::string>> expected = {{4, "R1 1 0 10k"}, {12, "V1 1 0 5"}};
    EXPECT_EQ(lines_of(scan), expected);
    EXPECT_FALSE(scan.subcircuit_error);
}

TEST(NetlistScan, SphHasNoTitleAndAFirstContinuationStartsALine)
{
    const netlist_scan scan = scan_netlist_text("\n+R1 1 0 5\nR2 1 0 5", true);
    EXPECT_FALSE(scan.title);
    const std::vector<std::pair<std::int32_t, std::string>> expected = {{2, "R1 1 0 5"}, {3, "R2 1 0 5"}};
    EXPECT_EQ(lines_of(scan), expected);
}

TEST(NetlistScan, LongPhysicalLineStaysOneLine)
{
    // A comment of 600 characters is one comment line, however long; a long
    // statement line is marked too long and keeps its first 511 characters.
    const std::string rest(89, 'x');
    const netlist_scan scan = scan_netlist_text(
        "*" + std::string(510, 'x') + rest + "\nR1 1 0 5\nR2 1 0 " + std::string(600, '5') + "\nR3 1 0 5\n",
        true);
    ASSERT_EQ(scan.statements.size(), 3u);
    EXPECT_EQ(scan.statements[0].line, 2);
    EXPECT_EQ(scan.statements[1].line, 3);
    EXPECT_TRUE(scan.statements[1].too_long);
    EXPECT_EQ(scan.statements[1].text.size(), 511u);
    EXPECT_EQ(scan.statements[2].line, 4);
    EXPECT_EQ(scan.statements[2].text, "R3 1 0 5");
}

TEST(NetlistScan, MarksALogicalLineCutAt511Characters)
{
    const std::string more(400, '1');
    // No physical line here is over the limit; the joined one is: 8 characters of R1, then twice a
    // blank and 400 digits, make 810. The limit therefore holds for the logical line too.
    const netlist_scan scan = scan_netlist_text("R1 1 0 5\n+ " + more + "\n+ " + more + "\n", true);
    ASSERT_EQ(scan.statements.size(), 1u);
    EXPECT_EQ(scan.statements[0].line, 1);
    EXPECT_EQ(scan.statements[0].text.size(), 511u);
    EXPECT_TRUE(scan.statements[0].too_long);
}

TEST(NetlistScan, StopsAtABrokenBlockStructure)
{
    // The .ENDS has no open .SUBCKT, so the scan sets the error and gives up: R1 is kept, R2 after
    // the break is not.
    const netlist_scan scan = scan_netlist_text("R1 1 0 5\n.ENDS X\nR2 1 0 5\n", true);
    EXPECT_TRUE(scan.subcircuit_error);
    EXPECT_EQ(scan.statements.size(), 1u);
}

TEST(StatementWords, SplitsAtTheReadersWhiteSpaceAndNotesCommentMarks)
{
    struct words_case {
        std::string text;
        std::vector<std::string> words;
        bool comment_mark;
    };
    // A ';' or '$' sets the mark without splitting: "X$a" stays one word. The literals with \x01
    // are written in two pieces because a hexadecimal escape would otherwise take the following B
    // as one more digit.
    const std::vector<words_case> cases = {
        {"R1 1 2 10", {"R1", "1", "2", "10"}, false},
        {"", {}, false},
        {" \t\r ", {}, false},
        {"  \tV1\t 3  0 DC 5 \r", {"V1", "3", "0", "DC", "5"}, false},
        {"\v\fK1 L1 L2 0.5\n", {"K1", "L1", "L2", "0.5"}, false},
        {"R1 1 2 10 ; note", {"R1", "1", "2", "10", ";", "note"}, true},
        {"X$a b", {"X$a", "b"}, true},
        {"Q", {"Q"}, false},
        // A NUL byte within the text belongs to its word; a control
        // character that is no white space does too.
        {std::string("A\0B C\0", 6), {std::string("A\0B", 3), std::string("C\0", 2)}, false},
        {"A\x01"
         "B C",
         {"A\x01"
          "B",
          "C"},
         false},
    };
    // One splitter takes all the texts, so the test also shows that the words of one text do not
    // run into the next.
    statement_words split;
    for (const words_case& c : cases)
        split.add(c.text);  // each string is followed by a NUL byte
    // A text without words must still take up an index; otherwise each later case would be
    // compared with the wrong words.
    ASSERT_EQ(split.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const word_span words = split[i];
        // Copied into strings for the comparison. The length has to come along with each word,
        // since a word such as "A\0B" would end at its NUL byte if read as a C string.
        std::vector<std::string> got;
        for (std::size_t k = 0; k < words.size(); ++k)
            got.emplace_back(words[k]);
        EXPECT_EQ(got, cases[i].words);
        EXPECT_EQ(split.has_comment_mark(i), cases[i].comment_mark);
    }
}
