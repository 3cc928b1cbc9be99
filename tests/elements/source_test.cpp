// Independent sources: source texts, waveforms, corners and written texts.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "element_fixture.h"
#include "elements/source.h"

namespace {

using Source = ElementTest;

// Gives a source its text through parse_model and checks the waveform it selects, the value it has
// at a given abscissa, the next corner and the texts it writes. The waveform number, the points
// and the source type set by parsing steer everything after it. The type decides whether g_time,
// g_position or g_speed is the abscissa, so most tests set all three to one value. Writing a line
// evaluates a time source twice and moves g_time for a moment, which must then be restored.
TEST_F(Source, KindFollowsTheFirstLetter)
{
    vrn_source upper("V1", 1, 0, 2);
    vrn_source lower("v1", 1, 0, 2);
    vrn_source current("I1", 1, 0, 2);
    EXPECT_EQ(upper.kind, kind_voltage_source);
    EXPECT_EQ(lower.kind, kind_voltage_source);
    EXPECT_EQ(current.kind, kind_current_source);
    // A source needs no model text to count as resolved; the constructor value already makes it a
    // DC source.
    EXPECT_TRUE(current.model_resolved);

    double source_term = 0;
    double coefficient = -1;
    EXPECT_TRUE(lower.evaluate(source_term, coefficient));
    EXPECT_EQ(source_term, 2);
    EXPECT_EQ(coefficient, 0);
    // Put back to -1 so that the second call has to write the 0 itself.
    coefficient = -1;
    EXPECT_FALSE(current.evaluate(source_term, coefficient));
    EXPECT_EQ(source_term, 2);
    EXPECT_EQ(coefficient, 0);
}

// A rejected text ends in one fixed state: DC waveform, type 1, value 0, no points, and an error
// text with the source name.
TEST_F(Source, SourceTexts)
{
    struct text_case {
        const char* text;
        bool accepted;
        std::int32_t waveform;
        std::int32_t type;
        double value;
        std::int32_t count;
    };
    // Type 0 is a plain value, 1 time, 2 position and 3 speed. Without a type word it follows from
    // the period: SIN at 0.05 has period 20, which fits 360 eighteen times and gives 2, while 25
    // does not fit. A pulse period of 720 is longer than a turn, and 7.5 fits 48 times but is not
    // whole; both stay 1, as does a PWL span of 1. A type word overrides this, and SPEED wins over
    // TYPE=POS. In "-2.5 DC 3k" the DC value replaces the leading number, while "3 SIN" keeps it.
    const text_case cases[] = {
        {"5", true, waveform_dc, 0, 5, 0},
        {"DC 5m", true, waveform_dc, 0, 0.005, 0},
        {"dc 5m", true, waveform_dc, 0, 0.005, 0},
        {"5m", true, waveform_dc, 0, 5, 0},  // a leading number has no scale word
        {"-2.5 DC 3k", true, waveform_dc, 0, 3000, 0},
        {"DC", false, waveform_dc, 1, 0, 0},
        {"DC X", false, waveform_dc, 1, 0, 0},
        {"", false, waveform_dc, 1, 0, 0},
        {"TRI(0 1)", false, waveform_dc, 1, 0, 0},
        {"SIN(0 1 50)", false, waveform_dc, 1, 0, 0},
        {"SIN(0 1 50 0 0)", true, waveform_sin, 1, 0, 5},
        {"sin (0 1 50 0 0 90 7)", true, waveform_sin, 1, 0, 7},
        {"3 SIN(0 1 50 0 0)", true, waveform_sin, 1, 3, 5},
        {"SIN(0 1 0.05 0 0)", true, waveform_sin, 2, 0, 5},  // period 20 divides 360
        {"SIN(0 1 0.04 0 0)", true, waveform_sin, 1, 0, 5},  // period 25 does not
        {"SIN(0 1 0 0 0)", true, waveform_sin, 1, 0, 5},
        {"SIN(0 1 50 0 0) TYPE=POS", true, waveform_sin, 2, 0, 5},
        {"SIN(0 1 50 0 0) type=pos", true, waveform_sin, 1, 0, 5},  // the type words are case-sensitive
        {"SIN 0 1 50 0 0 POSITION", true, waveform_sin, 2, 0, 5},
        {"SIN(0 1 50 0 0) TYPE=POS SPEED", true, waveform_sin, 3, 0, 5},
        {"PULSE(0 1 0 1 1 8 20)", true, waveform_pulse, 2, 0, 7},
        {"PULSE(0 1 0 1 1 8 20) SPEED", true, waveform_pulse, 3, 0, 7},
        {"PULSE(0 1 0 1 1 8 720)", true, waveform_pulse, 1, 0, 7},
        {"PULSE(0 1 0 1 1 8 7.5)", true, waveform_pulse, 1, 0, 7},
        {"PULSE(0 1 0 1u 1u 1m 2m)", true, waveform_pulse, 1, 0, 7},
        {"PULSE(0 1 0 1 1 8)", false, waveform_dc, 1, 0, 0},
        {"PWL(0 0 1 1)", true, waveform_pwl, 1, 0, 4},
        {"PWL(0 0 30 1)", true, waveform_pwl, 2, 0, 4},
        {"PWL(0 0 1)", false, waveform_dc, 1, 0, 0},
        {"PWL(0 0)", false, waveform_dc, 1, 0, 0},
        {"EXP(0 1 1 1 2 1)", true, waveform_exp, 1, 0, 6},
        {"EXP(0 1 1 1 2)", false, waveform_dc, 1, 0, 0},
        {"SFFM(0 1 2 3 4)", true, waveform_sffm, 1, 0, 5},
        {"SFFM(0 1 2 3 4 5)", false, waveform_dc, 1, 0, 0},
    };
    for (const text_case& c : cases) {
        SCOPED_TRACE(c.text);
        // The error text is process-wide, and accepted rows expect it empty, so a message from the
        // row before must go.
        clear_error();
        vrn_source source("V1", 1, 0, 0);
        EXPECT_EQ(source.parse_model(c.text), c.accepted);
        EXPECT_STREQ(g_error_text, c.accepted ? "" : "Invalid source V1 format.");
        EXPECT_EQ(source.waveform, c.waveform);
        EXPECT_EQ(source.source_type(), c.type);
        EXPECT_DOUBLE_EQ(source.value, c.value);
        EXPECT_EQ(source.point_count, c.count);
        // The count is kept beside the vector, and both have to agree after success and after
        // failure.
        EXPECT_EQ(source.points.size(), static_cast<std::size_t>(c.count));
    }
}

// What a source makes of a text: the result, the message and every field.
struct source_outcome {
    bool accepted;
    std::string message;
    std::int32_t waveform;
    std::int32_t type;
    double value;
    std::vector<double> points;

