// The import driver: path split, dispatch by extension, where messages go, and
// the source-type file beside a schematic.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "elements/element.h"
#include "import/import_driver.h"
#include "support/present_circuit.h"
#include "support/scratch.h"

namespace {

std::string schematic_open_failure(const std::string& path)
{
    return "Project may be corrupt. Unable to\nopen Schematic Capture circuit file\n'" + path + "'.";
}

std::string netlist_open_failure(const std::string& path)
{
    return "Project may be corrupt. Unable to\nopen netlist file\n'" + path + "'.";
}

// An element of any kind with a source type of its own.
class test_source final : public vrn_element {
public:
    test_source(const char* name, std::int32_t type) : vrn_element(name, 1, 0, 1.0, nullptr, 0.0), type_(type)
    {
        kind = kind_voltage_source;
    }

    std::int32_t source_type() const override { return type_; }
    void set_source_type(std::int32_t t) override { type_ = t; }

    std::int32_t type_;
};

class ImportDriverTest : public PresentCircuitTest {
protected:
    // The directory of this test as a path prefix with its trailing separator.
    std::string prefix() const { return dir_.path().generic_string() + "/"; }

    void write(const std::string& name, const std::string& text) { dir_.write(name, text); }

    bool import(const std::string& path)
    {
        std::memset(error_, 0, sizeof error_);
        return import_circuit_file(*circuit_, path.c_str(), error_);
    }

    // Adds a source and returns it.
    vrn_element& source(const char* name, std::int32_t type)
    {
        circuit_->elements.push_back(std::make_unique<test_source>(name, type));
        circuit_->element_count = static_cast<std::int32_t>(circuit_->elements.size());
        return *circuit_->elements.back();
    }

    // Reads a source-type file of this text beside the schematic "circuit".
    void read_source_type_file(const std::string& text)
    {
        write("circuit.src", text);
        circuit_->circuit_dir = prefix();
        circuit_->circuit_base = "circuit";
        EXPECT_TRUE(read_source_types(*circuit_));
    }

