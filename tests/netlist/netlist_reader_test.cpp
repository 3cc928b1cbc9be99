// The netlist reader's passes, statements, layout and messages, read from small
// netlists written by each test.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "netlist/netlist_reader.h"
#include "netlist/node_names.h"
#include "netlist_fixture.h"

using names = std::vector<std::string>;

TEST(NodeNameTable, NumbersNamesInOrderIgnoringCaseUpToCapacity)
{
    node_name_table table(3);
    EXPECT_EQ(table.node_index("0"), 0);
    EXPECT_EQ(table.node_index("in"), 1);
    EXPECT_EQ(table.node_index("IN"), 1);
    EXPECT_EQ(table.node_index("out"), 2);
    EXPECT_EQ(table.node_index("x"), -1);  // full: three names, the ground included
    EXPECT_EQ(table.node_index("Out"), 2);
    EXPECT_EQ(table.node_index("0"), 0);
    EXPECT_EQ(table.name_of(1), "in");

    node_name_table tiny(1);
    EXPECT_EQ(tiny.node_index("0"), -1);  // a table this small refuses the ground too
    EXPECT_EQ(tiny.node_index("1"), -1);
}

TEST(NodeNameTable, KeepsNumbersAndNamesAcrossGrowth)
{
    // Many more names than the table starts with: every name keeps its number
    // through each growth, in any case, and keeps the spelling it was first
    // written with; a name differing in length or in more than case is new.
    node_name_table table(20001);
    for (int i = 1; i <= 20000; ++i)
        ASSERT_EQ(table.node_index(("n" + std::to_string(i) + "x").c_str()), i);
    EXPECT_EQ(table.node_index("nX"), -1);  // full
    for (int i = 1; i <= 20000; ++i)
        ASSERT_EQ(table.node_index(("N" + std::to_string(i) + "X").c_str()), i) << i;
    EXPECT_EQ(table.name_of(123), "n123x");
    EXPECT_EQ(table.node_index("0"), 0);
    for (const char* absent : {"n1", "n1x ", "m1x", "n01x", ""})
        EXPECT_EQ(table.node_index(absent), -1) << absent;
    EXPECT_EQ(table.size(), 20001);
}

