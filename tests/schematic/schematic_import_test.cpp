// Schematic circuit files imported end to end through the exported functions:
// the record a drawing fills, every message of the reader, the entry forms, the
// model blocks, the source-type file beside a drawing, and hostile files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "elements/elements.h"
#include "schematic/schematic_reader.h"
#include "support/host_import.h"
#include "vrncircuit/vrncircuit.h"

namespace {

using name_list = std::vector<std::string>;
using source_list = std::vector<std::pair<std::string, std::int32_t>>;

// Binary mode keeps carriage returns and other bytes as they are in the file. A file that cannot
// be opened yields an empty string and no error, so a wrong path shows up only in the checks that
// follow.
std::string read_text(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A drawing with these terminal lines and device entries in their blocks, and
// what follows the end of the data.
std::string drawing(const std::string& terms, const std::string& devices, const std::string& rest = "")
{
    // The closing words are joined on directly, so terms and devices must each be empty or end
    // with a newline. Without it E_TERMS or E_DEVCS would run into the last line of the piece
    // before. Model blocks go in rest, after E_DATA.
    return "B_TASKS\nE_TASKS\n" + terms + "E_TERMS\n" + devices + "E_DEVCS\nE_DATA\n" + rest;
}

// Terminal 1 on node 1 and terminal 2 on the ground, 40 units apart.
const std::string k_terms = "B_TERM 1 t Node 1 p 0 0\nB_TERM 2 t Node 0 p 0 40\n";
// A source and a resistor between them.
const std::string k_source_and_load =
    "B_DEVICE VSource 1 V1 0 Terms 1 2\nB_DEVICE Resistor 2 R1 0 Terms 1 2\n";

// Tests work on the one global record g_circuit, either through import(), which goes through the
// exported entry point and leaves its message in error_, or through read_only(), which stops after
// the reader and leaves its message in g_error_text. Checking the wrong one of the two buffers
// after a call would look at text from another step.
class SchematicImportTest : public HostImportTest {
protected:
    SchematicImportTest() : HostImportTest("schematic") {}

    // Declares the windings and imports text as drawing.ckt.
    bool import(const std::string& text, std::vector<winding_record> windings = {})
    {
        return import_file("drawing.ckt", text, std::move(windings));
    }

    // Reads text with the schematic reader alone, so that the record keeps the
    // file's node numbers that the topology checks would replace.
    bool read_only(const std::string& text, std::vector<winding_record> windings = {})
    {
        // The reader is given only the record and no path, so the directory, with its closing
        // slash, and the base name without extension are set by hand. They have to match the
        // drawing.ckt written here. declare() comes first because these fields belong to the
        // record of this run.
        write("drawing.ckt", text);
        declare(std::move(windings));
        g_circuit->circuit_dir = dir_.path().string() + "/";
        g_circuit->circuit_base = "drawing";
        return read_schematic_file(*g_circuit);
    }

    std::string fixture() const
    {
        return read_text(std::filesystem::path(VRN_SOURCE_DIR) / "tests/schematic/data/drive.ckt");
    }

    // The prefix names drawing.ckt, so it fits only texts written by import() or read_only().
    // Messages about the circuit itself, such as a loop or a missing winding, come without this
    // prefix and are compared bare.
    std::string in_file(const char* message) const
    {
        return "Error in file '" + path("drawing.ckt") + "'.\n" + message;
    }

    // Looks g_circuit up at every call and does not check it, so a record has to be declared
    // before any of the helpers below are used.
    vrn_circuit& record() const { return *g_circuit; }

    name_list element_names() const
    {
        name_list out;
        // A slot may hold no element. It is listed as <empty> so that a gap shows in the
        // comparison instead of crashing the test or shortening the list.
        for (const auto& e : record().elements)
            out.push_back(e ? e->name : "<empty>");
        return out;
    }

    // The name is compared with its letter case, which lets a test tell LPHASEA from lphasea. For
    // an unknown name the test is marked failed but goes on, with the first element standing in
    // because a reference has to be returned; at() throws if there are no elements at all.
    vrn_element& element(const std::string& name) const
    {
        for (const auto& e : record().elements)
            if (e && e->name == name)
                return *e;
        ADD_FAILURE() << "no element " << name;
        return *record().elements.at(0);
    }

    name_list probes(void (*query)(name_entry**, std::int32_t*)) { return listed(query); }
};

TEST_F(SchematicImportTest, DrawingFillsTheRecordInBlockOrder)
{
    // The winding is declared as PhaseA and is met by the inductor lphasea: the name with an L in
    // front, in any letter case.
    ASSERT_TRUE(import(fixture(), {make_winding("PhaseA")})) << error_;
    EXPECT_STREQ(error_, "");
    const vrn_circuit& c = record();

    // The order is that of the element kinds, not of the file: the winding's inductor first, away
    // from the other inductor L2, and the voltage sources last. VP1 is the source made for the
    // current probe P1.
    EXPECT_EQ(element_names(),
              (name_list{"lphasea", "I1", "G1", "L2", "D1", "S1", "W1", "R1", "R2", "C1", "V1", "VP1"}));
    // The count includes the made source VP1, while voltage probes, couplings and grounds are kept
    // in lists of their own.
    EXPECT_EQ(c.element_count, 12);
    EXPECT_EQ(c.winding_element_count, 1);
    EXPECT_EQ(c.winding_found, (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(c.vccs_count, 1);
    EXPECT_EQ(element("I1").kind, kind_current_source);
    EXPECT_EQ(element("VP1").kind, kind_voltage_source);

    // Values, second values and the switch's controlling source.
    EXPECT_DOUBLE_EQ(element("lphasea").value, 1e-3);
    // One field holds the second value of every kind: the IC number of an inductor or capacitor,
    // and for a switch its IS state, 1 for on and 0 for off.
    EXPECT_DOUBLE_EQ(element("lphasea").initial_value, 0.25);
    EXPECT_DOUBLE_EQ(element("L2").value, 2e-3);
    EXPECT_DOUBLE_EQ(element("C1").initial_value, 2.5);
    EXPECT_DOUBLE_EQ(element("D1").value, 1.0);
    EXPECT_DOUBLE_EQ(element("G1").value, 0.01);
    EXPECT_DOUBLE_EQ(element("S1").initial_value, 1.0);
    EXPECT_DOUBLE_EQ(element("W1").initial_value, 0.0);
    // The static_cast is unchecked, so the named element must really be of that type. This holds
    // for the casts further down as well; a changed fixture must keep these names on the same
    // kinds.
    EXPECT_EQ(static_cast<vrn_iswitch&>(element("W1")).control_source, "VP1");

    // Models, found ignoring case; a model line without a number adds nothing.
    EXPECT_EQ(element("D1").model_name, "dmod");
    EXPECT_TRUE(element("D1").model_resolved);
    EXPECT_DOUBLE_EQ(static_cast<vrn_diode&>(element("D1")).is, 1e-12);
    EXPECT_DOUBLE_EQ(static_cast<vrn_diode&>(element("D1")).rs, 0.0);
    EXPECT_DOUBLE_EQ(static_cast<vrn_resistor&>(element("R2")).tc1, 0.01);
    EXPECT_DOUBLE_EQ(static_cast<vrn_vswitch&>(element("S1")).ron, 0.1);
    EXPECT_DOUBLE_EQ(static_cast<vrn_vswitch&>(element("S1")).roff, 1e5);
    EXPECT_TRUE(element("W1").model_resolved);
    std::string waveform;
    element("V1").write_model(waveform);
    // The text lists the seven values alone, without the count that stands before them in the
    // file, and has a blank before the closing bracket.
    EXPECT_EQ(waveform, "PULSE(0 5 0 1E-06 1E-06 0.001 0.002 )");

    // Terminals: the angle of an entry gives way to its second terminal.
    EXPECT_EQ(element("R1").terminal1, 3);
    EXPECT_EQ(element("R1").terminal2, 4);
    // The source made for a current probe takes over the probe's own terminals, so VP1 and P1 both
    // show 13 and 14.
    EXPECT_EQ(element("VP1").terminal1, 13);
    EXPECT_EQ(element("VP1").terminal2, 14);
    ASSERT_EQ(c.iprobes.count(), 1);
    EXPECT_EQ(c.iprobes[0]->name, "P1");
    EXPECT_EQ(c.iprobes[0]->probed_element, "VP1");
    EXPECT_EQ(c.iprobes[0]->terminal1, 13);
    EXPECT_EQ(c.iprobes[0]->terminal2, 14);
    ASSERT_EQ(c.vprobes.count(), 1);
    EXPECT_EQ(c.vprobes[0]->name, "Vout");
    EXPECT_EQ(c.vprobes[0]->terminal1, 25);
    // 90 is what an entry with a single terminal leaves in the second slot, namely its angle;
    // OneLineTerminals shows the same with 2 and 90.
    EXPECT_EQ(c.vprobes[0]->terminal2, 90);
    ASSERT_EQ(c.couplings.count(), 1);
    EXPECT_EQ(c.couplings[0]->name, "K1");
    // A coupling keeps the spelling of its own entry, LPhaseA, although the inductor is called
    // lphasea, so whoever looks the inductor up has to ignore case.
    EXPECT_EQ(c.couplings[0]->inductor1, "LPhaseA");
    EXPECT_EQ(c.couplings[0]->inductor2, "L2");
    EXPECT_DOUBLE_EQ(c.couplings[0]->coupling_factor, 0.9);

    // Geometry: grounds with their rotation, the first wire block, the step.
    ASSERT_EQ(c.ground_terms.count(), 1);
    EXPECT_EQ(c.ground_terms[0].first, 26);
    EXPECT_EQ(c.ground_terms[0].second, 270);
    ASSERT_EQ(c.wire_ends.size(), 2u);
    EXPECT_EQ(c.wire_ends[1].first, 4);
    EXPECT_EQ(c.wire_ends[1].second, 5);
    EXPECT_EQ(c.terms.count, 26);
    EXPECT_EQ(c.grid_step, 10);

    // Tasks and temperatures.
    EXPECT_DOUBLE_EQ(c.tran_step, 1e-6);
    EXPECT_DOUBLE_EQ(c.tran_stop, 2e-3);
    EXPECT_DOUBLE_EQ(c.tran_start, 1e-4);
    EXPECT_DOUBLE_EQ(c.tran_max_step, 1e-5);
    EXPECT_DOUBLE_EQ(c.temperature, 50);
    // The temperature is kept twice, in the record and in a global, and both have to follow the
    // task block.
    EXPECT_DOUBLE_EQ(g_temperature, 50);
    EXPECT_DOUBLE_EQ(g_nominal_temperature, 25);

    // The host's queries.
    winding_record found = windings_[0];
    // CheckWinding writes its answer into the record it is handed. A copy is passed so that the
    // declared winding stays as it was.
    EXPECT_TRUE(CheckWinding(&found));
    EXPECT_EQ(found.found, 1);
    // Starts as false so that a true afterwards can only come from the query.
    bool merged = false;
    EXPECT_EQ(source_types(&merged), (source_list{{"V1", 1}}));
    EXPECT_TRUE(merged);
    EXPECT_EQ(probes(GetCurrentProbe), (name_list{"P1"}));
    EXPECT_EQ(probes(GetVoltageProbe), (name_list{"Vout"}));
}

TEST_F(SchematicImportTest, ReaderKeepsTheFileNodeNumbers)
{
    ASSERT_TRUE(read_only(fixture(), {make_winding("PhaseA")})) << g_error_text;
    const vrn_circuit& c = record();
    // These are the distinct node numbers of the file, with the ground as 0. A node used by
    // several terminals appears once.
    EXPECT_EQ(c.node_ids, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
    const struct {
        const char* name;
        std::int32_t node1, node2;
    } nodes[] = {
        {"lphasea", 2, 0}, {"I1", 5, 0}, {"G1", 5, 0}, {"L2", 2, 3}, {"D1", 3, 4}, {"S1", 1, 3},
        {"W1", 2, 5},      {"R1", 1, 2}, {"R2", 5, 0}, {"C1", 3, 0}, {"V1", 1, 0}, {"VP1", 4, 5},
    };
    for (const auto& n : nodes) {
        SCOPED_TRACE(n.name);
        EXPECT_EQ(element(n.name).node1, n.node1);
        EXPECT_EQ(element(n.name).node2, n.node2);
    }
    // The controlling nodes come from the TRM1 and TRM2 lines of an entry and are separate from
    // the two nodes the element itself is connected to.
    EXPECT_EQ(element("G1").control_node_pos(), 1);
    EXPECT_EQ(element("G1").control_node_neg(), 0);
    EXPECT_EQ(element("S1").control_node_pos(), 3);
    EXPECT_EQ(element("S1").control_node_neg(), 0);
    EXPECT_EQ(c.vprobes[0]->node1, 4);
    // The probe whose second slot holds 90 is measured against node 0, the ground. An element with
    // one unknown end is refused instead, as the case "one end not numbered" shows.
    EXPECT_EQ(c.vprobes[0]->node2, 0);
}

TEST_F(SchematicImportTest, EveryMessageOfTheReader)
{
    // Terminal 77 is not among the two of k_terms, so the first controlling terminal has no node.
    const std::string vswitch =
        "B_DEVICE Vswitch 3 S1 0\nB_TERMS 2 1 2\nTRM1 plus 1 77\nTRM2 minus 2 2\nE_DEVICE\n";
    // Here the TRM2 line is left out altogether, and the entry is refused with the same message as
    // one that names an unknown terminal.
    const std::string vccs = "B_DEVICE VCCS 3 G1 0\nB_TERMS 2 1 2\nTRM1 plus 1 1\nE_DEVICE\n";
    // An end whose terminal is missing from the table and an end on a negative node such as -2
    // both lead to this text.
    const std::string numbered =
        "The circuit nodes must be numbered in the circuit editor.\nYou must choose 'Number Nodes' from the "
        "'Solve' menu and\nthen save the circuit.";
    // Entries are counted up to E_DATA but read only inside their block, so an entry after
    // E_DEVCS, or devices that go on past E_DATA, make the two disagree and give this message.
    const std::string out_of_order =
        in_file("The blocks of the circuit file are incomplete\nor out of order.");
    // Several cases pin which message survives. An unsupported Coil keeps its message over a later
    // loop, but a refused waveform, an empty circuit and a missing winding each replace what was
    // there. Two unknown terminals, 8 and 9, count as the same node and so are reported as a loop,
    // not as unnumbered nodes.
    const struct {
        const char* title;
        std::string text;
        // Windings the host declares before the import. With PhaseA declared, a drawing of just a
        // label and a ground ends with the winding message instead of the one about no elements.
        std::vector<winding_record> windings;
        std::string message;
    } cases[] = {
        {"unsupported type, in lower case too",
         drawing(k_terms, k_source_and_load + "B_DEVICE resistor 3 R9 0 Terms 1 2\n"),
         {},
         in_file("Element 'R9' is not supported\nfor external connection circuits.")},
        {"only a label and a ground",
         drawing(k_terms, "B_DEVICE Label 1 note 0 Terms 1\nB_DEVICE Ground 2 G 0 Terms 2\n"),
         {},
         in_file("No elements in the circuit")},
        {"only a label and a ground, with a winding declared",
         drawing(k_terms, "B_DEVICE Label 1 note 0 Terms 1\nB_DEVICE Ground 2 G 0 Terms 2\n"),
         {make_winding("PhaseA")},
         "The circuit does not contain all\nexternal connection windings."},
        {"no elements replaces an earlier message",
         drawing(k_terms, "B_DEVICE Transformer 1 T1 0 Terms 1 2\n"),
         {},
         in_file("No elements in the circuit")},
        {"both terminals on one node",
         drawing(k_terms, k_source_and_load + "B_DEVICE Resistor 3 R3 0 Terms 1 1\n"),
         {},
         "The circuit containing a loop with only one element (R3)\nis not allowed."},
        {"a label with both terminals on one node",
         drawing(k_terms, k_source_and_load + "B_DEVICE Label 3 note 0 Terms 1 1\n"),
         {},
         "The circuit containing a loop with only one element (note)\nis not allowed."},
        {"both terminals unknown",
         drawing(k_terms, k_source_and_load + "B_DEVICE Resistor 3 R3 0 Terms 8 9\n"),
         {},
         "The circuit containing a loop with only one element (R3)\nis not allowed."},
        {"waveform refused",
         drawing(k_terms,
                 "B_DEVICE VSource 1 V1 0\nB_TERMS 2 1 2\nTRAN PULSE x 3 0 5 1e-3 y\nE_DEVICE\n"
                 "B_DEVICE Resistor 2 R1 0 Terms 1 2\n"),
         {},
         "Invalid source V1 format."},
        {"waveform refusal replaces an earlier message",
         drawing(k_terms,
                 "B_DEVICE Coil 1 X1 0 Terms 1 2\nB_DEVICE ISource 1 I1 0\nB_TERMS 2 1 2\nTRAN SIN x 1 5 y\n"
                 "E_DEVICE\nB_DEVICE Resistor 2 R1 0 Terms 1 2\n"),
         {},
         "Invalid source I1 format."},
        {"switch control terminal unknown",
         drawing(k_terms, k_source_and_load + vswitch),
         {},
         in_file("Invalid format for 'S1' in line\n'B_DEVICE Vswitch 3 S1 0'.")},
        {"controlled source control terminal unknown",
         drawing(k_terms, k_source_and_load + "B_DEVICE Diode 1 D9 0 Terms 1 2\n" + vccs),
         {},
         in_file("Invalid format for 'G1' in line\n'B_DEVICE VCCS 3 G1 0'.")},
        {"winding missing",
         drawing(k_terms, k_source_and_load),
         {make_winding("PhaseA")},
         "The circuit does not contain all\nexternal connection windings."},
        {"one end not numbered",
         drawing(k_terms, k_source_and_load + "B_DEVICE Resistor 3 R3 0 Terms 1 9\n"),
         {},
         numbered},
        {"terminal numbered below the ground",
         drawing(k_terms + "B_TERM 3 t Node -2 p 0 0\n",
                 k_source_and_load + "B_DEVICE Resistor 3 R3 0 Terms 1 3\n"),
         {},
         numbered},
        {"model never given",
         drawing(k_terms, k_source_and_load + "B_DEVICE Diode 3 D1 0\nB_TERMS 2 1 2\nModel DMOD\nE_DEVICE\n"),
         {},
         "Model 'DMOD' for 'D1' is undefined or incorrect."},
        {"the first problem wins",
         drawing(k_terms, "B_DEVICE Coil 1 X1 0 Terms 1 2\n" + k_source_and_load +
                              "B_DEVICE Resistor 3 R3 0 Terms 1 1\n"),
         {},
         in_file("Element 'X1' is not supported\nfor external connection circuits.")},
        {"device counted but outside its block",
         "B_TASKS\nE_TASKS\n" + k_terms + "E_TERMS\n" + k_source_and_load +
             "E_DEVCS\nB_DEVICE Resistor 3 R3 0 Terms 1 2\nE_DATA\n",
         {},
         out_of_order},
        {"devices past the end of the data",
         "B_TASKS\nE_TASKS\n" + k_terms + "E_TERMS\nB_DEVICE Resistor 2 R1 0 Terms 1 2\nE_DATA\n" +
             "B_DEVICE VSource 1 V1 0 Terms 1 2\nE_DEVCS\n",
         {},
         out_of_order},
        {"no task block", k_terms + "E_TERMS\n" + k_source_and_load + "E_DEVCS\n", {}, out_of_order},
        {"entry body running into the next entry",
         drawing(k_terms, "B_DEVICE Resistor 2 R0 0\nB_TERMS 2 1 2\nValue 5\n" + k_source_and_load),
         {},
         out_of_order},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_FALSE(import(c.text, c.windings));
        // Comparing the character buffer with a std::string compares the text. Where both sides
        // are character arrays EXPECT_STREQ is needed, since EXPECT_EQ would compare addresses.
        EXPECT_EQ(error_, c.message);
    }

    // Declares again without windings, so that nothing from the last case takes part. The file is
    // never written, and the expected message quotes its full path.
    declare({});
    const std::string missing = path("missing.ckt");
    EXPECT_FALSE(ImportCircuit(missing.c_str(), error_));
    EXPECT_EQ(error_,
              "Project may be corrupt. Unable to\nopen Schematic Capture circuit file\n'" + missing + "'.");
}

// A source entry's word that starts like a number but is no finite decimal
// number reads exactly as the word abc does in its place: the model word as a
// leading number or as the DC keyword's value, a waveform keyword, a waveform
// value. Each is refused with the source's message; a number too small for a
// double reads as 0.
TEST_F(SchematicImportTest, SourceWordsThatOnlyStartLikeNumbers)
{
    const auto entry = [](const std::string& body, const std::string& word) {
        std::string text = body;
        text.replace(text.find('@'), 1, word);
        return drawing(k_terms, "B_DEVICE VSource 1 V1 0\nB_TERMS 2 1 2\n" + text +
                                    "\nE_DEVICE\nB_DEVICE Resistor 2 R1 0 Terms 1 2\n");
    };
    for (const char* body : {"Model @", "Model DC(@)", "TRAN @ x 0 y", "TRAN SIN x 5 0 @ 50 0 0 y"}) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(import(entry(body, "abc")));
        EXPECT_STREQ(error_, "Invalid source V1 format.");
        for (const char* word : {"1e999", "-1e999", "0x10", "0x1p3", "-inf", "+nan", "-"}) {
            SCOPED_TRACE(word);
            EXPECT_FALSE(import(entry(body, word)));
            EXPECT_STREQ(error_, "Invalid source V1 format.");
        }
        ASSERT_TRUE(import(entry(body, "1e-999"))) << error_;
        EXPECT_EQ(element("V1").value, 0);
    }
}

TEST_F(SchematicImportTest, EntryValuesAndTheirDefaults)
{
    // The entry of a capacitor C1 between terminals 1 and 2; its value and
    // second value after the entry.
    const struct {
        // The words placed between the B_TERMS line and E_DEVICE. Words that are not known are
        // passed over, so "Unknown 7 Value 1e-6 Other" still gives 1e-6. A number is read as far
        // as it goes: "3u" is 3, not 3e-6, and "x" gives 0.
        const char* body;
        double value;
        // IS and IC write to the same field and the later one wins: "IC 2.5 IS Y" ends as 1, "IS Y
        // IC 2.5" as 2.5. Only a capital Y sets the state, so "IS y" stays 0.
        double second;
    } cases[] = {
        {"IS N", 0, 0},     {"IS Y", 0, 1},        {"IS y", 0, 0},
        {"IC 2.5", 0, 2.5}, {"IC 2.5 IS Y", 0, 1}, {"IS Y IC 2.5", 0, 2.5},
        {"Value 3u", 3, 0}, {"Value x IC", 0, 0},  {"Unknown 7 Value 1e-6 Other", 1e-6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        ASSERT_TRUE(
            read_only(drawing(k_terms, k_source_and_load + "B_DEVICE Capacitor 3 C1 0\nB_TERMS 2 1 2\n" +
                                           c.body + "\nE_DEVICE\n")))
            << g_error_text;
        EXPECT_DOUBLE_EQ(element("C1").value, c.value);
        EXPECT_DOUBLE_EQ(element("C1").initial_value, c.second);
    }

    // Per-entry values start again at every entry, a diode's value at 1; the
    // terminals of an entry that gives none are those of the entry before.
    ASSERT_TRUE(read_only(drawing(k_terms,
                                  "B_DEVICE Capacitor 1 C0 0\nB_TERMS 2 1 2 Value 5 IC 3 Model M\nE_DEVICE\n"
                                  "B_DEVICE Diode 2 D1\nE_DEVICE\nB_DEVICE Resistor 3 R1\nE_DEVICE\n",
                                  "B_MODELS\nB_MODEL C M\nE_MODEL\nE_MODELS\n")))
        << g_error_text;
    // C0 sets value 5, second value 3 and model M just before, and none of them may show up here.
    // The C M block in the text is there for C0, because a model that is named but not given fails
    // the read.
    EXPECT_DOUBLE_EQ(element("D1").value, 1.0);
    EXPECT_DOUBLE_EQ(element("D1").initial_value, 0.0);
    EXPECT_EQ(element("D1").model_name, "");
    EXPECT_DOUBLE_EQ(element("R1").value, 0.0);
    // Terminals 1 and 2 were given by C0, two entries back, and pass through D1, which gives none
    // of its own.
    EXPECT_EQ(element("R1").terminal1, 1);
    EXPECT_EQ(element("R1").terminal2, 2);
}

TEST_F(SchematicImportTest, OneLineTerminals)
{
    // The second terminal slot of a resistor R1 after its one-line entry; the
    // entry before it leaves terminals 1 and 2.
    const struct {
        // The angle is put in the second slot first and Terms then overwrites what it can. "R1 90
        // Terms 2" gives 2 and 90, while "R1 Terms 2" has no angle and keeps the 2 of the entry
        // before. Reading stops at the first word that is no number, so "Terms x 5" changes
        // nothing and 1 and 180 remain. Terms is also found inside a longer word such as XTermsY.
        const char* line;
        std::int32_t terminal1;
        std::int32_t terminal2;
    } cases[] = {
        {"B_DEVICE Resistor 2 R1 0 Terms 2 1", 2, 1},     {"B_DEVICE Resistor 2 R1 90 Terms 2", 2, 90},
        {"B_DEVICE Resistor 2 R1 Terms 2", 2, 2},         {"B_DEVICE Resistor 2 R1 180 Terms", 1, 180},
        {"B_DEVICE Resistor 2 R1 180 Terms x 5", 1, 180}, {"B_DEVICE Resistor 2 R1 0 XTermsY 2 1", 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Terminal 90 is not in the table; only the slots are looked at here.
        (void)read_only(drawing(k_terms, "B_DEVICE VSource 1 V1 0 Terms 1 2\n" + std::string(c.line) + "\n"));
        // The result of the read is dropped because an angle such as 90 or 180 has no terminal and
        // may fail it. The element is in the record by then, so its slots can still be checked.
        EXPECT_EQ(element("R1").terminal1, c.terminal1);
        EXPECT_EQ(element("R1").terminal2, c.terminal2);
    }

    // A one-line entry with one terminal has no loop to refuse, even when the
    // second slot it carries over lies on the same node; with two it has.
    EXPECT_TRUE(read_only(drawing(k_terms, k_source_and_load + "B_DEVICE Diode 3 D1 Terms 2\n")))
        << g_error_text;
    EXPECT_FALSE(read_only(drawing(k_terms, k_source_and_load + "B_DEVICE Diode 3 D1 0 Terms 2 2\n")));
    EXPECT_STREQ(g_error_text, "The circuit containing a loop with only one element (D1)\nis not allowed.");
}

TEST_F(SchematicImportTest, SourcesAndProbesTakeTheirNamedKinds)
{
    // A current probe becomes a voltage source named after it, with a V put in front only if the
    // name does not begin with one: Vx stays Vx, P1 becomes VP1. W2 has no VSRCE line and must not
    // inherit vSense from W1.
    const std::string devices =
        "B_DEVICE Resistor 1 R1 0 Terms 1 2\n"
        "B_DEVICE IProbe 2 Vx 0 Terms 1 2\n"
        "B_DEVICE VSource 3 Src 0\nB_TERMS 2 1 2\nValue 2\nE_DEVICE\n"
        "B_DEVICE IProbe 4 P1 0 Terms 1 2\n"
        "B_DEVICE Iswitch 5 W1 0\nB_TERMS 2 1 2\nVSRCE vSense\nE_DEVICE\n"
        "B_DEVICE Iswitch 6 W2 0\nB_TERMS 2 1 2\nE_DEVICE\n";
    ASSERT_TRUE(read_only(drawing(k_terms, devices))) << g_error_text;
    // A VSource whose name does not begin with V is a current source, kept
    // with the voltage sources in file order.
    EXPECT_EQ(element_names(), (name_list{"W1", "W2", "R1", "Vx", "Src", "VP1"}));
    EXPECT_EQ(element("Src").kind, kind_current_source);
    EXPECT_EQ(element("Vx").kind, kind_voltage_source);
    EXPECT_EQ(static_cast<vrn_iswitch&>(element("W1")).control_source, "vSense");
    EXPECT_EQ(static_cast<vrn_iswitch&>(element("W2")).control_source, "");
    ASSERT_EQ(record().iprobes.count(), 2);
    EXPECT_EQ(record().iprobes[0]->probed_element, "Vx");
    EXPECT_EQ(record().iprobes[1]->probed_element, "VP1");
    // The host is given the probe names as drawn, P1 and not VP1.
    EXPECT_EQ(probes(GetCurrentProbe), (name_list{"Vx", "P1"}));
}

TEST_F(SchematicImportTest, TerminalsWindingsAndModelsAreMatched)
{
    // The first row of an id gives its node; winding and model names match
    // ignoring case, type words do not; a winding taken by one inductor is not
    // taken again by a second of its name.
    const std::string terms = k_terms + "B_TERM 1 t Node 3 p 0 0\nB_TERM 4 t Node 3 p 0 80\n";
    // With terminal 1 on node 1, its first row, LPHASEA runs from node 1 to node 3. If the later
    // row won, terminals 1 and 4 would both be on node 3 and the inductor would be refused as a
    // loop.
    const std::string devices =
        "B_DEVICE VSource 1 V1 0 Terms 1 2\n"
        "B_DEVICE Inductor 2 LPHASEA 0\nB_TERMS 2 1 4\nModel rmod\nE_DEVICE\n"
        "B_DEVICE Inductor 3 lphasea 0\nB_TERMS 2 4 2\nModel Other\nE_DEVICE\n";
    const std::string models =
        "B_MODELS\nB_MODEL L RMOD\nL 2\nE_MODEL\nB_MODEL L OTHER\nL 3\nE_MODEL\nE_MODELS\n";
    ASSERT_TRUE(read_only(drawing(terms, devices, models), {make_winding("PhaseA")})) << g_error_text;
    EXPECT_EQ(element_names(), (name_list{"LPHASEA", "lphasea", "V1"}));
    // Only LPHASEA, the first in the file, is counted as the winding's inductor. The second one
    // stays an ordinary inductor behind it.
    EXPECT_EQ(record().winding_element_count, 1);
    EXPECT_EQ(element("LPHASEA").node1, 1);
    // The repeated row of terminal 1 is ignored when its node is looked up but is still counted:
    // two rows from k_terms and two more make 4.
    EXPECT_EQ(record().terms.count, 4);
    EXPECT_TRUE(element("LPHASEA").model_resolved);
    // The two models differ only in their L, 2 and 3, so each value shows which block reached
    // which inductor.
    EXPECT_DOUBLE_EQ(static_cast<vrn_inductor&>(element("LPHASEA")).l, 2);
    EXPECT_DOUBLE_EQ(static_cast<vrn_inductor&>(element("lphasea")).l, 3);
}

TEST_F(SchematicImportTest, ModelBlockLines)
{
    const std::string devices =
        k_source_and_load + "B_DEVICE Diode 3 D1 0\nB_TERMS 2 1 2\nModel DMOD\nE_DEVICE\n";
    // A model line without a number adds nothing, a later line of a key wins,
    // lines outside B_MODEL .. E_MODEL of the block are ignored.
    ASSERT_TRUE(read_only(drawing(k_terms, devices,
                                  "IS 5\nB_MODELS\nB_MODEL D DMOD\nIS 1e-12\nIS abc\nRS 2\nRS 3k\nE_MODEL\n"
                                  "B_MODEL D NONE\nIS 7\nE_MODEL\nE_MODELS\nB_MODEL D DMOD\nE_MODEL\n")))
        << g_error_text;
    // Each of the other IS lines would leave a visible trace: 5 from before the block, 7 from the
    // model nobody names, or a cleared value from "IS abc".
    EXPECT_DOUBLE_EQ(static_cast<vrn_diode&>(element("D1")).is, 1e-12);
    // "RS 3k" replaces the earlier 2 and is read as 3, the letter being dropped.
    EXPECT_DOUBLE_EQ(static_cast<vrn_diode&>(element("D1")).rs, 3);

    // A B_MODEL line without a model name makes the next E_MODEL apply the
    // text to every element that names no model, sources included, which
    // refuse it.
    const std::string no_name = "B_MODELS\nB_MODEL R\nR 2\nE_MODEL\nE_MODELS\n";
    // The drawing has no source on purpose: a source would refuse the nameless model first and
    // hide the message about R2. R1 names no model and gets R 2, while R2 asks for RMOD, which no
    // block gives.
    EXPECT_FALSE(read_only(drawing(k_terms,
                                   "B_DEVICE Resistor 1 R1 0 Terms 1 2\nB_DEVICE Resistor 2 R2 0\n"
                                   "B_TERMS 2 1 2\nModel RMOD\nE_DEVICE\n",
                                   no_name)));
    EXPECT_STREQ(g_error_text, "Model 'RMOD' for 'R2' is undefined or incorrect.");
    EXPECT_TRUE(element("R1").model_resolved);
    EXPECT_DOUBLE_EQ(static_cast<vrn_resistor&>(element("R1")).r, 2);
    // The same block with V1 in the drawing: the source names no model either, is handed the
    // resistor text and fails the import.
    EXPECT_FALSE(import(drawing(k_terms, k_source_and_load, no_name)));
    EXPECT_STREQ(error_, "Invalid source V1 format.");
}

TEST_F(SchematicImportTest, FileWithoutEndOfDataIsCountedToItsEnd)
{
    // Built by hand because drawing() would add the E_DATA line. Without that line the count of
    // the entries has to run on to the end of the file and still agree with what the device block
    // holds.
    ASSERT_TRUE(
        import("B_TASKS\nTEMP 40\nE_TASKS\n" + k_terms + "E_TERMS\n" + k_source_and_load + "E_DEVCS\n"))
        << error_;
    EXPECT_EQ(element_names(), (name_list{"R1", "V1"}));
    EXPECT_DOUBLE_EQ(g_temperature, 40);
}

TEST_F(SchematicImportTest, ScriptIsWrittenOnceTheDevicesAreRead)
{
    const std::filesystem::path script = dir_.file("VeltrCkt.vbs");
    ASSERT_TRUE(import(fixture(), {make_winding("PhaseA")})) << error_;
    // The script appears in the directory of the drawing as a side effect of the import, so its
    // presence tells how far an import got.
    EXPECT_TRUE(std::filesystem::exists(script));

    // A model check failure comes after the script.
    std::filesystem::remove(script);
    // The script of the import before is removed first; otherwise the check below would find the
    // old file and pass whatever this import did.
    EXPECT_FALSE(
        import(drawing(k_terms, k_source_and_load + "B_DEVICE Diode 3 D1 0\nB_TERMS 2 1 2\nModel DMOD\n"
                                                    "E_DEVICE\n")));
    EXPECT_TRUE(std::filesystem::exists(script));

    // A failure in the device block writes none.
    std::filesystem::remove(script);
    // R3 has both ends on terminal 1, which is refused while the devices are still being read.
    EXPECT_FALSE(import(drawing(k_terms, k_source_and_load + "B_DEVICE Resistor 3 R3 0 Terms 1 1\n")));
    EXPECT_FALSE(std::filesystem::exists(script));
}

TEST_F(SchematicImportTest, SourceTypeFileBesideTheDrawing)
{
    // VA follows the time, VDC and IDC are DC sources.
    const std::string devices =
        "B_DEVICE VSource 1 VA 0\nB_TERMS 2 1 2\nTRAN SIN x 5 0 10 50 0 0 y\nE_DEVICE\n"
        "B_DEVICE ISource 2 IDC 0\nB_TERMS 2 1 2\nValue 1\nE_DEVICE\n"
        "B_DEVICE Resistor 3 R1 0 Terms 1 2\n";
    const struct {
        const char* title;
        // The content of drawing.src, or a null pointer for no such file. A line that is exactly
        // E_SrcType ends the reading, so "VA 2" after it has no effect, but with a trailing blank
        // the line is no terminator and the 2 is taken.
        const char* types;
        // The type expected for VA, which is 1 unless a line of the file sets another. VDC and IDC
        // never appear in the list, even when the file names them.
        std::int32_t va;
    } cases[] = {
        {"no file", nullptr, 1},
        {"terminator first", "E_SrcType\nVA 2\n", 1},
        {"terminator with a blank", "E_SrcType \nVA 2\n", 2},
        {"DC sources and other elements", "IDC 3\nR1 3\n", 1},
        {"another letter case", "header\nva 3\n", 3},
        {"more words after the type", "VA 2 x y\n", 2},
        {"the later line wins", "VA 2\nVA 3\n", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case starts without a host list to merge.
        ClearProbeMemory(nullptr, reinterpret_cast<void**>(&sources_));
        // The count is a separate field that the call above is not given, so it has to be cleared
        // by hand to agree with the emptied list.
        source_count_ = 0;
        // The file of the previous case would otherwise still be found by a case that writes none.
        // Removing a file that is not there is no error.
        std::filesystem::remove(dir_.file("drawing.src"));
        if (c.types != nullptr)
            write("drawing.src", c.types);
        ASSERT_TRUE(import(drawing(k_terms, devices))) << error_;
        bool merged = false;
        EXPECT_EQ(source_types(&merged), (source_list{{"VA", c.va}}));
        EXPECT_TRUE(merged);
    }

    // The host's types come back merged after a schematic import.
    std::snprintf(sources_[0].name, sizeof sources_[0].name, "va");
    // The last case left VA with type 3. The host now says 2 under the name va, and the query has
    // to return the host's type with the circuit's spelling of the name.
    sources_[0].type = 2;
    bool merged = false;
    EXPECT_EQ(source_types(&merged), (source_list{{"VA", 2}}));
    EXPECT_TRUE(merged);
}

TEST_F(SchematicImportTest, SecondImportReplacesTheFirst)
{
    ASSERT_TRUE(import(fixture())) << error_;
    // The same record, now a small drawing: nothing of the first is left.
    write("small.ckt", drawing("B_TERM 1 t Node 1 p 0 0\nB_TERM 2 t Node 0 p 0 80\n", k_source_and_load));
    // Calls the exported function directly, because import() would declare again before reading.
    // Without that step anything the reader forgets to clear would stay in the record and be seen
    // below.
    ASSERT_TRUE(ImportCircuit(path("small.ckt").c_str(), error_)) << error_;
    const vrn_circuit& c = record();
    EXPECT_EQ(element_names(), (name_list{"R1", "V1"}));
    // Node 1 and the ground.
    EXPECT_EQ(c.node_count, 2);
    EXPECT_EQ(c.terms.count, 2);
    // The terminals are 80 units apart and the step comes out as a quarter of that, 20. The first
    // drawing gave 10, so a step left over from it would be noticed.
    EXPECT_EQ(c.grid_step, 20);
    // Counts cannot be negative, so a sum of 0 means that every one of these lists is empty.
    EXPECT_EQ(c.vprobes.count() + c.iprobes.count() + c.couplings.count() + c.ground_terms.count() +
                  static_cast<std::int32_t>(c.wire_ends.size()),
              0);
    EXPECT_TRUE(c.ground_terms.empty());
    EXPECT_TRUE(c.wire_ends.empty());
    // The first drawing had the current probe P1, which must be gone from the host's query as well
    // as from the record.
    EXPECT_EQ(probes(GetCurrentProbe), name_list{});
}

}  // namespace