    bool operator==(const source_outcome&) const = default;
};

source_outcome outcome_of(const std::string& text)
{
    clear_error();
    vrn_source source("V1", 1, 0, 7);
    const bool accepted = source.parse_model(text.c_str());
    EXPECT_EQ(source.point_count, static_cast<std::int32_t>(source.points.size()));
    return {accepted, g_error_text, source.waveform, source.source_type(), source.value, source.points};
}

void PrintTo(const source_outcome& o, std::ostream* os)
{
    *os << (o.accepted ? "accepted" : "refused") << " '" << o.message << "' waveform " << o.waveform
        << " type " << o.type << " value " << o.value << " points " << o.points.size();
}

// place with its word @ replaced by word.
std::string placed(std::string place, const std::string& word)
{
    return place.replace(place.find('@'), 1, word);
}

// A word that starts like a number but is no finite decimal number is no value
// wherever a source text may hold one: the text reads exactly as it does with
// the word abc in its place. A number too small for a double reads as 0.
TEST_F(Source, WordsThatOnlyStartLikeNumbersAreNoValues)
{
    struct place {
        const char* text;
        bool reads_scale;  // the word is read with its scale word
    };
    const place places[] = {
        {"SIN(0 @ 50 0 0)", true},     // a waveform value: too few values
        {"pwl(0 0 1 @)", true},        // the last of a pair
        {"SIN(0 1 50 0 0 @)", true},   // past the values SIN needs: the values end before it
        {"DC @", true},                // the DC keyword's value
        {"@", false},                  // a leading number alone
        {"@ SIN(0 1 50 0 0)", false},  // a leading number before a waveform
        {"@ DC 5", false},
    };
    const char* const words[] = {"1e999", "-1e999", "+1E400", "0x10", "-0X1p3", "0x", "inf",
                                 "-inf",  "+INF",   "-nan",   "-",    ".",      "+e3"};
    for (const place& at : places) {
        SCOPED_TRACE(at.text);
        const source_outcome word = outcome_of(placed(at.text, "abc"));
        for (const char* bad : words) {
            SCOPED_TRACE(bad);
            EXPECT_EQ(outcome_of(placed(at.text, bad)), word);
        }
        // Scaled beyond the double range, or below it; a leading number has
        // no scale word.
        if (at.reads_scale) {
            for (const char* bad : {"1e308meg", "-1e300T"}) {
                SCOPED_TRACE(bad);
                EXPECT_EQ(outcome_of(placed(at.text, bad)), word);
            }
            EXPECT_EQ(outcome_of(placed(at.text, "1e-320f")), outcome_of(placed(at.text, "0")));
        }
        for (const char* tiny : {"1e-999", "-1e-400"}) {
            SCOPED_TRACE(tiny);
            EXPECT_EQ(outcome_of(placed(at.text, tiny)), outcome_of(placed(at.text, "0")));
        }
    }
    // The places read as described: refused with the source's message, or the
    // word passed over.
    EXPECT_EQ(outcome_of("SIN(0 0x10 50 0 0)"),
              (source_outcome{false, "Invalid source V1 format.", waveform_dc, source_time, 7, {}}));
    EXPECT_EQ(outcome_of("1e999"),
              (source_outcome{false, "Invalid source V1 format.", waveform_dc, source_time, 7, {}}));
    EXPECT_EQ(outcome_of("DC -inf"),
              (source_outcome{false, "Invalid source V1 format.", waveform_dc, source_time, 7, {}}));
    EXPECT_EQ(outcome_of("SIN(0 1 50 0 0 1e999)"),
              (source_outcome{true, "", waveform_sin, source_time, 7, {0, 1, 50, 0, 0}}));
    EXPECT_EQ(outcome_of("1e-999").value, 0);
}

TEST_F(Source, ValuesAreReadWithScaleWords)
{
    vrn_source source("V1", 1, 0, 0);
    // MEG must be told from M: 2meg is 2e6, whereas 1m is 1e-3.
    ASSERT_TRUE(source.parse_model("pulse(0 1 0 1u 1n 1m 2meg)"));
    const std::vector<double> expected = {0, 1, 0, 1e-6, 1e-9, 1e-3, 2e6};
    // Fatal on purpose, since the loop indexes points by the expected size.
    ASSERT_EQ(source.points.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(source.points[i], expected[i]) << i;
}

TEST_F(Source, NewTextReplacesTheWaveform)
{
    vrn_source source("V1", 1, 0, 0);
    ASSERT_TRUE(source.parse_model("SIN(0 1 50 0 0)"));
    ASSERT_TRUE(source.parse_model("PWL(0 0 1 1)"));
    EXPECT_EQ(source.waveform, waveform_pwl);
    EXPECT_EQ(source.point_count, 4);
    // A failed text does not restore the earlier PWL; the source falls back to a DC waveform of
    // type 1.
    EXPECT_FALSE(source.parse_model("SIN(0 1)"));
    EXPECT_EQ(source.waveform, waveform_dc);
    EXPECT_EQ(source.source_type(), 1);
}

struct value_case {
    const char* text;
    double x;
    double expected;
};

TEST_F(Source, WaveformValues)
{
    // EXP rises by (1 - e^-0.5) / (1 - e^-1) = 0.6225 at 1.5, scaled so that it reaches the full
    // value at the second delay. PULSE(0 2 2 4 4 2 10) at 1 lies 1 before the delay, which wraps
    // to 9 within the period of 10; the fall runs from 6 to 10, so 2 * (10 - 9) / 4 = 0.5. PWL
    // repeats over its span: 1.5 wraps to 0.5 and -0.25 to 0.75. At a vertical step the later
    // value counts.
    const value_case cases[] = {
        {"7", 3, 7},
        {"EXP(0 1 1 1 2 1)", 0.5, 0},
        {"EXP(0 1 1 1 2 1)", 1, 0},
        {"EXP(0 1 1 1 2 1)", 1.5, 0.6224593312018546},
        {"EXP(0 1 1 1 2 1)", 2, 1},
        {"EXP(0 1 1 1 2 1)", 3, 0.36787944117144233},
        {"EXP(0 1 1 0 2 0)", 1.5, 1},  // time constants of 0 are immediate steps
        {"EXP(0 1 1 0 2 0)", 3, 0},
        {"PULSE(0 1 0 1 1 8 20)", 0, 0},
        {"PULSE(0 1 0 1 1 8 20)", 0.25, 0.25},
        {"PULSE(0 1 0 1 1 8 20)", 5, 1},
        {"PULSE(0 1 0 1 1 8 20)", 9, 1},
        {"PULSE(0 1 0 1 1 8 20)", 9.5, 0.5},
        {"PULSE(0 1 0 1 1 8 20)", 15, 0},
        {"PULSE(0 1 0 1 1 8 20)", 25, 1},
        {"PULSE(0 2 2 4 4 2 10)", 1, 0.5},  // before TD the pulse repeats too
        {"PULSE(0 2 2 4 4 2 10)", 11, 0.5},
        {"PULSE(0 1 2 0 0 3 10)", 3, 1},  // no ramps
        {"PULSE(0 1 2 0 0 3 10)", 6, 0},
        {"PULSE(0 1 2 1 1 3 0)", -20, 0},  // PER 0: one pulse from TD on
        {"PULSE(0 1 2 1 1 3 0)", 2.5, 0.5},
        {"PULSE(0 1 2 1 1 3 0)", 6.5, 0.5},
        {"PULSE(0 1 2 1 1 3 0)", 100, 0},
        {"PWL(0 0 1 1)", 0.5, 0.5},
        {"PWL(0 0 1 1)", 1.5, 0.5},
        {"PWL(0 0 1 1)", -0.25, 0.75},
        {"PWL(0 0 1 2 3 0)", 2, 1},
        {"PWL(0 0 1 2 3 0)", 5, 1},
        {"PWL(0 0 1 0 1 1 2 1)", 1, 1},  // a vertical step
        {"PWL(0 0 1 0 1 1 2 1)", 0.5, 0},
        {"PWL(1 0 1 5)", 0, 0},  // no span: first value before the abscissa, last from it on
        {"PWL(1 0 1 5)", 1, 5},
        {"PWL(1 0 1 5)", 9, 5},
        {"SFFM(1 2 10 0.5 2)", 0.03, 2.756867623876175},
        {"SIN(0 1 1 0 0)", 1e6, -0.00017958644615764856},  // the turn is 6.283185307
        {"SIN(0 1 50 0.01 0)", 0.005, -1},                 // five values: also before TD
        {"SIN(1 2 50 0.01 10 90)", 0.005, 1},              // with a phase: VO up to TD
        {"SIN(1 2 50 0.01 10 90)", 0.0125, -0.3792965050764152},
    };
    for (const value_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " at " << c.x);
        vrn_source source("V1", 1, 0, 0);
        ASSERT_TRUE(source.parse_model(c.text));
        // All three are set because the type chosen from the text differs between rows.
        g_time = g_position = g_speed = c.x;
        double source_term = 0;
        double coefficient = 0;
        EXPECT_TRUE(source.evaluate(source_term, coefficient));
        // Tight enough to see the shortened turn constant: it is about 1.8e-10 too small, which
        // grows to 1.8e-4 over 1e6 turns. The last row shows the phase being subtracted: at 0.0125
        // the angle is 45 - 90 degrees, giving 1 - 2 * e^-0.025 * 0.7071 = -0.3793.
        EXPECT_NEAR(source_term, c.expected, 1e-12);
    }
}

// A ramp between values so far apart that their difference is beyond the
// double range, or so steep that its slope is, still runs between its ends.
TEST_F(Source, RampsBetweenFarApartValuesStayBetweenThem)
{
    struct ramp_case {
        const char* text;
        double x;
        double low, high;  // the ramp's ends
        double expected;   // within a millionth of the span
    };
    const ramp_case cases[] = {
        {"PWL(0 -1e308 1 1e308)", 0, -1e308, 1e308, -1e308},
        {"PWL(0 -1e308 1 1e308)", 0.5, -1e308, 1e308, 0},
        {"PWL(0 -1e308 1 1e308)", 0.75, -1e308, 1e308, 5e307},
        {"PWL(0 0 1e-300 1e10 1 1e10)", 0, 0, 1e10, 0},  // a slope beyond the range
        {"PWL(0 0 1e-300 1e10 1 1e10)", 5e-301, 0, 1e10, 5e9},
        {"PULSE(-1e308 1e308 0 1 1 1 10)", 0.5, -1e308, 1e308, 0},
        {"PULSE(-1e308 1e308 0 1 1 1 10)", 2.5, -1e308, 1e308, 0},
        {"EXP(-1e308 1e308 0 1 2 1)", 1, -1e308, 1e308, 1e308 * (0.7310585786300049 - 0.2689414213699951)},
        {"EXP(-1e308 1e308 0 1 2 1)", 3, -1e308, 1e308, 1e308 * (2 * 0.36787944117144233 - 1)},
    };
    for (const ramp_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " at " << c.x);
        vrn_source source("V1", 1, 0, 0);
        ASSERT_TRUE(source.parse_model(c.text));
        g_time = g_position = g_speed = c.x;
        double source_term = 0;
        double coefficient = 0;
        source.evaluate(source_term, coefficient);
        EXPECT_TRUE(std::isfinite(source_term)) << source_term;
        EXPECT_GE(source_term, c.low);
        EXPECT_LE(source_term, c.high);
        EXPECT_NEAR(source_term, c.expected, (c.high / 2 - c.low / 2) * 2e-6);
    }
}