TEST(NodeNameTable, NumberNamesAreNamesLikeAnyOther)
{
    // Node numbers below and above the capacity, the same numbers written
    // with leading zeros or signs (other names), numbers among words, and the
    // capacity that counts them all alike.
    node_name_table table(8);
    const struct {
        const char* name;
        std::int32_t index;
    } steps[] = {
        {"3", 1},  {"003", 2}, {"3", 1},  {"x3", 3}, {"12", 4},          {"+3", 5}, {"0", 0},   {"00", 6},
        {"12", 4}, {"7", 7},   {"6", -1}, {"X3", 3}, {"4000000000", -1}, {"7", 7},  {"003", 2},
    };
    for (const auto& step : steps)
        EXPECT_EQ(table.node_index(step.name), step.index) << step.name;
    EXPECT_EQ(table.size(), 8);
    const char* names[] = {"0", "3", "003", "x3", "12", "+3", "00", "7"};
    for (std::int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(table.name_of(i), names[i]);

    // A number far beyond the capacity is numbered like a word.
    node_name_table wide(4);
    EXPECT_EQ(wide.node_index("99999999999"), 1);
    EXPECT_EQ(wide.node_index("1"), 2);
    EXPECT_EQ(wide.node_index("99999999999"), 1);
    EXPECT_EQ(wide.node_index("3"), 3);
    EXPECT_EQ(wide.node_index("2"), -1);
}

using NetlistReaderTest = NetlistTest;

TEST_F(NetlistReaderTest, TitleLineIsSkippedOnlyInSpiForm)
{
    const std::string body = "R1 1 0 5\nR2 1 0 5\nR3 1 0 5\n";
    ASSERT_TRUE(read(body, "spi")) << error();
    EXPECT_EQ(element_names(), (names{"R2", "R3"}));

    ASSERT_TRUE(read(body, "sph")) << error();
    EXPECT_EQ(element_names(), (names{"R1", "R2", "R3"}));

    // The title is the first line that is not a comment.
    ASSERT_TRUE(read("* comment\n" + body, "spi")) << error();
    EXPECT_EQ(element_names(), (names{"R2", "R3"}));

    // A block error met while the title is read is discarded with it: the stray
    // ".ENDS" takes R1 along, and the pass goes on after it.
    ASSERT_TRUE(read(".ENDS X\n" + body, "spi")) << error();
    EXPECT_EQ(element_names(), (names{"R2", "R3"}));
}

TEST_F(NetlistReaderTest, NothingAfterEndIsRead)
{
    EXPECT_TRUE(read("title\nR1 1 0 5\nR2 1 0 5\n.end\nX1 1 2 sub\n.SUBCKT open\n")) << error();
    EXPECT_EQ(circuit_->element_count, 2);
}

TEST_F(NetlistReaderTest, ReaderMessages)
{
    const std::string base = "title\nV1 1 0 5\nR1 1 0 5\nD1 1 0 dmod\n.MODEL DMOD D(IS=1e-14)\n";
    struct row {
        std::string text;
        std::string message;
    };
    const std::vector<row> rows = {
        {"title\n.END\n", "Error in file netlist file.\nNo elements in the circuit."},
        // One element: the node-name table has room for no name at all.
        {"title\nR1 1 0 5\n", invalid_data("R1 1 0 5")},
        {"title\nR1 1 2 5\nR2 2 1 5\nI1 1 0 DC 0\n", "No ground is found. Make sure the ground name is '0'."},
        {"title\n.SUBCKT A 1 2\nR1 1 2 5\n", "Invalid .SUBCKT format in netlist file."},
        {"title\nR1 1 0 '1+'\n", "Invalid expression format in line: R1 1 0 '1+'"},
        {"title\n.PARAM R1 10k\n", "Invalid .PARAM format in line: .PARAM R1 10k"},
        {"title\n.param R1=abc\n", "Invalid .param format in line: .param R1=abc"},
        {"title\n.PARAM R1=\n", "Invalid .PARAM format in line: .PARAM R1="},
        // Element lines are quoted as read, statements after substitution.
        {base + "R2 1 0 '0*1'\n", zero_value("R2 1 0 '0*1'")},
        {base + ".TRAN '2*3'\n", invalid_data(".TRAN 6")},
        {base + ".MODEL DMOD\n", invalid_data(".MODEL DMOD")},
        {base + ".MODEL dmod D(N=2)\n", device_name("dmod", "redefined", ".MODEL dmod D(N=2)")},
        {base + ".PRINT DC V(1)\n", invalid_data(".PRINT DC V(1)")},
        {base + ".PRINT TRAN PROBE VP1(a)\n", invalid_data(".PRINT TRAN PROBE VP1(a)")},
        {base + ".PRINT TRAN PROBE VP1 V(1)\n", invalid_data(".PRINT TRAN PROBE VP1 V(1)")},
        {base + ".PRINT TRAN PROBE (a) V(1)\n", invalid_data(".PRINT TRAN PROBE (a) V(1)")},
        {base + ".PRINT TRAN PROBE VP1(a) X(1)\n", invalid_data(".PRINT TRAN PROBE VP1(a) X(1)")},
        {base + ".PRINT TRAN PROBE VP1(a) V(n1)\n", invalid_data(".PRINT TRAN PROBE VP1(a) V(n1)")},
        // Outside the 32-bit range a node number is not an integer.
        {base + ".PRINT TRAN PROBE VP1(a) V(4294967297)\n",
         invalid_data(".PRINT TRAN PROBE VP1(a) V(4294967297)")},
        {base + ".PRINT TRAN PROBE VP1(a) V(1)\n.PRINT TRAN PROBE VP1(b) V(0)\n",
         device_name("VP1", "redefined", ".PRINT TRAN PROBE VP1(b) V(0)")},
        {base + ".PRINT TRAN PROBE IP(a) I(R1)\n.PRINT TRAN PROBE IP(b) I(V1)\n",
         device_name("IP", "redefined", ".PRINT TRAN PROBE IP(b) I(V1)")},
        {base + ".PRINT TRAN PROBE IP(a) I(R9)\n",
         device_name("R9", "undefined", ".PRINT TRAN PROBE IP(a) I(R9)")},
        // Element names are exact here.
        {base + ".PRINT TRAN PROBE IP(a) I(r1)\n",
         device_name("r1", "undefined", ".PRINT TRAN PROBE IP(a) I(r1)")},
        {base + ".TRAN 1u\n", invalid_data(".TRAN 1u")},
        {"title\nV1 1 0 5\nD1 1 0 DX\n", "Model 'DX' for 'D1' is undefined or incorrect."},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_FALSE(read(r.text));
        EXPECT_EQ(error(), r.message);
    }
}

TEST_F(NetlistReaderTest, MessagesAreCutTo511Characters)
{
    const std::string line = "R1 1 1 " + std::string(500, 'x');
    EXPECT_FALSE(read("title\n" + line + "\nR2 1 0 1\n"));
    EXPECT_EQ(error(), invalid_data(line).substr(0, 511));
}

TEST_F(NetlistReaderTest, UnopenableFileNamesThePath)
{
    circuit_->circuit_dir = dir_.path().string() + "/";
    circuit_->circuit_base = "missing";
    EXPECT_FALSE(read_netlist(*circuit_, "spi"));
    EXPECT_EQ(error(), "Project may be corrupt. Unable to\nopen netlist file\n'" + dir_.path().string() +
                           "/missing.spi'.");
}

TEST_F(NetlistReaderTest, ParametersAreDefinedInTheCountingPass)
{
    ASSERT_TRUE(
        read("title\n"
             ".PARAM RV=5\n"
             "R1 1 0 'RV'\n"
             "R2 1 0 'B+1'\n"
             "R3 1 0 'late'\n"
             "V1 1 0 5\n"
             ".PARAM RV=10k\n"   // the second definition holds for every line
             ".PARAM A=1 B=2\n"  // only the first definition of a line counts
             ".EXPRESSION E=abc\n"
             ".PARAM late=7\n"))
        << error();
    EXPECT_DOUBLE_EQ(element("R1")->value, 10000);
    EXPECT_DOUBLE_EQ(element("R2")->value, 1);
    // Used before its definition: the element pass sees the value.
    EXPECT_DOUBLE_EQ(element("R3")->value, 7);
}

TEST_F(NetlistReaderTest, ProbesInSpiForm)
{
    ASSERT_TRUE(
        read("title\nV1 1 0 5\nR1 1 0 5\n"
             ".PRINT TRAN V(1) I(R1)\n"  // no PROBE word: no probe
             ".PRINT TRAN PROBE VP1(a) V(3)\n"
             ".print tran probe IP1(x) i(R1)\n"))
        << error();
    ASSERT_EQ(circuit_->vprobes.count(), 1);
    EXPECT_EQ(circuit_->vprobes[0]->name, "VP1");
    EXPECT_EQ(circuit_->vprobes[0]->node1, 3);  // a node number, not a node name
    EXPECT_EQ(circuit_->vprobes[0]->node2, 0);
    ASSERT_EQ(circuit_->iprobes.count(), 1);
    EXPECT_EQ(circuit_->iprobes[0]->name, "IP1");
    EXPECT_EQ(circuit_->iprobes[0]->probed_element, "R1");
    EXPECT_EQ(circuit_->find_vprobe("VP1"), 0);
    EXPECT_EQ(circuit_->find_vprobe("vp1"), -1);
    EXPECT_EQ(circuit_->find_iprobe("IP1"), 0);

    ASSERT_TRUE(read("title\nV1 1 0 5\nR1 1 0 5\n.PRINT TRAN V(1) I(R1)\n")) << error();
    EXPECT_EQ(circuit_->vprobes.count(), 0);
    EXPECT_EQ(circuit_->iprobes.count(), 0);
}

TEST_F(NetlistReaderTest, SphVoltageProbeReadsTheLineBefore)
{
    const std::string body = "R1 5 7 1\nR2 5 0 1\nR3 7 0 1\nV1 5 0 1\nIX 5 7 DC 1\n";
    ASSERT_TRUE(read(body + ".PRINT TRAN PROBE VP(a) V(IX)\n", "sph")) << error();
    ASSERT_EQ(circuit_->vprobes.count(), 1);
    EXPECT_EQ(circuit_->vprobes[0]->node1, 1);  // the numbers of the names 5 and 7
    EXPECT_EQ(circuit_->vprobes[0]->node2, 2);

    EXPECT_FALSE(read(body + ".PRINT TRAN PROBE VP(a) V(ix)\n", "sph"));
    EXPECT_EQ(error(), device_name("ix", "undefined", ".PRINT TRAN PROBE VP(a) V(ix)"));
    // The first line of an sph file has no line before it.
    EXPECT_FALSE(read(".PRINT TRAN PROBE VP(a) V(R1)\n" + body, "sph"));
    EXPECT_EQ(error(), device_name("R1", "undefined", ".PRINT TRAN PROBE VP(a) V(R1)"));
}

TEST_F(NetlistReaderTest, ModelsTranAndOptions)
{
    g_temperature = 27;
    g_nominal_temperature = 27;
    ASSERT_TRUE(
        read("title\nV1 1 0 5\nD1 1 0 dmod\n"
             ".MODEL UNUSED D(IS=1)\n"
             ".model DMOD D(N=2)\n"
             ".TRAN 1u 10m\n"
             ".OPTIONS TEMP=50 TNOM=25\n"
             ".OPTIONS temp=80 tnom=80\n"))
        << error();
    EXPECT_TRUE(element("D1")->model_resolved);
    EXPECT_DOUBLE_EQ(circuit_->tran_step, 1e-6);
    EXPECT_DOUBLE_EQ(circuit_->tran_stop, 0.01);
    EXPECT_EQ(circuit_->tran_start, 0);
    EXPECT_EQ(circuit_->tran_max_step, 0);
    EXPECT_EQ(circuit_->temperature, 50);
    EXPECT_EQ(circuit_->nominal_temperature, 25);
    EXPECT_EQ(g_temperature, 50);
    EXPECT_EQ(g_nominal_temperature, 25);
    EXPECT_FALSE(circuit_->host_source_types);

    // A read that fails before its finishing steps leaves the process-wide
    // temperatures alone.
    EXPECT_FALSE(read("title\nV1 1 0 5\nR1 1 0 1\n.OPTIONS TEMP=90\n.PRINT TRAN PROBE IP(a) I(R9)\n"));
    EXPECT_EQ(circuit_->temperature, 90);
    EXPECT_EQ(g_temperature, 50);
    g_temperature = 27;
    g_nominal_temperature = 27;
}

TEST_F(NetlistReaderTest, ElementsFillTheRegionsInBlockOrder)
{
    declare_windings({"A"});
    ASSERT_TRUE(
        read("title\n"
             "V1 1 0 5\nC1 1 2 1u\nR1 2 0 1k\nB1 2 3 10 BMOD\nS1 3 0 1 0 SMOD\n"
             "W1 3 4 V1 WMOD\nD1 4 0 DMOD\nL1 4 0 1m\nG1 4 0 1 0 2\nI1 4 0 1\n"
             "LA 1 5 1m\nR2 5 0 1\nK1 L1 LA 0.5\n"
             ".MODEL BMOD B(R=1)\n.MODEL SMOD SW()\n.MODEL WMOD CSW()\n.MODEL DMOD D()\n"))
        << error();
    EXPECT_EQ(element_names(),
              (names{"LA", "I1", "G1", "L1", "D1", "S1", "W1", "R1", "B1", "R2", "C1", "V1"}));
    EXPECT_EQ(circuit_->element_count, 12);
    EXPECT_EQ(circuit_->winding_element_count, 1);
    EXPECT_EQ(circuit_->winding_found, (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(circuit_->vccs_count, 1);
    ASSERT_EQ(circuit_->couplings.count(), 1);
    EXPECT_EQ(circuit_->couplings[0]->inductor1, "L1");
    EXPECT_EQ(circuit_->couplings[0]->inductor2, "LA");
    EXPECT_DOUBLE_EQ(circuit_->couplings[0]->coupling_factor, 0.5);
    // Node names become numbers in the order the element pass meets them.
    EXPECT_EQ(circuit_->node_ids, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
}

TEST_F(NetlistReaderTest, WindingsKeepHostOrderInTheWindingSlots)
{
    declare_windings({"A", "B", "C"});
    // Winding A is missing; C comes first in the file.
    ASSERT_TRUE(read("title\nLC 1 0 1m IC=3\nR1 1 0 1\nLB 1 0 2m\nV1 1 0 1\n")) << error();
    EXPECT_EQ(element_names(), (names{"LB", "LC", "R1", "V1"}));
    EXPECT_EQ(circuit_->winding_element_count, 2);
    EXPECT_EQ(circuit_->winding_found, (std::vector<std::uint8_t>{0, 1, 1}));
    EXPECT_EQ(element("LC")->initial_value, 0);  // a winding's current is the host's

    // Two lines for one winding cannot share its slot.
    EXPECT_FALSE(read("title\nLB 1 0 1m\nR1 1 0 1\nLb 1 0 2m\nV1 1 0 1\n"));
    EXPECT_EQ(error(), device_name("Lb", "redefined", "Lb 1 0 2m"));
}

TEST_F(NetlistReaderTest, FailedReadLeavesFilledSlotsAndCounts)
{
    EXPECT_FALSE(read("title\nR1 1 0 5\nC1 1 0 1u\nV1 1 0 1\nR2 1 0 0\n"));
    EXPECT_EQ(error(), zero_value("R2 1 0 0"));
    EXPECT_EQ(circuit_->element_count, 4);
    EXPECT_EQ(element_names(), (names{"R1", "-", "C1", "V1"}));
    EXPECT_EQ(circuit_->find_element("C1"), 2);
    EXPECT_EQ(circuit_->find_element("R2"), -1);
    EXPECT_TRUE(circuit_->check_models());  // every user skips the empty slot
}

TEST_F(NetlistReaderTest, SecondReadReleasesTheFirst)
{
    ASSERT_TRUE(
        read("title\nV1 1 0 5\nL1 1 0 1m\nL2 1 0 1m\nK1 L1 L2 0.5\n"
             ".PRINT TRAN PROBE VP(a) V(1)\n.PRINT TRAN PROBE IP(a) I(L1)\n"))
        << error();
    circuit_->incidence.assign(3, 3);
    ASSERT_TRUE(read("title\nV1 1 0 5\nR1 1 0 1\n")) << error();
    EXPECT_EQ(element_names(), (names{"R1", "V1"}));
    EXPECT_EQ(circuit_->vprobes.count(), 0);
    EXPECT_TRUE(circuit_->vprobes.empty());
    EXPECT_EQ(circuit_->iprobes.count(), 0);
    EXPECT_TRUE(circuit_->iprobes.empty());
    EXPECT_EQ(circuit_->couplings.count(), 0);
    EXPECT_TRUE(circuit_->couplings.empty());
    EXPECT_TRUE(circuit_->incidence.empty());
    EXPECT_EQ(circuit_->node_ids, (std::vector<std::int32_t>{0, 1}));
}

TEST_F(NetlistReaderTest, FailureBeforeTheLayoutKeepsThePreviousTables)
{
    const std::string first =
        "title\nV1 1 0 5\nL1 1 0 1m\nL2 1 0 1m\nK1 L1 L2 0.5\n.PRINT TRAN PROBE VP(a) V(1)\n";
    ASSERT_TRUE(read(first)) << error();
    circuit_->incidence.assign(2, 3);

    // The counting pass fails: only the node table and the matrices go.
    EXPECT_FALSE(read("title\nX1 1 0 sub\n"));
    EXPECT_EQ(error(), device_name("X1", "unsupported", "X1 1 0 sub"));
    EXPECT_EQ(element_names(), (names{"L1", "L2", "V1"}));
    EXPECT_EQ(circuit_->element_count, 3);
    EXPECT_EQ(circuit_->couplings.count(), 1);
    EXPECT_EQ(circuit_->vprobes.count(), 1);
    EXPECT_TRUE(circuit_->node_ids.empty());
    EXPECT_EQ(circuit_->node_count, 0);
    EXPECT_TRUE(circuit_->incidence.empty());

    // No elements: the element table goes, the probes and couplings stay.
    ASSERT_TRUE(read(first)) << error();
    EXPECT_FALSE(read("title\n.END\n"));
    EXPECT_TRUE(circuit_->elements.empty());
    EXPECT_EQ(circuit_->element_count, 0);
    EXPECT_EQ(circuit_->previous_node_count, 2);
    EXPECT_EQ(circuit_->couplings.count(), 1);
    EXPECT_EQ(circuit_->vprobes.count(), 1);
}

TEST_F(NetlistReaderTest, DiscardedIncidenceIsLogged)
{
    ASSERT_TRUE(read("title\nV1 1 0 5\nR1 1 2 1\nR2 2 0 1\n")) << error();
    circuit_->incidence.assign(3, 3);
    std::FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    circuit_->debug_log = log;
    ASSERT_TRUE(read("title\nV1 1 0 5\nR1 1 0 1\n")) << error();
    circuit_->debug_log = nullptr;
    std::rewind(log);
    char text[64] = {};
    ASSERT_NE(std::fgets(text, sizeof text, log), nullptr);
    std::fclose(log);
    EXPECT_STREQ(text, "delete Aa with nodes: 3\n");
}

TEST_F(NetlistReaderTest, SphControlCheckRestoresReducedLineForm)
{
    for (const bool reduced : {true, false}) {
        SCOPED_TRACE(reduced);
        circuit_->reduced_line_form = reduced;
        EXPECT_FALSE(read("R1 1 0 1\nV1 1 0 1\nW1 1 0 VNONE WMOD\n.MODEL WMOD CSW()\n", "sph"));
        // The message quotes the switch's full line, never its reduced form.
        EXPECT_EQ(error(), "Error in netlist file.\nInvalid control source in line: \nW1 1 0 VNONE WMOD OFF");
        EXPECT_EQ(circuit_->reduced_line_form, reduced);
    }
}
