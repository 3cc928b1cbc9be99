// The one physical-line reader at the edges of its rules, read both ways it
// takes a file's bytes: from the stream itself (the schematic and source-type
// readers) and from a block read ahead (the netlist reader). Both give the
// same lines.
#include "circuit/text.h"

#include <gtest/gtest.h>

#include "support/scratch.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "circuit/file_reading.h"

namespace {

// A line as the reader gave it: its text, whether it was longer than 511
// characters (kept whole only), and the physical line it starts on.
struct read_text {
    std::string text;
    bool long_line = false;
    std::int64_t line = 0;
    bool operator==(const read_text&) const = default;
};

std::ostream& operator<<(std::ostream& out, const read_text& read)
{
    return out << "{\"" << read.text << "\" (" << read.text.size() << "), "
               << (read.long_line ? "long, " : "") << "line " << read.line << "}";
}

enum class bytes_from { stream, block };

// bytes in a file opened as the readers open theirs (open_circuit_file, which
// also forgets a made-up failure of an earlier file).
struct opened_bytes {
    explicit opened_bytes(const std::string& bytes)
        : file(open_circuit_file(folder.write("lines.txt", bytes).c_str()))
    {
        EXPECT_NE(file, nullptr);
    }
    ~opened_bytes()
    {
        if (file != nullptr)
            std::fclose(file);
    }
    opened_bytes(const opened_bytes&) = delete;
    opened_bytes& operator=(const opened_bytes&) = delete;

    scratch_folder folder{"line-reading"};
    std::FILE* file;
};

// Every line of bytes, long lines split into pieces or kept whole.
std::vector<read_text> lines_of(const std::string& bytes, bytes_from source, bool keep_whole)
{
    const opened_bytes input(bytes);
    read_ahead_block ahead;
    ahead.forget();
    std::vector<read_text> out;
    char buffer[512];
    line_position position;
    for (;;) {
        bool long_line = false;
        std::size_t length = 0;
        bool* const long_flag = keep_whole ? &long_line : nullptr;
        const char* got = source == bytes_from::block
                              ? read_line(input.file, ahead, buffer, long_flag, &position, &length)
                              : read_line(input.file, buffer, long_flag, &position, &length);
        if (got == nullptr) {
            EXPECT_STREQ(buffer, "");
            EXPECT_FALSE(read_failed(input.file));
            return out;
        }
        EXPECT_EQ(length, std::strlen(buffer));
        out.push_back({buffer, long_line, position.line});
    }
}

using texts = std::vector<read_text>;

}  // namespace