TEST_F(Source, AbscissaFollowsTheType)
{
    vrn_source source("V1", 1, 0, 0);
    // A straight line of slope 1 returns its abscissa, and the span of 1000 keeps 1, 2 and 3 from
    // wrapping.
    ASSERT_TRUE(source.parse_model("PWL(0 0 1000 1000)"));
    g_time = 1;
    g_position = 2;
    g_speed = 3;
    // Types outside 1 to 3 are stored unchanged and read the time.
    const std::pair<std::int32_t, double> cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 1}, {7, 1}, {-1, 1}};
    for (const auto& [type, expected] : cases) {
        SCOPED_TRACE(type);
        source.set_source_type(type);
        EXPECT_EQ(source.source_type(), type);
        double source_term = 0;
        double coefficient = 0;
        source.evaluate(source_term, coefficient);
        EXPECT_DOUBLE_EQ(source_term, expected);
    }
}

TEST_F(Source, NextCorner)
{
    struct corner_case {
        const char* text;
        double x;
        std::int32_t result;
        double corner;  // -1: the output stays untouched
    };
    // The pulse with period 20 has corners at 0, 1, 9, 10 and 20. Position -15 is 5 within its
    // period, so the next corner is 9, moved back by 20 to -11. The PWL of span 4 repeats: 5.5 is
    // 1.5 in the second pass, the next corner there is 3, and 3 + 4 = 7. A result of 0 means no
    // corner lies ahead.
    const corner_case cases[] = {
        {"PULSE(0 1 0 1 1 8 20)", 5, 2, 9},
        {"PULSE(0 1 0 1 1 8 20)", 9.5, 2, 10},
        {"PULSE(0 1 0 1 1 8 20)", 15, 2, 20},
        {"PULSE(0 1 0 1 1 8 20)", 0.5, 2, 1},
        {"PULSE(0 1 0 1 1 8 20)", 1, 2, 9},  // a corner within the margin is passed
        {"PULSE(0 1 0 1 1 8 20)", -15, 2, -11},
        {"PULSE(0 1 2 1 1 3 0)", 0, 1, 2},  // PER 0: the corners of the one pulse
        {"PULSE(0 1 2 1 1 3 0)", 3.5, 1, 6},
        {"PULSE(0 1 2 1 1 3 0)", 6.5, 1, 7},
        {"PULSE(0 1 2 1 1 3 0)", 8, 0, -1},
        {"PWL(0 0 1 1 3 0 4 0)", 0.5, 1, 1},
        {"PWL(0 0 1 1 3 0 4 0)", 2, 1, 3},
        {"PWL(0 0 1 1 3 0 4 0)", 3.5, 1, 4},
        {"PWL(0 0 1 1 3 0 4 0)", 5.5, 1, 7},
        {"PWL(0 0 1 1)", 0.5, 1, 1},
        {"PWL(1 0 1 5)", 0, 1, 1},  // no span: only the corner itself
        {"PWL(1 0 1 5)", 2, 0, -1},
        {"SIN(0 1 50 0 0)", 0, 0, -1},
        {"5", 0, 0, -1},
    };
    for (const corner_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " at " << c.x);
        vrn_source source("V1", 1, 0, 0);
        ASSERT_TRUE(source.parse_model(c.text));
        g_time = g_position = g_speed = c.x;
        double corner = -1;
        EXPECT_EQ(source.next_breakpoint(corner), c.result);
        EXPECT_NEAR(corner, c.corner, 1e-12);
    }
}

