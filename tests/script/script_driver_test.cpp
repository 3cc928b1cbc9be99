// Whole editor scripts: header, objects in their order, trailer, the file beside
// the schematic, and item numbers that go on from one script to the next.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "script/script_files.h"
#include "script/script_writer.h"
#include "script_fixture.h"
#include "support/script_check.h"
#include "vrncircuit/vrncircuit.h"

namespace {

const std::filesystem::path k_data_dir = std::filesystem::path(VRN_SOURCE_DIR) / "tests" / "script" / "data";

class ScriptDriverTest : public ScriptTest {
protected:
    // A voltage divider: a 10 V source, and two resistors joined by three wires,
    // one of them to the ground. The long resistor gets leads.
    void build_divider()
    {
        circuit_->grid_step = 20;
        add_terminal(1, 0, 0, 1);
        add_terminal(2, 0, 80, 0);
        add_terminal(3, 40, 0, 1);
        add_terminal(4, 200, 0, 2);
        add_terminal(5, 240, 0, 2);
        add_terminal(6, 240, 80, 0);
        add_resistor("R1", 1000, 3, 4);
        add_resistor("R2", 2000, 5, 6);
        add_source("V1", "10", 1, 2);
        add_ground(2, 0);
        add_wire(1, 3);
        add_wire(4, 5);
        add_wire(2, 6);
    }

    // A pulse source driving a diode and a switch into two coupled inductors and
    // a capacitor, with a current probe, a voltage probe, two grounds, models
    // and a coupling.
    void build_switching()
    {
        circuit_->grid_step = 10;
        const std::int32_t positions[][2] = {{0, 0},    {0, 40},  {40, 0},   {80, 0},  {120, 0},
                                             {120, 40}, {160, 0}, {160, 40}, {200, 0}, {200, 40},
                                             {80, 40},  {80, 80}, {240, 0},  {240, 40}};
        for (std::int32_t i = 0; i < 14; ++i)
            add_terminal(i + 1, positions[i][0], positions[i][1]);
        add_element(std::make_unique<vrn_inductor>("L1", 3, 0, 1e-3, nullptr, 0.0), 7, 8);
        add_element(std::make_unique<vrn_inductor>("L2", 4, 0, 2e-3, nullptr, 0.5), 9, 10);
        auto& diode = add_element(std::make_unique<vrn_diode>("D1", 1, 2, 1.0, "DM", 0.0), 3, 4);
        EXPECT_TRUE(diode.parse_model("IS=1e-12 RS=0.1"));
        auto& vswitch = add_element(std::make_unique<vrn_vswitch>("S1", 2, 3, 1, 0, "SWM", 1.0), 5, 6);
        EXPECT_TRUE(vswitch.parse_model("SW(VT=1 VH=0.5 RON=0.01)"));
        add_element(std::make_unique<vrn_capacitor>("C1", 5, 0, 1e-6, nullptr, 1.0), 13, 14);
        // The switch senses the pulse source's voltage; the probe's source sits
        // between the second inductor and the capacitor.
        auto& pulse = add_element(std::make_unique<vrn_source>("V1", 1, 0, 0.0), 1, 2);
        EXPECT_TRUE(pulse.parse_model("PULSE(0 5 0 1u 1u 1m 2m)"));
        add_element(std::make_unique<vrn_source>("VP1", 4, 5, 0.0), 11, 12);
        add_iprobe("P1", "VP1", 11, 12);
        add_vprobe("OUT", 7, 90);
        add_ground(2, 0);
        add_ground(14, 180);
        add_wire(1, 3);
        add_wire(4, 11);
        add_coupling("K1", "L1", "L2", 0.9);
    }

    // The reference script of this platform's text files. Where a line end is
    // stored as CR LF it takes two bytes of the measured line, so the breaks fall
    // differently from where it takes one.
    static std::string reference(const std::string& name)
    {
        const char* form = stored_newline_bytes() == 2 ? "_crlf" : "";
        return read_file(k_data_dir / (name + form + ".vbs"), true);
    }

    std::filesystem::path script_path() const { return dir_.file("VeltrCkt.vbs"); }

    // Where the names of this process's partial files begin, up to their number.
    std::string partial_path_start() const
    {
        return circuit_->circuit_dir + "VeltrCkt.vbs." + std::to_string(VRN_TEST_PID()) + "-";
    }

