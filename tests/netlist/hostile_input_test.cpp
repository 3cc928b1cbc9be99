// Netlists written to mislead the reader: numbers that are not numbers, lines
// longer than the reader's buffers.
#include <gtest/gtest.h>

#include <string>

#include "netlist_fixture.h"

namespace {

class NetlistHostileTest : public NetlistTest {};

}  // namespace

// Infinite, NaN and hexadecimal values are refused with the message each line
// kind gives a malformed number.
TEST_F(NetlistHostileTest, NonFiniteAndHexadecimalValuesAreRefused)
{
    struct row {
        std::string line;
        std::string message;
    };
    const std::string rest = "R2 1 0 1k\n";
    const row rows[] = {
        {"R1 1 0 1e999", zero_value("R1 1 0 1e999")},
        {"R1 1 0 nan", zero_value("R1 1 0 nan")},
        {"R1 1 0 inf", zero_value("R1 1 0 inf")},
        {"R1 1 0 0x10", zero_value("R1 1 0 0x10")},
        {"R1 1 0 0x1p3", zero_value("R1 1 0 0x1p3")},
        {"R1 1 0 1e306meg", zero_value("R1 1 0 1e306meg")},
        {"C1 1 0 -1e999", zero_value("C1 1 0 -1e999")},
        {"L1 1 0 INF", zero_value("L1 1 0 INF")},
        {".PARAM X=inf", "Invalid .PARAM format in line: .PARAM X=inf"},
        {".PARAM X=0x10", "Invalid .PARAM format in line: .PARAM X=0x10"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_FALSE(read("title\n" + r.line + "\n" + rest));
        EXPECT_EQ(error(), r.message);
    }
}

TEST_F(NetlistHostileTest, NonFiniteSettingsLeaveTheirDefaults)
{
    ASSERT_TRUE(read("title\nR1 1 0 1k\nR2 1 0 2k\n.OPTIONS TEMP=nan TNOM=1e999\n.TRAN 1u inf\n")) << error();
    EXPECT_EQ(circuit_->temperature, 27);
    EXPECT_EQ(circuit_->nominal_temperature, 27);
    EXPECT_EQ(circuit_->tran_step, 1e-6);
    EXPECT_EQ(circuit_->tran_stop, 0);
}

// A comment longer than 511 characters is skipped whole: no piece of it becomes
// an element. Any other line that long is refused, quoted by its first 511
// characters.
TEST_F(NetlistHostileTest, LongPhysicalLinesAreNeverReadInPieces)
{
    const std::string comment = "* " + std::string(509, '-') + "R9 1 0 5";
    ASSERT_TRUE(read("title\n" + comment + "\nR1 1 0 1k\nR2 1 0 2k\n")) << error();
    EXPECT_EQ(element("R9"), nullptr);
    EXPECT_EQ(circuit_->element_count, 2);

    const std::string line = "R1 1 0 1k " + std::string(600, 'x');
    EXPECT_FALSE(read("title\n" + line + "\nR2 1 0 2k\n"));
    EXPECT_EQ(error(), invalid_data(line.substr(0, 511)).substr(0, 511));  // the message is cut too
    EXPECT_FALSE(read("R2 1 0 2k\n" + line + "\nR3 1 0 2k\n", "sph"));
    EXPECT_EQ(error(), invalid_data(line.substr(0, 511)).substr(0, 511));  // the message is cut too
}

// A source text's word that starts like a number but is no finite decimal
// number reads exactly as the word abc does in its place, in both netlist
// forms: the line is refused with the same message (an sph current source
// whose second word is DC builds nothing whatever follows). A number too small
// for a double reads as 0.
TEST_F(NetlistHostileTest, SourceWordsThatOnlyStartLikeNumbers)
{
    const std::string rest = "R1 1 0 1k\nR2 1 0 2k\n";
    const auto with = [](std::string line, const std::string& word) {
        return line.replace(line.find('@'), 1, word);
    };
    const char* const lines[] = {
        "V1 1 0 SIN(0 @ 50 0 0)", "V1 1 0 DC @", "V1 1 0 @", "V1 1 0 @ PULSE(0 1 0 1u 1u 1m 2m)",
        "I1 1 0 PWL(0 0 1 @)",    "I1 1 0 DC @", "I1 1 0 @",
    };
    for (const char* form : {"spi", "sph"}) {
        // An sph file has no title line.
        const std::string title = std::string(form) == "spi" ? "title\n" : "";
        for (const std::string line : lines) {
            SCOPED_TRACE(std::string(form) + ": " + line);
            const bool sph_marker = std::string(form) == "sph" && line.starts_with("I1 1 0 DC");
            EXPECT_EQ(read(title + with(line, "abc") + "\n" + rest, form), sph_marker);
            EXPECT_EQ(error(), sph_marker ? "" : invalid_data(with(line, "abc")));
            for (const char* word : {"1e999", "-1e999", "0x10", "0x1p3", "-inf", "+nan", "-"}) {
                SCOPED_TRACE(word);
                EXPECT_EQ(read(title + with(line, word) + "\n" + rest, form), sph_marker);
                EXPECT_EQ(error(), sph_marker ? "" : invalid_data(with(line, word)));
            }
            ASSERT_TRUE(read(title + with(line, "1e-999") + "\n" + rest, form)) << error();
            const vrn_element* source = element(line.substr(0, 2).c_str());
            if (!sph_marker && line.find('(') == std::string::npos) {
                ASSERT_NE(source, nullptr);
                EXPECT_EQ(source->value, 0);
            }
        }
    }
}