TEST_F(Source, WaveformTexts)
{
    struct model_case {
        const char* text;
        const char* written;
    };
    // Numbers come back without scale words and with a blank after each, including the last one
    // before the parenthesis. A DC source writes the bare number without the word DC.
    const model_case cases[] = {
        {"5", "5"},
        {"DC 2.5k", "2500"},
        {"SIN(0 1 50 0 0)", "SIN(0 1 50 0 0 )"},
        {"PULSE(0 1 0 1u 1u 1m 2m)", "PULSE(0 1 0 1E-06 1E-06 0.001 0.002 )"},
        {"PWL(0 0 1 1)", "PWL(0 0 1 1 )"},
        {"EXP(0 1 1 1 2 1)", "EXP(0 1 1 1 2 1 )"},
        {"SFFM(0 1 2 3 0.1)", "SFFM(0 1 2 3 0.1 )"},
    };
    for (const model_case& c : cases) {
        SCOPED_TRACE(c.text);
        vrn_source source("V1", 1, 0, 0);
        ASSERT_TRUE(source.parse_model(c.text));
        EXPECT_EQ(model_of(source), c.written);
    }
}

TEST_F(Source, LongWaveformTextIsWrittenWhole)
{
    vrn_source source("V1", 1, 0, 0);
    // Parsing a short text first selects the PWL waveform; the points are then replaced by hand.
    ASSERT_TRUE(source.parse_model("PWL(0 0 1 1)"));
    std::string expected = "PWL(";
    source.points.clear();
    for (int i = 0; i < 400; ++i) {
        // The thirds force 16 digits per number, which carries the text well past 4000 characters.
        source.points.push_back(i + 1.0 / 3);
        char number[40];
        std::snprintf(number, sizeof number, "%.16G ", i + 1.0 / 3);
        expected += number;
    }
    // Set by hand because filling the vector directly does not update the count.
    source.point_count = 400;
    expected += ")";
    EXPECT_GT(expected.size(), 4000u);
    EXPECT_EQ(model_of(source), expected);
}