    // Imports a drawing, which writes its script, with the library's own record
    // in place of the fixture's; the fixture's record is back afterwards.
    bool import_drawing(const std::filesystem::path& drawing, char (&error)[512])
    {
        g_circuit = nullptr;
        error[0] = '\0';
        const bool imported = InitializeCircuit(drawing.string().c_str(), error);
        ClearMemory(nullptr, nullptr);
        g_circuit = circuit_.get();
        return imported;
    }
};

// The entry with its item number moved by offset.
std::string shifted(const std::string& entry, std::int64_t offset)
{
    const std::size_t hash = entry.find('#');
    const std::size_t colon = entry.find(':');
    const std::size_t start = hash != std::string::npos ? hash + 1 : 0;
    const std::size_t end = hash != std::string::npos ? entry.find(' ', start) : colon;
    return entry.substr(0, start) + std::to_string(std::stoll(entry.substr(start, end - start)) + offset) +
           entry.substr(end);
}

bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

TEST_F(ScriptDriverTest, DividerScriptMatchesReference)
{
    build_divider();
    EXPECT_EQ(write_script(true), reference("divider"));
    EXPECT_EQ(script_file, nullptr);
}

TEST_F(ScriptDriverTest, SwitchingScriptMatchesReference)
{
    build_switching();
    EXPECT_EQ(write_script(true), reference("switching"));
}

TEST_F(ScriptDriverTest, ImportedSchematicScriptMatchesReference)
{
    const std::filesystem::path drawing = dir_.file("rectifier.ckt");
    std::filesystem::copy_file(k_data_dir / "rectifier.ckt", drawing);
    char error[512];
    ASSERT_TRUE(import_drawing(drawing, error)) << error;
    EXPECT_EQ(read_file(script_path(), true), reference("rectifier"));
}

// Names that try to end their literal early, or that begin with a quote, stay
// inside their literals; an element whose name holds a control byte is left
// out and the rest of the drawing is still written.
TEST_F(ScriptDriverTest, HostileNamesStayInsideTheirLiterals)
{
    std::string text = read_file(k_data_dir / "rectifier.ckt", true);
    const std::string injected =
        "Rx\")))):CreateObject(\"WScript.Shell\").Run(\"calc\"):z=Array(Array(Array(Array(\"";
    const auto rename = [&text](const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    rename("Resistor 4 R1", "Resistor 4 " + injected);
    rename("Capacitor 3 C1", "Capacitor 3 C\"1");
    rename("Diode 2 D1", "Diode 2 D\x01z");
    rename("VProbe 5 OUT", "VProbe 5 \"OUT");
    const std::filesystem::path drawing = dir_.file("hostile.ckt");
    std::ofstream(drawing, std::ios::binary) << text;

    char error[512];
    ASSERT_TRUE(import_drawing(drawing, error)) << error;

    const std::string script = read_file(script_path());
    const script_reading reading = read_script(script);
    EXPECT_TRUE(reading.printable);
    EXPECT_TRUE(reading.balanced);
    std::size_t calls = 0;
    for (const script_line& line : reading.lines)
        if (line.code.find("CreateObject") != std::string::npos)
            ++calls;
    EXPECT_EQ(calls, 1u) << "only the header creates an object";
    EXPECT_EQ(reading.property_values("Name"),
              (std::vector<std::string>{injected.substr(1), "\"1", "1", "\"OUT"}));
    EXPECT_EQ(script.find("\"DIODE\""), std::string::npos);
    EXPECT_NE(script.find("\"DIODE_Model\""), std::string::npos);
    EXPECT_NE(script.find("oProject.SaveAs"), std::string::npos);
}

// A later script numbers on from where the counter stands, after a first
// script and far on in a long-running host, past a million and past 2^31: it is
// the first script with every id moved, in its commands and in the addresses of
// its property changes alike, each written as a whole number.
TEST_F(ScriptDriverTest, LaterScriptsNumberOnFromTheCounter)
{
    build_switching();
    const script_summary first(write_script());
    const std::int64_t after_first = next_item_id;
    for (const std::int64_t start : {after_first, std::int64_t{999990}, std::int64_t{2147483640}}) {
        SCOPED_TRACE(start);
        next_item_id = start;
        const script_summary later(write_script());
        ASSERT_EQ(first.entries.size(), later.entries.size());
        for (std::size_t i = 0; i < first.entries.size(); ++i) {
            const std::string& entry = first.entries[i];
            const bool numbered = entry.find('#') != std::string::npos ||
                                  (!entry.empty() && std::isdigit(static_cast<unsigned char>(entry[0])));
            EXPECT_EQ(later.entries[i], numbered ? shifted(entry, start) : entry);
        }
        EXPECT_EQ(next_item_id, start + after_first);
    }
}

TEST_F(ScriptDriverTest, RecordWithoutElementsWritesNoScript)
{
    add_terminal(1, 0, 0);
    add_ground(1, 0);
    std::ofstream(script_path()) << "earlier script\n";
    EXPECT_FALSE(write_editor_script(*circuit_));
    EXPECT_EQ(read_file(script_path()), "earlier script\n");
    EXPECT_EQ(next_item_id, 0);
}

TEST_F(ScriptDriverTest, ScriptThatCannotBeCreatedIsNotReported)
{
    build_divider();
    circuit_->circuit_dir = (dir_.path() / "missing" / "").string();
    EXPECT_TRUE(write_editor_script(*circuit_));
    EXPECT_EQ(script_file, nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("missing")));
    // The script's own item and the unused number were still taken.
    EXPECT_EQ(next_item_id, 2);
    EXPECT_STREQ(g_error_text, "");
    EXPECT_FALSE(circuit_->script.written);
    EXPECT_NE(circuit_->script.reason, "");
}

// A script is put in place only whole. When any write of it fails (a full
// disk), it is not: neither the partial file nor the previous script remains,
// and the outcome tells why, while the import's result stays true.
TEST_F(ScriptDriverTest, ScriptIsReplacedOnlyWhenEveryWriteSucceeded)
{
    build_divider();
    for (long long k = 0;; ++k) {
        SCOPED_TRACE("write " + std::to_string(k));
        std::ofstream(script_path()) << "earlier script\n";
        next_item_id = 0;
        g_script_writes_before_failure = k;
        const bool result = write_editor_script(*circuit_);
        // Every write succeeded when the count was not used up (or was used up
        // by the last write exactly).
        const bool failed = g_script_writes_before_failure == 0 && !circuit_->script.written;
        g_script_writes_before_failure = -1;
        EXPECT_TRUE(result);
        EXPECT_EQ(script_file, nullptr);
        EXPECT_EQ(partial_scripts(dir_.path()), std::vector<std::string>{});
        EXPECT_EQ(circuit_->script.path, circuit_->circuit_dir + "VeltrCkt.vbs");
        if (!failed) {
            EXPECT_TRUE(circuit_->script.written);
            EXPECT_EQ(circuit_->script.reason, "");
            EXPECT_EQ(read_file(script_path(), true), reference("divider"));
            break;
        }
        EXPECT_FALSE(std::filesystem::exists(script_path()));
        EXPECT_FALSE(circuit_->script.written);
        const std::string& reason = circuit_->script.reason;
        EXPECT_EQ(reason.rfind("cannot write " + partial_path_start(), 0), 0u) << reason;
        EXPECT_TRUE(ends_with(
            reason, ".part: " + std::string(std::strerror(ENOSPC)) + "; the earlier script was removed"))
            << reason;
        ASSERT_LT(k, 10000);
    }
}

// Every writing makes a partial file of its own, "VeltrCkt.vbs.<process
// id>-<n>.part", and never opens one that exists: a name already taken is
// passed over, and the file under it is left as it was.
TEST_F(ScriptDriverTest, EachWritingMakesAPartialFileOfItsOwn)
{
    std::string first;
    std::string error;
    std::FILE* file = create_partial_file(circuit_->circuit_dir, first, error);
    ASSERT_NE(file, nullptr) << error;
    std::fclose(file);
    const std::string start = partial_path_start();
    ASSERT_EQ(first.rfind(start, 0), 0u) << first;
    ASSERT_TRUE(ends_with(first, ".part")) << first;
    const long long n = std::stoll(first.substr(start.size()));

    // The next two names are taken (by a process of the same id, say).
    const std::string taken[] = {start + std::to_string(n + 1) + ".part",
                                 start + std::to_string(n + 2) + ".part"};
    for (const std::string& name : taken)
        std::ofstream(name) << "another writing\n";
    std::string next;
    file = create_partial_file(circuit_->circuit_dir, next, error);
    ASSERT_NE(file, nullptr) << error;
    std::fputs("mine\n", file);
    std::fclose(file);
    EXPECT_EQ(next, start + std::to_string(n + 3) + ".part");
    for (const std::string& name : taken)
        EXPECT_EQ(read_file(name), "another writing\n");
    EXPECT_EQ(read_file(next), "mine\n");
}

// A writing that ends short removes its own partial file and the script that
// stood there when it began, and nothing else: a script another writing has
// put in place meanwhile stays, and so does a folder of the script's name.
TEST_F(ScriptDriverTest, WritingThatEndsShortRemovesOnlyWhatIsItsOwn)
{
    struct retire_case {
        const char* name;
        bool earlier;      // a script stood there as the writing began
        bool replaced;     // another writing put its script in place since
        bool folder;       // the script's name is a folder
        bool own_partial;  // the writing had made its partial file
        earlier_script::outcome what;
    };
    const retire_case cases[] = {
        {"earlier script", true, false, false, true, earlier_script::removed},
        {"earlier script, no partial file", true, false, false, false, earlier_script::removed},
        {"replaced meanwhile", true, true, false, true, earlier_script::kept},
        {"replaced meanwhile, no partial file", true, true, false, false, earlier_script::kept},
        {"none before, one put in place meanwhile", false, true, false, true, earlier_script::kept},
        {"none at all", false, false, false, true, earlier_script::none},
        {"a folder", false, false, true, true, earlier_script::none},
    };
    const std::string target = script_path().string();
    for (const retire_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(script_path());
        if (c.earlier)
            std::ofstream(target) << "earlier script\n";
        if (c.folder)
            std::filesystem::create_directories(script_path() / "inside");
        const file_identity earlier = identify_file(target.c_str());
        EXPECT_EQ(earlier.regular, c.earlier);
        std::string partial;
        std::string error;
        if (c.own_partial) {
            std::FILE* file = create_partial_file(circuit_->circuit_dir, partial, error);
            ASSERT_NE(file, nullptr) << error;
            std::fputs("half a scr", file);
            std::fclose(file);
        }
        if (c.replaced) {
            // Moved over the earlier script as a writing puts its script in place.
            const std::string other = dir_.file("other.part").string();
            std::ofstream(other) << "another writing's script\n";
            std::filesystem::rename(other, target);
        }
        const earlier_script result =
            retire_earlier_script(target.c_str(), earlier, c.own_partial ? partial.c_str() : nullptr);
        EXPECT_EQ(result.what, c.what);
        EXPECT_EQ(partial_scripts(dir_.path()), std::vector<std::string>{});
        if (c.replaced)
            EXPECT_EQ(read_file(target), "another writing's script\n");
        else if (c.folder)
            EXPECT_TRUE(std::filesystem::is_directory(script_path() / "inside"));
        else
            EXPECT_FALSE(std::filesystem::exists(script_path()));
    }
    std::filesystem::remove_all(script_path());
}

// When no partial file can be made (a folder without the write right), no
// stale script stays: the previous one is removed, or, where the folder
// forbids that, emptied; only when it can be neither does it stay, and the
// outcome says which. The folder's refusals are the test seam's, since
// permissions do not bind a test run as root.
TEST_F(ScriptDriverTest, ScriptOfAFolderThatTakesNoFileIsRemovedOrEmptied)
{
    build_divider();
    const std::string refused = std::strerror(EACCES);
#if defined(_WIN32)
    const std::string removal_refused = "system error 5";
#else
    const std::string removal_refused = refused;
#endif
    struct folder_case {
        int refusals;
        bool earlier;
        const char* left;  // the script afterwards; null for none
        std::string words;
    };
    const folder_case cases[] = {
        {1, true, nullptr, "; the earlier script was removed"},
        {2, true, "", "; the earlier script could not be removed (" + removal_refused + ") and was emptied"},
        {3, true, "earlier script\n",
         "; the earlier script could be neither removed (" + removal_refused + ") nor emptied (" +
             removal_refused + ")"},
        {3, false, nullptr, ""},
    };
    for (const folder_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.refusals) + (c.earlier ? " with an earlier script" : " without"));
        std::filesystem::remove(script_path());
        if (c.earlier)
            std::ofstream(script_path()) << "earlier script\n";
        g_script_folder_refusals = c.refusals;
        const bool result = write_editor_script(*circuit_);
        g_script_folder_refusals = 0;
        EXPECT_TRUE(result);
        EXPECT_EQ(script_file, nullptr);
        EXPECT_FALSE(circuit_->script.written);
        EXPECT_EQ(partial_scripts(dir_.path()), std::vector<std::string>{});
        if (c.left == nullptr)
            EXPECT_FALSE(std::filesystem::exists(script_path()));
        else
            EXPECT_EQ(read_file(script_path()), c.left);
        const std::string& reason = circuit_->script.reason;
        EXPECT_EQ(reason.rfind("cannot create " + partial_path_start(), 0), 0u) << reason;
        EXPECT_TRUE(ends_with(reason, ".part: " + refused + c.words)) << reason;
    }
}