TEST(LineReadingTest, RulesAtTheEdgesAreOneForStreamAndBlock)
{
    const std::string limit(511, 'x');
    const std::string blanks(511, ' ');
    struct row {
        const char* what;
        std::string bytes;
        texts split;  // long lines cut into pieces of 511
        texts whole;  // long lines kept whole
    };
    const row rows[] = {
        {"empty file", "", {}, {}},
        {"exactly the limit",
         limit + "\nR1\n",
         {{limit, false, 1}, {"R1", false, 2}},
         {{limit, false, 1}, {"R1", false, 2}}},
        {"the limit without a final line feed", limit, {{limit, false, 1}}, {{limit, false, 1}}},
        {"one longer",
         limit + "y\nR1\n",
         {{limit, false, 1}, {"y", false, 1}, {"R1", false, 2}},
         {{limit, true, 1}, {"R1", false, 2}}},
        {"twice the limit",
         limit + limit + "\nR1",
         {{limit, false, 1}, {limit, false, 1}, {"R1", false, 2}},
         {{limit, true, 1}, {"R1", false, 2}}},
        {"only controls past the limit",
         limit + "\r\t\x01\nR1\n",
         {{limit, false, 1}, {"R1", false, 2}},
         {{limit, false, 1}, {"R1", false, 2}}},
        {"words only past the limit",
         blanks + "R9\nR1\n",
         {{"R9", false, 1}, {"R1", false, 2}},
         {{blanks, true, 1}, {"R1", false, 2}}},
        {"CR LF line ends",
         "R1 1\r\n\r\nR2 2\r\n",
         {{"R1 1", false, 1}, {"R2 2", false, 3}},
         {{"R1 1", false, 1}, {"R2 2", false, 3}}},
        {"a lone CR stays inside a line",
         "a\rb\r\n\r\rc\n",
         {{"a\rb", false, 1}, {"\r\rc", false, 2}},
         {{"a\rb", false, 1}, {"\r\rc", false, 2}}},
        {"no final line feed",
         "R1 1 0 5\nC1",
         {{"R1 1 0 5", false, 1}, {"C1", false, 2}},
         {{"R1 1 0 5", false, 1}, {"C1", false, 2}}},
        {"a last line longer than the one before",
         "T\nR1 1 0 5",
         {{"T", false, 1}, {"R1 1 0 5", false, 2}},
         {{"T", false, 1}, {"R1 1 0 5", false, 2}}},
        {"NUL ends the text",
         std::string("ab\0cd\n\0x\nz\0", 11),
         {{"ab", false, 1}, {"z", false, 3}},
         {{"ab", false, 1}, {"z", false, 3}}},
        {"NUL in a long line's rest",
         limit + std::string("\0\0\n", 3) + limit + std::string("\0z\n", 3),
         {{limit, false, 1}, {limit, false, 2}},
         {{limit, false, 1}, {limit, true, 2}}},
        {"trailing bytes outside printable ASCII",
         "ab\xe9\x7f\n\xe9"
         "cd ~\n",
         {{"ab", false, 1},
          {"\xe9"
           "cd ~",
           false, 2}},
         {{"ab", false, 1},
          {"\xe9"
           "cd ~",
           false, 2}}},
        {"lines without a word", " \t\n\n\v\f\n", {}, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        for (const bytes_from source : {bytes_from::stream, bytes_from::block}) {
            SCOPED_TRACE(source == bytes_from::block ? "block" : "stream");
            EXPECT_EQ(lines_of(r.bytes, source, false), r.split);
            EXPECT_EQ(lines_of(r.bytes, source, true), r.whole);
        }
    }
}

// A read that fails ends the lines, buffer an empty text, and read_failed
// tells it from the end of the file; the lines before it are the file's own.
TEST(LineReadingTest, FailedReadEndsTheLinesBothWays)
{
    std::string bytes;
    for (int i = 0; i < 3000; ++i)
        bytes +=
            "R" + std::to_string(i) + " 1 0 " + std::string(static_cast<std::size_t>(i % 600), '5') + "\n";
    const texts all = lines_of(bytes, bytes_from::stream, true);
    ASSERT_EQ(all.size(), 3000u);
    ASSERT_EQ(lines_of(bytes, bytes_from::block, true), all);
    for (const bytes_from source : {bytes_from::stream, bytes_from::block}) {
        SCOPED_TRACE(source == bytes_from::block ? "block" : "stream");
        for (const std::int64_t reads : {0, 1, 5}) {
            SCOPED_TRACE("reads " + std::to_string(reads));
            const opened_bytes input(bytes);
            read_ahead_block ahead;
            ahead.forget();
            char buffer[512];
            bool long_line = false;
            line_position position;
            texts got;
            g_reads_before_failure = reads;
            while ((source == bytes_from::block
                        ? read_line(input.file, ahead, buffer, &long_line, &position)
                        : read_line(input.file, buffer, &long_line, &position)) != nullptr)
                got.push_back({buffer, long_line, position.line});
            g_reads_before_failure = -1;
            EXPECT_TRUE(read_failed(input.file));
            EXPECT_STREQ(buffer, "");
            ASSERT_LT(got.size(), all.size());
            EXPECT_EQ(got, texts(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(got.size())));
        }
    }
}