    scratch_folder dir_{"import-driver"};
    char error_[512] = {};
};

TEST_F(ImportDriverTest, PathIsSplitIntoDirectoryBaseAndExtension)
{
    const struct {
        std::string path;
        std::string dir;
        std::string base;
        std::string message;  // in the caller's buffer
        bool stored;          // the message is in g_error_text as well
    } cases[] = {
        {"motor.spi", "", "motor", netlist_open_failure("motor.spi"), true},
        {"motor.rev.spi", "", "motor.rev", netlist_open_failure("motor.rev.spi"), true},
        {"dir\\sub\\motor.sph", "dir\\sub\\", "motor", netlist_open_failure("dir\\sub\\motor.sph"), true},
        {"C:motor.spi", "C:", "motor", netlist_open_failure("C:motor.spi"), true},
        {".spi", "", "", netlist_open_failure(".spi"), true},
        {"C:/dir.old/motor", "C:/dir.old/", "motor", k_no_extension_message, false},
        {"circuits/", "circuits/", "", k_no_extension_message, false},
        {"motor.SPI", "", "motor", k_unsupported_extension_message, false},
        {"motor.", "", "motor", k_unsupported_extension_message, false},
        {"motor.spi.txt", "", "motor.spi", k_unsupported_extension_message, false},
        {"motor.ckt", "", "motor", schematic_open_failure("motor.ckt"), true},
        // Bytes above 127 are plain bytes of a name.
        {"d\xC3\xA9j\xC3\xA0/m\xF6tor.ckt", "d\xC3\xA9j\xC3\xA0/", "m\xF6tor",
         schematic_open_failure("d\xC3\xA9j\xC3\xA0/m\xF6tor.ckt"), true},
        {"\xFF\xFE.\xE9pi", "", "\xFF\xFE", k_unsupported_extension_message, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        fail(failure_code::internal_error, "an earlier message");
        EXPECT_FALSE(import(c.path));
        EXPECT_EQ(circuit_->circuit_dir, c.dir);
        EXPECT_EQ(circuit_->circuit_base, c.base);
        EXPECT_EQ(error_, c.message);
        EXPECT_EQ(g_error_text, c.stored ? c.message : std::string());
    }
}

TEST_F(ImportDriverTest, PathOfMoreThan511CharactersIsRefusedWhole)
{
    // 511 characters are a path like any other: the netlist reader gets it.
    std::string path = prefix();
    path += std::string(511 - path.size() - 4, 'a') + ".spi";
    ASSERT_EQ(path.size(), 511u);
    EXPECT_FALSE(import(path));
    EXPECT_EQ(error_, netlist_open_failure(path).substr(0, 511));

    circuit_->circuit_dir = "kept/";
    fail(failure_code::internal_error, "an earlier message");
    EXPECT_FALSE(import("a" + path));
    EXPECT_STREQ(error_, k_path_too_long_message);
    EXPECT_STREQ(g_error_text, "");
    EXPECT_EQ(circuit_->circuit_dir, "kept/");

    EXPECT_FALSE(import(std::string(5000, '/') + "motor.spi"));
    EXPECT_STREQ(error_, k_path_too_long_message);
}

TEST_F(ImportDriverTest, NetlistIsReadAndCheckedToTheEnd)
{
    write("divider.rev.spi", "Divider\nV1 1 0 10\nR1 1 2 1k\nR2 2 0 1k\n.END\n");
    write("divider.rev.src", "V1 3\n");  // never read for a netlist
    fail(failure_code::internal_error, "an earlier message");
    ASSERT_TRUE(import(prefix() + "divider.rev.spi")) << error_;
    EXPECT_STREQ(g_error_text, "");
    EXPECT_EQ(circuit_->circuit_base, "divider.rev");
    EXPECT_EQ(circuit_->element_count, 3);
    EXPECT_EQ(circuit_->node_count, 3);
    EXPECT_EQ(circuit_->elements[2]->source_type(), 0);
}

TEST_F(ImportDriverTest, CheckFailureReachesBothBuffers)
{
    // R2 hangs from node 2 alone.
    write("dangling.spi", "Dangling\nV1 1 0 10\nR1 1 0 1k\nR2 1 2 1k\n.END\n");
    EXPECT_FALSE(import(prefix() + "dangling.spi"));
    EXPECT_STRNE(error_, "");
    EXPECT_STREQ(error_, g_error_text);
}

TEST_F(ImportDriverTest, MissingSourceTypeFileChangesNothing)
{
    vrn_element& va = source("VA", 1);
    circuit_->circuit_dir = prefix();
    circuit_->circuit_base = "absent";
    EXPECT_TRUE(read_source_types(*circuit_));
    EXPECT_EQ(va.source_type(), 1);
}

TEST_F(ImportDriverTest, SourceTypeLinesSetTheTypeOfNamedWaveformSources)
{
    vrn_element& va = source("VA", 1);
    vrn_element& vdc = source("VDC", 0);
    vrn_element& vb = source("VB", 1);
    vrn_element& vc = source("VC", 1);
    vrn_element& vd = source("VD", 1);
    vrn_element& ve = source("VE", 1);
    vrn_element& ve_twin = source("ve", 1);
    read_source_type_file(
        "Source types\n"      // a header line of words
        "va 2 extra words\n"  // another letter case, words after the integer
        "VDC 3\n"             // a DC source is never matched
        "VB x\n"              // a name followed by a non-number
        "VB 3abc\n"           // the integer ends where the digits do
        "VC 0\n"              // takes VC out of later matches...
        "VC 2\n"              // ...so this line finds nothing
        "VD 2\r\n"            // line ends of another system
        "VD 3\n"              // the later line wins
        "VE 99999999999\n"    // beyond int32: not an integer, ignored
        "NOSUCH 2\n"
        "   \t\n");
    EXPECT_EQ(va.source_type(), 2);
    EXPECT_EQ(vdc.source_type(), 0);
    EXPECT_EQ(vb.source_type(), 3);
    EXPECT_EQ(vc.source_type(), 0);
    EXPECT_EQ(vd.source_type(), 3);
    EXPECT_EQ(ve.source_type(), 1);
    EXPECT_EQ(ve_twin.source_type(), 1);  // only the first equal name is set
}

TEST_F(ImportDriverTest, SourceTypeTerminatorStandsAloneOnItsLine)
{
    const struct {
        const char* title;
        std::string text;
        std::int32_t expected;
    } cases[] = {
        {"terminator first", "E_SrcType\nVA 2\n", 1},
        {"terminator with a carriage return", "E_SrcType\r\nVA 2\n", 1},
        {"terminator after data", "VA 3\nE_SrcType\nVA 2\n", 3},
        {"leading space: not the terminator", " E_SrcType\nVA 2\n", 2},
        {"trailing space: not the terminator", "E_SrcType \nVA 2\n", 2},
        {"other letter case: not the terminator", "e_srctype\nVA 2\n", 2},
        {"no terminator, no line end", "VA 2", 2},
        {"empty file", "", 1},
        {"NUL bytes on a line", std::string("VA 2\0junk\n", 10), 2},
        {"a line longer than a piece", std::string(600, 'x') + " 2\nVA 3\n", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        circuit_->elements.clear();
        vrn_element& va = source("VA", 1);
        read_source_type_file(c.text);
        EXPECT_EQ(va.source_type(), c.expected);
    }
}

TEST_F(ImportDriverTest, SchematicFailureSkipsTheSourceTypeFile)
{
    write("drawing.src", "VA 2\n");
    vrn_element& va = source("VA", 1);
    EXPECT_FALSE(import(prefix() + "drawing.ckt"));
    EXPECT_EQ(error_, schematic_open_failure(prefix() + "drawing.ckt"));
    EXPECT_EQ(va.source_type(), 1);
}

}  // namespace