// The same with a folder made read-only for real: its script cannot be
// removed, so it is emptied. Skipped where the folder takes a file all the
// same (a run as root, or under wine).
TEST_F(ScriptDriverTest, ScriptOfAReadOnlyFolderIsEmptied)
{
    build_divider();
    std::ofstream(script_path()) << "earlier script\n";
    const auto all = std::filesystem::perms::all;
    std::filesystem::permissions(dir_.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                     std::filesystem::perms::group_read | std::filesystem::perms::group_exec);
    const std::string probe = dir_.file("probe").string();
    std::FILE* file = std::fopen(probe.c_str(), "w");
    if (file != nullptr) {
        std::fclose(file);
        std::filesystem::remove(probe);
        std::filesystem::permissions(dir_.path(), all);
        GTEST_SKIP() << "a read-only folder still takes files here (a run as root, or a file system without "
                        "permissions)";
    }
    const bool result = write_editor_script(*circuit_);
    std::filesystem::permissions(dir_.path(), all);
    EXPECT_TRUE(result);
    EXPECT_FALSE(circuit_->script.written);
    EXPECT_EQ(read_file(script_path()), "");
    EXPECT_EQ(partial_scripts(dir_.path()), std::vector<std::string>{});
    const std::string& reason = circuit_->script.reason;
    EXPECT_EQ(reason.rfind("cannot create " + partial_path_start(), 0), 0u) << reason;
    EXPECT_TRUE(ends_with(reason, "; the earlier script could not be removed (" +
                                      std::string(std::strerror(EACCES)) + ") and was emptied"))
        << reason;
}

