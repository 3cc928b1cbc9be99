// Schematic files that no editor writes: truncated at every byte, token soup,
// random bytes, long lines and words, runaway counts. Each import ends with a
// result and, when it fails, a message; none crashes or hangs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "elements/element.h"
#include "support/host_import.h"
#include "vrncircuit/vrncircuit.h"

namespace {

class HostileInputTest : public HostImportTest {
protected:
    HostileInputTest() : HostImportTest("schematic-hostile") {}

    // Imports text; a failure must come with a message of at most 511 characters.
    bool import(const std::string& text)
    {
        const std::string file_path = write("drawing.ckt", text);
        declare();
        std::memset(error_, 0, sizeof error_);
        const bool result = ImportCircuit(file_path.c_str(), error_);
        if (result) {
            EXPECT_STREQ(g_error_text, "");
        } else {
            EXPECT_GT(std::strlen(error_), 0u);
            EXPECT_LT(std::strlen(error_), sizeof error_);
        }
        return result;
    }
};

std::string fixture()
{
    std::ifstream in(std::filesystem::path(VRN_SOURCE_DIR) / "tests/schematic/data/drive.ckt",
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A small deterministic generator, the same on every platform.
struct lcg {
    std::uint32_t state;
    std::uint32_t next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

TEST_F(HostileInputTest, DrawingCutAtEveryByte)
{
    const std::string text = fixture();
    ASSERT_GT(text.size(), 1000u);
    // Past the model block only the wires are cut, which the circuit does
    // without: from there on every cut imports.
    const std::size_t models_end = text.find("E_MODELS\n");
    ASSERT_NE(models_end, std::string::npos);
    for (std::size_t n = 0; n <= text.size(); ++n) {
        SCOPED_TRACE(n);
        const bool imported = import(text.substr(0, n));
        if (n >= models_end + 8) {
            EXPECT_TRUE(imported) << error_;
        }
    }
}

TEST_F(HostileInputTest, TokenSoupAndRandomBytes)
{
    const char* const words[] = {
        "B_TASKS",  "E_TASKS",  "B_TERM",    "E_TERMS",  "B_DEVICE",   "E_DEVICE",    "E_DEVCS", "E_DATA",
        "B_MODELS", "B_MODEL",  "E_MODEL",   "E_MODELS", "B_WIRES",    "B_WIRE",      "E_WIRES", "B_TERMS",
        "Terms",    "Node",     "Value",     "IC",       "IS",         "Y",           "Model",   "L1",
        "L2",       "TRM1",     "TRM2",      "VSRCE",    "TRAN",       "PULSE",       "SIN",     "PWL",
        "Resistor", "Inductor", "Capacitor", "Diode",    "VSource",    "ISource",     "Vswitch", "Iswitch",
        "VCCS",     "IProbe",   "VProbe",    "Mutual",   "Ground",     "Label",       "0",       "1",
        "2",        "-1",       "7",         "40",       "2147483647", "99999999999", "1e-3",    "x",
        "V1",       "P1",       "\n",        "\n",       "\n",         "\t",          "\r\n",
    };
    const std::size_t word_count = sizeof words / sizeof words[0];
    lcg random{12345};
    for (int file = 0; file < 300; ++file) {
        SCOPED_TRACE(file);
        std::string text;
        const std::uint32_t length = 20 + random.next() % 400;
        for (std::uint32_t i = 0; i < length; ++i) {
            if (file % 3 == 2) {
                // Bytes of any value, NUL and bytes above 127 included.
                text += static_cast<char>(random.next() & 0xFF);
                continue;
            }
            text += words[random.next() % word_count];
            text += (random.next() % 4 == 0) ? '\n' : ' ';
        }
        (void)import(text);
    }
}

TEST_F(HostileInputTest, LongLinesWordsAndCounts)
{
    const std::string terms = "B_TERM 1 t Node 1 p 0 0\nB_TERM 2 t Node 0 p 0 40\n";
    const std::string head = "B_TASKS\nE_TASKS\n" + terms + "E_TERMS\nB_DEVICE Resistor 1 R1 0 Terms 1 2\n";
    const std::string tail = "E_DEVCS\nE_DATA\n";
    const std::string long_name(600, 'M');
    const struct {
        const char* title;
        std::string text;
    } cases[] = {
        {"long device line",
         head + "B_DEVICE VSource 1 V1 0 " + std::string(3000, 'a') + " Terms 1 2\n" + tail},
        {"long terminal line",
         "B_TASKS\nE_TASKS\nB_TERM 1 t Node " + std::string(2000, '9') + " p 0 0\n" + terms +
             "E_TERMS\nB_DEVICE VSource 1 V1 0 Terms 1 2\nB_DEVICE Resistor 1 R1 0 Terms 1 2\n" + tail},
        {"long model name",
         head + "B_DEVICE Diode 2 D1 0\nB_TERMS 2 1 2 Model " + long_name + "\nE_DEVICE\n" + tail},
        {"long waveform", head + "B_DEVICE VSource 1 V1 0\nB_TERMS 2 1 2\nTRAN PWL x 400" +
                              [] {
                                  std::string values;
                                  for (int i = 0; i < 400; ++i)
                                      values += " " + std::to_string(i) + ".125e-3";
                                  return values;
                              }() +
                              " y\nE_DEVICE\n" + tail},
        {"runaway waveform count",
         head +
             "B_DEVICE VSource 1 V1 0\nB_TERMS 2 1 2\nTRAN PULSE x 2000000000 1 2 3\n"
             "E_DEVICE\n" +
             tail},
        {"runaway terminal count",
         head + "B_DEVICE VSource 1 V1 0\nB_TERMS 2000000000 1 2\nE_DEVICE\n" + tail},
        {"entry without its end", head + "B_DEVICE VSource 1 V1 0\nB_TERMS 2 1 2\nValue"},
        {"argument missing at the entry end", head +
                                                  "B_DEVICE VSource 1 V1 0\nB_TERMS 2 1 2\nModel E_DEVICE\n"
                                                  "B_DEVICE Resistor 1 R2 0 Terms 1 2\n" +
                                                  tail},
        {"terms at the line end", head + "B_DEVICE VSource 1 V1 0 Terms\n" + tail},
        {"NUL bytes",
         head + std::string("B_DEVICE VSource 1 V1 0\nB_TERMS 2 1\0 2\nE_DEV\0ICE\n", 45) + tail},
        {"model block without its end",
         head + "B_DEVICE VSource 1 V1 0 Terms 1 2\n" + tail + "B_MODELS\nB_MODEL D\nIS 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        (void)import(c.text);
    }

    // A model name longer than a word holds is cut to 511 characters.
    EXPECT_FALSE(import(cases[2].text));
    const vrn_element* diode = g_circuit->elements[0].get();
    ASSERT_NE(diode, nullptr);
    EXPECT_EQ(diode->model_name, std::string(511, 'M'));
}

}  // namespace

// Numbers that are not finite decimals are no numbers: a task keeps its value,
// a device value its default, a waveform ends at them, a model line is skipped.
TEST_F(HostileInputTest, NonFiniteAndHexadecimalNumbersAreNoNumbers)
{
    std::string text = fixture();
    const auto replace = [&text](const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("Tstop 2e-3", "Tstop 1e999");
    replace("TEMP 50", "TEMP nan");
    replace("Value 1e-3 IC 0.25", "Value 1e-3 IC 0x10");
    replace("TRAN PULSE x 7 0 5 0 1e-6", "TRAN PULSE x 7 0 5 inf 1e-6");
    import(text);
    ASSERT_NE(g_circuit, nullptr);
    EXPECT_EQ(g_circuit->tran_stop, 0);
    EXPECT_EQ(g_circuit->temperature, 27);
    const int inductor = g_circuit->find_element("lphasea");
    ASSERT_GE(inductor, 0);
    EXPECT_EQ(g_circuit->elements[static_cast<std::size_t>(inductor)]->initial_value, 0);
    // The pulse stops at its third value and is refused as too short.
    EXPECT_STREQ(error_, "Invalid source V1 format.");
}