TEST_F(Source, LineCarriesTheRampOfTheLastStep)
{
    vrn_source source("V1", 1, 0, 0);
    ASSERT_TRUE(source.parse_model("PWL(0 0 1 1)"));
    EXPECT_EQ(line_of(source), "V1 1 0 0");  // at time 0 no ramp is written
    g_time = 0.001;
    // The ramp goes from the value one time step earlier to the present one: at 0.001 with a step
    // of 0.001 these are 0 and 0.001, placed at 0 and 0.001.
    EXPECT_EQ(line_of(source), "V1 1 0 0.001 PWL(0 0 0.001 0.001)");
    EXPECT_EQ(g_time, 0.001);
    // Stepping 0.3 back by 0.001 and forward again need not give the same double, so the time has
    // to be saved and restored.
    g_time = 0.3;
    line_of(source);
    EXPECT_EQ(g_time, 0.3);  // put back exactly

    vrn_source position("I2", 2, 3, 0);
    ASSERT_TRUE(position.parse_model("PWL(0 0 30 1)"));
    g_position = 15;
    EXPECT_EQ(line_of(position), "I2 2 3 0.5");  // the abscissa does not move with the time

    vrn_source dc("V3", 4, 0, 0);
    ASSERT_TRUE(dc.parse_model("DC 12"));
    // The time is still 0.3 here, yet a DC source gets no ramp.
    EXPECT_EQ(line_of(dc), "V3 4 0 12");
}

}  // namespace