// The script's name is taken by a folder that cannot be replaced: the folder
// stays, and so does nothing of the writing.
TEST_F(ScriptDriverTest, ScriptThatCannotBePutInPlaceLeavesNothingBehind)
{
    build_divider();
    std::filesystem::create_directories(dir_.file("VeltrCkt.vbs") / "inside");
    EXPECT_TRUE(write_editor_script(*circuit_));
    EXPECT_FALSE(circuit_->script.written);
    // Nothing is said of an earlier script: there was none.
    EXPECT_EQ(circuit_->script.reason.find(';'), std::string::npos) << circuit_->script.reason;
    EXPECT_EQ(circuit_->script.reason.rfind("cannot replace " + circuit_->circuit_dir + "VeltrCkt.vbs", 0),
              0u)
        << circuit_->script.reason;
    EXPECT_EQ(partial_scripts(dir_.path()), std::vector<std::string>{});
    EXPECT_TRUE(std::filesystem::is_directory(script_path() / "inside"));
}

TEST_F(ScriptDriverTest, GridStepBelowOneDrawsInDrawingUnits)
{
    add_terminal(1, 0, 0);
    add_terminal(2, 40, 0);
    add_resistor("R1", 0, 1, 2);
    circuit_->grid_step = 0;
    const script_summary script(write_script());
    ASSERT_GT(script.entries.size(), 19u);
    // With one drawing unit a grid step, the leads start two units out.
    EXPECT_EQ(script.entries[18], "Res#3 (20, 0) 0");
    EXPECT_EQ(script.entries[19], "wire#3 (22, 0) (40, 0)");
    EXPECT_EQ(grid_unit, 1);
}
