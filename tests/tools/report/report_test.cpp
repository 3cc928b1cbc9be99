// Reports of an import: what a failed import leaves, and the texts the writers make of it.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/import_report.h"
#include "report/report_dot.h"
#include "report/report_json.h"
#include "report/report_text.h"
#include "tools/report/test_elements.h"

namespace {

const std::string k_data = std::string(VRN_SOURCE_DIR) + "/tests/tools/data/";

}  // namespace

TEST(RunImport, FailedReadReportsOnlyTheFilledSlots)
{
    // The reader stops at R2: the inductor and the voltage source already have
    // their slots (0 and 3); the two resistor slots between them stay empty.
    const import_report report = run_import(k_data + "same_node.sph", {{"Main", 0, 0, false}});
    // Checked without ending the test, as the fields below are meant to be readable after a failed
    // import too.
    EXPECT_FALSE(report.ok);
    EXPECT_EQ(report.error, "Error in netlist file.\nInvalid data format in line: \nR2 2 2 10");
    // The list is packed: its positions run 0, 1 while the elements keep their slot numbers 0 and
    // 3. Code that takes a position for an element number goes wrong on a report like this one.
    ASSERT_EQ(report.elements.size(), 2u);
    EXPECT_EQ(report.elements[0].index(), 0);
    EXPECT_EQ(report.elements[0].name(), "L1");
    EXPECT_EQ(report.elements[1].index(), 3);
    EXPECT_EQ(report.elements[1].name(), "V1");
    // Tree and loops belong to a circuit that was read to its end, so a stopped read leaves both
    // empty.
    EXPECT_TRUE(report.tree.empty());
    EXPECT_TRUE(report.loops.empty());
    // A declared winding stays in the report even when the import fails; it is only marked as not
    // found.
    ASSERT_EQ(report.windings.size(), 1u);
    EXPECT_FALSE(report.windings[0].found);

    const std::string json = json_report(report);
    // The search text spans two lines of the report, which fixes the order of the fields as well
    // as their values. The line breaks of the message must appear as the two characters \n, since
    // a raw one is not allowed inside a JSON string.
    EXPECT_NE(
        json.find("\"ok\": false,\n  \"error\": \"Error in netlist file.\\nInvalid data format in line: "
                  "\\nR2 2 2 10\",\n"),
        std::string::npos)
        << json;
    EXPECT_NE(json.find("\"tree\": [],\n  \"loops\": [],\n"), std::string::npos) << json;
}

TEST(RunImport, SecondRunStartsFromAFreshCircuit)
{
    // The failed run comes first on purpose: it stops halfway with some slots filled, and nothing
    // of that may show up in the import that follows.
    const import_report failed = run_import(k_data + "same_node.sph", {});
    const import_report imported = run_import(k_data + "dangling_fixed.sph", {{"Main", 0, 0, true}});
    EXPECT_FALSE(failed.ok);
    ASSERT_TRUE(imported.ok) << imported.error;
    EXPECT_TRUE(imported.error.empty());
    ASSERT_EQ(imported.windings.size(), 1u);
    EXPECT_TRUE(imported.windings[0].found);
    // In a successful import the tree has one entry for each element, in contrast to the empty
    // tree of a failed one.
    EXPECT_EQ(imported.tree.size(), imported.elements.size());
    // The winding was declared as Main; the report names the inductor behind it, with the L in
    // front.
    EXPECT_EQ(imported.inductors, std::vector<std::string>{"LMain"});
}

TEST(RunImport, WindingsKeepTheNamesTheHostRecordCannotHold)
{
    // The record's name field holds 511 characters and ends at a NUL: the
    // report still shows each name as declared.
    const std::string long_name(600, 'W');
    // The length is given because a string made from the bare literal would end at the NUL and
    // hold just "Ma".
    const std::string with_nul("Ma\0in", 5);
    const import_report report =
        run_import(k_data + "dangling_fixed.sph",
                   {{long_name, 0, 0, false}, {"Main", 0, 0, true}, {with_nul, 0, 0, false}});
    // The order of declaration is kept, and a name that does not fit the record neither drops out
    // nor shifts the others. Main stands between two such names to show that its own search still
    // works.
    ASSERT_EQ(report.windings.size(), 3u);
    EXPECT_EQ(report.windings[0].name, long_name);
    EXPECT_EQ(report.windings[1].name, "Main");
    EXPECT_TRUE(report.windings[1].found);
    EXPECT_EQ(report.windings[2].name, with_nul);
}

TEST(RunImport, SaysWhetherTheFileWasReached)
{
    // Reached means that the reader got as far as trying to open the file. It says nothing about
    // success: a missing .sph file counts as reached, while a path turned down for its extension
    // or its length does not.
    struct reach_case {
        std::string path;
        bool reached;
    };
    const reach_case cases[] = {
        {k_data + "same_node.sph", true},         // read, then refused
        {k_data + "no_such_file.sph", true},      // the reader tried to open it
        {k_data + "no_such_file.txt", false},     // no circuit file kind
        {k_data + "no_extension", false},         // no extension at all
        {std::string(600, 'a') + ".sph", false},  // too long to name a file
        {k_data + "dangling_fixed.sph", true},    // imported
    };
    for (const reach_case& c : cases) {
        // One of the paths is more than 600 characters long, so the trace shows no more than the
        // first 80.
        SCOPED_TRACE(c.path.substr(0, 80));
        EXPECT_EQ(run_import(c.path, {}).file_reached, c.reached);
    }
}

TEST(RunImport, NamesEveryNodeAsTheAuthorSpeltItFirst)
{
    const import_report named = run_import(k_data + "named_nodes.sph", {});
    ASSERT_TRUE(named.ok) << named.error;
    // The position in this list is the node number: "Out" stands at 2, so an element with node 2
    // is shown at Out. The ground comes first, as node 0.
    EXPECT_EQ(named.diagnostics.node_names, (std::vector<std::string>{"0", "in", "Out", "ctl"}));
    // The checks below read the names of this one element, so the test ends here if another
    // element holds the first place.
    ASSERT_EQ(named.elements[0].name(), "IC0");  // the control source of G1
    EXPECT_EQ(named.elements[0].node1_name(), "ctl");
    EXPECT_EQ(named.elements[0].node2_name(), "0");
    const std::string text = text_report(named);
    // The search text runs on into "loops:", so a fifth node in the list would make it fail.
    EXPECT_NE(text.find("nodes:    4\n  0  0\n  1  in\n  2  Out\n  3  ctl\nloops:"), std::string::npos)
        << text;
    // An element row shows its nodes twice, first as numbers (2 0) and then as names (Out 0).
    EXPECT_NE(text.find("\n     3  RBOT  resistor           2 0    Out 0       tree\n"), std::string::npos)
        << text;
    const std::string json = json_report(named);
    EXPECT_NE(json.find("\n  \"node_names\": [\"0\", \"in\", \"Out\", \"ctl\"],\n"), std::string::npos)
        << json;
    EXPECT_NE(
        json.find(
            "\"name\": \"RTOP\", \"kind\": 1, \"node1\": 1, \"node2\": 2, \"node_names\": [\"in\", \"Out\"]"),
        std::string::npos)
        << json;
    const std::string dot = dot_graph(named);
    // In the graph the number makes the identifier, n2, and the name is only its label. Edges
    // refer to the identifier, so the spelling of a name cannot break them.
    EXPECT_NE(dot.find("\"n2\" [label=\"Out\"];"), std::string::npos) << dot;

    // The reader stopped before renumbering: the numbers are the reader's own.
    const import_report failed = run_import(k_data + "same_node.sph", {});
    EXPECT_EQ(failed.diagnostics.node_names, (std::vector<std::string>{"0", "1", "2"}));
}

TEST(TextReport, FailedImportShowsResultThenEveryLineOfTheMessage)
{
    // The report is filled by hand, without a run, so this checks the writer alone. Its ok field
    // is left as it is made, which the writer shows as FAILED.
    import_report report;
    report.file = "bad.sph";
    report.error = "The element 'R1' is improperly\nconnected to the circuit.";
    const std::string text = text_report(report);
    // A search backwards from position 0 can match only at the very start, so this tests how the
    // text begins. The second line of the message is indented by ten blanks, the width of
    // "message:  ", to stand under the first.
    EXPECT_EQ(text.rfind("result:   FAILED\n"
                         "message:  The element 'R1' is improperly\n"
                         "          connected to the circuit.\n"
                         "file:     bad.sph\n",
                         0),
              0u)
        << text;
}

TEST(TextReport, DiagnosticsFollowTheSettings)
{
    import_report report;
    report.file = "m.sph";
    report.ok = true;
    report.diagnostics.warnings.push_back({3, "milli-not-mega", "'1M' reads as 0.001", 9, "1M"});
    report.diagnostics.warnings.push_back({0, "winding-not-found", "no LX", 0, ""});
    report.diagnostics.source_reasons.push_back({"VA", 2, "TYPE=POS in the text"});
    // The sign of a winding becomes the mark before its name, 1 giving +LA and -1 giving -LB. The
    // empty list of other elements is written as "none", so the line never ends in a bare heading.
    report.diagnostics.winding_loops.push_back({0, {{"LA", 1}, {"LB", -1}}, {}});
    const std::string text = text_report(report);
    const std::string tail =
        "C\n"
        "warnings:\n"
        "  m.sph:3:9: milli-not-mega: '1M' reads as 0.001\n"
        "  m.sph: winding-not-found: no LX\n"
        "source reasons:\n"
        "  VA  TYPE=POS in the text\n"
        "winding loops:\n"
        "  loop 0  windings +LA -LB  others none\n";
    // The tail starts with the last character of the line before "warnings:", so nothing may stand
    // between the settings and the diagnostics, and nothing may follow the winding loops.
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
}

TEST(JsonReport, DiagnosticsCarryTheLocationAndTheCulprits)
{
    // A mistake found while reading has a line to point at, and its reason explains the general
    // message; the list of culprits stays empty.
    const std::string reader = json_report(run_import(k_data + "same_node.sph", {}));
    EXPECT_NE(
        reader.find("\n  \"diagnostics\": {\n    \"error_location\": {\"line\": 5, \"text\": \"R2 2 2 "
                    "10\"},\n    \"reason\": \"both nodes are '2' (names are compared without regard to "
                    "case): an element must join two different nodes\",\n    \"culprits\": [],\n"),
        std::string::npos)
        << reader;
    // A fault in how the circuit is connected is the opposite case: no single line is to blame, so
    // the location is left out altogether, the reason is null, and the culprits name the element,
    // RLEAD.
    const std::string topology = json_report(run_import(k_data + "dangling.sph", {}));
    EXPECT_EQ(topology.find("error_location"), std::string::npos) << topology;
    EXPECT_NE(topology.find("\n    \"reason\": null,\n    \"culprits\": [\"RLEAD\"],\n"), std::string::npos)
        << topology;
}

TEST(DotText, EscapesQuotesBackslashesAndControlsAndKeepsUtf8)
{
    // The text with the control byte is split into two literals because a hex escape takes every
    // hex digit that follows: "\x01b" would be read as one escape with b as a digit. The byte E9
    // turns into C3 A9 because its top two bits (3) go into the first byte, C0 + 3, and its low
    // six bits (29 in hex) into the second, 80 + 29.
    const std::pair<std::string, std::string> cases[] = {
        {"R1", "R1"},
        {"a\"b", "a\\\"b"},
        {"a\\nb", "a\\\\nb"},  // a backslash never starts a Graphviz escape
        {"a\x01"
         "b",
         "a\\\\x01b"},             // shown as text, not passed through
        {"\xC3\xA9", "\xC3\xA9"},  // UTF-8 passes
        {"\xE9", "\xC3\xA9"},      // a Latin-1 byte becomes its UTF-8 form
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(dot_quoted_text(text), expected);
    }
}

TEST(DotGraph, ShowsEveryNodeAnElementTouchesAndMarksMissingTree)
{
    import_report report;
    report.file = "x.sph";
    // Two nodes mean the numbers 0 and 1. Node 1 must be drawn although no element touches it, and
    // node 5 because one does, so the graph shows both sets of nodes together.
    report.node_count = 2;
    test_element r;
    r.index = 4;
    // The quote in the name checks that edge labels are escaped too; in the graph it reads R\"1.
    r.name = "R\"1";
    r.kind = 1;
    r.node1 = 5;  // a node number from before renumbering, beyond node_count
    r.node2 = 0;
    add_element(report.elements, r);
    const std::string dot = dot_graph(report);
    // No node names were filled in, so each label falls back to the node's number.
    EXPECT_NE(dot.find("\"n1\" [label=\"1\"];"), std::string::npos) << dot;
    EXPECT_NE(dot.find("\"n5\" [label=\"5\"];"), std::string::npos) << dot;
    // The edge runs from node1 to node2. It is dotted here because the report has no tree to tell
    // its branches from the others.
    EXPECT_NE(dot.find("\"n5\" -> \"n0\" [label=\"R\\\"1\", style=dotted"), std::string::npos) << dot;
    // The \\n in this literal is a backslash and an n in the graph's text, which Graphviz shows as
    // a line break in the title.
    EXPECT_NE(dot.find("(import failed)\\nno spanning tree was built"), std::string::npos) << dot;
}

TEST(DotGraph, GroundIsANodeOfItsOwnAndBarsAreGreen)
{
    // The motor's star point n must not carry a ground label from outside a
    // node: the ground is its own triangle with its word inside.
    const import_report motor =
        run_import(std::string(VRN_SOURCE_DIR) + "/examples/three_phase_motor.sph",
                   {{"PhaseA", 0, 0, false}, {"PhaseB", 0, 0, false}, {"PhaseC", 0, 0, false}});
    ASSERT_TRUE(motor.ok) << motor.error;
    // The three windings are declared only so that the example imports as its host would run it;
    // the checks below look at the nodes alone.
    const std::string dot = dot_graph(motor);
    EXPECT_NE(dot.find("\"n0\" [label=\"ground\", shape=invtriangle"), std::string::npos) << dot;
    // An xlabel is what Graphviz places outside a node, so its absence in the whole text shows
    // that no node has such a label.
    EXPECT_EQ(dot.find("xlabel"), std::string::npos) << dot;
    // The identifier n7 comes from the node number and the label n from the circuit, so a node
    // called n cannot clash with the identifiers.
    EXPECT_NE(dot.find("\"n7\" [label=\"n\"];"), std::string::npos) << dot;

    const import_report machine = run_import(std::string(VRN_SOURCE_DIR) + "/examples/dc_machine.spi", {});
    ASSERT_TRUE(machine.ok) << machine.error;
    EXPECT_NE(dot_graph(machine).find("[label=\"BP1\", style=dashed, color=\"#1e8449\""), std::string::npos);
}

TEST(DotGraph, FailedCheckShowsItsCulpritsInRedAndTheRestGrey)
{
    import_report report;
    report.file = "x.sph";
    report.node_count = 3;
    test_element v;
    v.name = "V1";
    v.kind = 8;
    v.node1 = 1;
    // The copy takes over node1, so both elements meet at node 1 and R1 runs from there to node 2.
    test_element r = v;
    r.index = 1;
    r.name = "R1";
    r.kind = 1;
    r.node2 = 2;
    add_element(report.elements, v);
    add_element(report.elements, r);
    // Culprits are given in two ways, elements by name and nodes by number. V1 and node 1 are left
    // out, so that something remains to be drawn without red.
    report.diagnostics.culprits.names = {"R1"};
    report.diagnostics.culprits.nodes = {2};
    const std::string dot = dot_graph(report);
    // The colour is set for the line and for its label, and the wider pen keeps a culprit apart
    // from the rest without colour as well.
    EXPECT_NE(
        dot.find("\"n1\" -> \"n2\" [label=\"R1\", style=dotted, color=\"#ff0000\", fontcolor=\"#ff0000\", "
                 "penwidth=3];"),
        std::string::npos)
        << dot;
    EXPECT_NE(dot.find("[label=\"V1\", style=dotted, color=\"#bbbbbb\""), std::string::npos) << dot;
    EXPECT_NE(dot.find("\"n2\" [label=\"2\", color=\"#ff0000\", penwidth=3];"), std::string::npos) << dot;

    report.ok = true;  // a successful import has nothing to show in red
    // The culprits are still in the report, so the red can have gone only because ok is now true.
    EXPECT_EQ(dot_graph(report).find("#ff0000"), std::string::npos);
}

TEST(TextReport, WrittenInBlocksMakesTheSameText)
{
    // A report larger than a block in its element table and in its winding
    // loops, some of whose lines are longer than a block by themselves.
    import_report large;
    large.file = "large.sph";
    large.ok = true;
    large.node_count = 3;
    large.diagnostics.node_names = {"0", "a", "b"};
    // Every third element is a winding inductor and the others are resistors. The two nodes are
    // always neighbours in the cycle 0, 1, 2 and so never the same: element 5 is R5 from node 2 to
    // node 0.
    for (std::int32_t i = 0; i < 20000; ++i) {
        test_element e;
        e.index = i;
        e.name = (i % 3 == 0 ? "LW" : "R") + std::to_string(i);
        e.kind = i % 3 == 0 ? 2 : 1;
        e.winding = i % 3 == 0;
        e.node1 = i % 3;
        e.node2 = (i + 1) % 3;
        // The names are looked up from the node numbers, so that each row agrees with the list of
        // nodes in the same report.
        e.node1_name = large.diagnostics.node_names[static_cast<std::size_t>(e.node1)];
        e.node2_name = large.diagnostics.node_names[static_cast<std::size_t>(e.node2)];
        add_element(large.elements, e);
        // The entries simply alternate between 0 and 1. They form no real spanning tree, which
        // does not matter as only the writers see them.
        large.tree.push_back(i % 2);
    }
    large.inductors = {"LW0", "LW3"};
    auto pool = std::make_shared<name_pool>();
    // The names go in by element order, so number k in the pool is the name of element k. All
    // loops share this one pool and hold just numbers into it.
    for (const element_view& e : large.elements)
        pool->add(e.name());
    // Every fiftieth loop, six in all, lists 9000 others, which makes a line longer than a block.
    // The rest list 0 to 6, so long, short and empty lists follow one another.
    for (std::int32_t r = 0; r < 300; ++r) {
        std::vector<std::int32_t> others;
        const std::int32_t count = r % 50 == 0 ? 9000 : r % 7;
        // Stretches of rising numbers with gaps between them.
        for (std::int32_t k = 0; k < count; ++k)
            others.push_back((k + k / 5 * 7) % 20000);
        // The winding of loop r is element 3r, which is always one of the LW inductors: loop 2 has
        // LW6. Even loops take it with a plus sign and odd ones with a minus.
        winding_loop loop{r, {{"LW" + std::to_string(3 * r), r % 2 == 0 ? 1 : -1}}, {}};
        // The numbers k + k / 5 * 7 give 0 to 4, then 12 to 16, then 24 to 28. In the long lists
        // the remainder by 20000 also makes them fall back once, from 19996 to 4, so the list is
        // not in rising order throughout.
        loop.others = name_list(pool, std::move(others));
        large.diagnostics.winding_loops.push_back(std::move(loop));
    }
    large.diagnostics.warnings.push_back({3, "milli-not-mega", "'1M' reads as 0.001", 9, "1M"});

    // A short report of a failed import, to show that a text which fits in one block comes out as
    // exactly one.
    import_report failed;
    failed.file = "bad.sph";
    failed.error = "The element 'R1' is improperly\nconnected to the circuit.";

    // Windings and node names by the ten thousand, each list larger than a
    // block, with names of different lengths.
    import_report named;
    named.file = "named.sph";
    // The names have 1 to 9 characters for windings and up to 40 for nodes, so the block ends fall
    // at changing places within a row. Every fifth winding is marked as not found, to mix both
    // forms of the row.
    for (std::int32_t i = 0; i < 12000; ++i) {
        named.windings.push_back({"W" + std::string(static_cast<std::size_t>(i % 9), 'x'), i % 5 != 0});
        named.diagnostics.node_names.push_back(i % 7 == 0 ? std::string(40, 'n') : std::to_string(i));
    }

    // The last field keeps the test honest: if a report shrank below a block, joining the blocks
    // would prove nothing, and the test would say so.
    struct block_case {
        const char* what;
        const import_report* report;
        bool several;  // more than one block
    };
    const block_case cases[] = {
        {"large", &large, true},
        {"failed", &failed, false},
        {"windings and nodes", &named, true},
    };
    for (const block_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> blocks;
        // Each block is copied into a string of its own, so the check does not depend on the view
        // outliving the call.
        write_text_report(*c.report, [&](std::string_view block) { blocks.emplace_back(block); });
        std::string joined;
        for (const std::string& block : blocks) {
            // A writer hands over a block only when it has text for it, the last one included.
            EXPECT_FALSE(block.empty());
            joined += block;
        }
        EXPECT_EQ(joined, text_report(*c.report));
        EXPECT_EQ(blocks.size() > 1, c.several) << blocks.size();

        // The JSON form the same way: in blocks, the same text.
        std::vector<std::string> json_blocks;
        write_json_report(*c.report, [&](std::string_view block) { json_blocks.emplace_back(block); });
        std::string json_joined;
        for (const std::string& block : json_blocks) {
            EXPECT_FALSE(block.empty());
            json_joined += block;
        }
        EXPECT_EQ(json_joined, json_report(*c.report));
        EXPECT_EQ(json_blocks.size() > 1, c.several) << json_blocks.size();
    }
}

TEST(JsonReport, OthersQuoteTheNamesOfEachPool)
{
    // Loops whose others come from two pools in turn, with names that need
    // escapes, stretches at the start, in the middle and at the end, and
    // single names between them.
    auto first = std::make_shared<name_pool>();
    for (const char* name : {"R0", "R\\1", "R\"2", "R3", "caf\xE9", "R5", "\xC3\xA9"})
        first->add(name);
    auto second = std::make_shared<name_pool>();
    for (const char* name : {"X0", "X1", "X2"})
        second->add(name);
    import_report report;
    report.file = "loops.sph";
    // The numbers skip 3, which splits the list into the stretches 0 to 2 and 4 to 6. R3 must not
    // appear, although it lies between them in the pool.
    report.diagnostics.winding_loops.push_back({0, {{"L1", 1}}, name_list(first, {0, 1, 2, 4, 5, 6})});
    // The second pool uses the same small numbers as the first, so a writer that mixed the pools
    // up would print R names here. The order 2, 0, 1 must be kept, not sorted.
    report.diagnostics.winding_loops.push_back({1, {{"L1", -1}}, name_list(second, {2, 0, 1})});
    // Back to the first pool after the second, with two single names in falling order, one of them
    // the last in the pool.
    report.diagnostics.winding_loops.push_back({2, {{"L2", 1}}, name_list(first, {6, 3})});
    // A list made without any pool must be written as an empty array.
    report.diagnostics.winding_loops.push_back({3, {}, name_list()});
    const std::string json = json_report(report);
    EXPECT_NE(json.find("\n    \"winding_loops\": [\n"
                        "      {\"loop\": 0, \"windings\": [{\"name\": \"L1\", \"sign\": 1}], \"others\": "
                        "[\"R0\", \"R\\\\1\", \"R\\\"2\", \"caf\\u00E9\", \"R5\", \"\xC3\xA9\"]},\n"
                        "      {\"loop\": 1, \"windings\": [{\"name\": \"L1\", \"sign\": -1}], \"others\": "
                        "[\"X2\", \"X0\", \"X1\"]},\n"
                        "      {\"loop\": 2, \"windings\": [{\"name\": \"L2\", \"sign\": 1}], \"others\": "
                        "[\"\xC3\xA9\", \"R3\"]},\n"
                        "      {\"loop\": 3, \"windings\": [], \"others\": []}\n    ]\n"),
              std::string::npos)
        << json;
}

TEST(JsonReport, ElementRowsAndLoopRowsKeepEveryText)
{
    // Texts that need escapes, numbers that share a value or differ only in
    // sign, and loop rows with element numbers past the table's last slot.
    import_report report;
    report.file = "rows.sph";
    report.ok = true;
    test_element r1;
    r1.index = 0;
    r1.name = "R\"1";
    r1.kind = 1;
    r1.node1 = 1;
    r1.node1_name = "a";
    r1.node2_name = "0";
    r1.value = 0.1;
    // Minus zero and zero compare equal, yet they have different texts. The next element has 0.0
    // here, so a writer that reused the text of an equal value would print the wrong sign in one
    // of the rows.
    r1.initial_value = -0.0;
    r1.in_tree = true;
    r1.line = "R\"1 a 0 caf\xE9";
    add_element(report.elements, r1);
    // The copy shares the nodes and their names with the first element, and the lines below change
    // what is to differ.
    test_element r2 = r1;
    // Slot 1 stays empty, so the rows must carry the element's own number and not their position.
    r2.index = 2;
    r2.name = "R2";
    r2.initial_value = 0.0;
    // JSON has no way to write infinity, so the value must come out as null.
    r2.value = std::numeric_limits<double>::infinity();
    r2.in_tree = false;
    r2.source_type = -7;
    r2.line = "R2 a 0 0.1";
    r2.model_text = ".MODEL R2 RES(R=0.1)";
    add_element(report.elements, r2);
    // Stretches of elements in order with one sign, broken by a gap, a
    // change of sign, an element past the last slot and a sign of 0.
    report.loops.reset(6);
    // A term is an element number and a sign. This row jumps over element 1, which breaks a
    // stretch both by the gap and by the change of sign.
    const loop_term row0[] = {{0, 1}, {2, -1}};
    const loop_term row1[] = {{3, 1}, {123456789, -1}};
    const loop_term row3[] = {{1, -1}};
    const loop_term row4[] = {{0, -1}, {1, 1}, {2, 1}, {3, 1}};
    const loop_term row5[] = {{0, 1}, {1, -1}, {2, -1}, {3, -1}, {4, 0}};
    // The position of a row is its loop number. The empty row in the middle must keep its place as
    // [], or the loops after it would move up by one.
    report.loops.add_row(row0);
    report.loops.add_row(row1);
    report.loops.add_row({});
    report.loops.add_row(row3);
    report.loops.add_row(row4);
    report.loops.add_row(row5);
    const std::string json = json_report(report);
    EXPECT_NE(
        json.find("\n  \"elements\": [\n"
                  "    {\"index\": 0, \"name\": \"R\\\"1\", \"kind\": 1, \"node1\": 1, \"node2\": 0, "
                  "\"node_names\": [\"a\", \"0\"], \"value\": 0.1, \"initial_value\": -0.0, \"model\": \"\", "
                  "\"in_tree\": true, \"source_type\": 0, \"line\": \"R\\\"1 a 0 caf\\u00E9\", "
                  "\"model_text\": \"\"},\n"
                  "    {\"index\": 2, \"name\": \"R2\", \"kind\": 1, \"node1\": 1, \"node2\": 0, "
                  "\"node_names\": [\"a\", \"0\"], \"value\": null, \"initial_value\": 0.0, \"model\": \"\", "
                  "\"in_tree\": false, \"source_type\": -7, \"line\": \"R2 a 0 0.1\", "
                  "\"model_text\": \".MODEL R2 RES(R=0.1)\"}\n  ],\n"),
        std::string::npos)
        << json;
    // Numbers are written as they stand: 123456789 appears although no element has it, and the
    // sign 0 is neither dropped nor turned into 1 or -1.
    EXPECT_NE(json.find("\n  \"loops\": [\n    [[0, 1], [2, -1]],\n    [[3, 1], [123456789, -1]],\n    [],\n"
                        "    [[1, -1]],\n    [[0, -1], [1, 1], [2, 1], [3, 1]],\n    [[0, 1], [1, -1], [2, "
                        "-1], [3, -1], [4, 0]]\n  ],\n"),
              std::string::npos)
        << json;
}

TEST(WindingLoops, OthersKeepEveryNumberInOrder)
{
    // Numbers into a pool of names N0 .. N19: stretches that rise one by
    // one, gaps, falls, repeats, at the start, in the middle and at the end.
    auto pool = std::make_shared<name_pool>();
    // Name and number agree, N7 being number 7, so the expected names can be formed from the
    // numbers alone without asking the pool.
    for (int i = 0; i < 20; ++i)
        pool->add("N" + std::to_string(i));
    // The lists aim at the edges of a stretch: one number, a pair, a fall of one at each step, a
    // repeat such as 6, 6, 7, 7, 8, and a jump from the last name of the pool to the first.
    const std::vector<std::vector<std::int32_t>> cases = {
        {},
        {0},
        {7},
        {0, 1, 2, 3},
        {3, 4},
        {1, 2, 3, 9, 10, 11, 12, 19},
        {5, 4, 3, 2},
        {6, 6, 7, 7, 8},
        {2, 4, 6, 7, 8, 9, 11},
        {0, 1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
        {19, 0, 1, 2, 18, 19},
    };
    for (const std::vector<std::int32_t>& numbers : cases) {
        std::vector<std::string> names;
        // The expected end of the report's line is built next to the names, so the list and the
        // text are checked against the same numbers.
        std::string line = "  others";
        for (const std::int32_t n : numbers) {
            names.push_back("N" + std::to_string(n));
            line += " " + names.back();
        }
        SCOPED_TRACE(line);
        if (names.empty())
            line += " none";
        // The numbers go in by copy, as the table is constant and the loop has already formed its
        // expectations from them.
        const name_list list(pool, numbers);
        EXPECT_EQ(list.size(), names.size());
        EXPECT_EQ(list.empty(), names.empty());
        EXPECT_EQ(list, names);
        // A copy must give the same names when it is walked from begin to end, which also tests
        // the iterators apart from the comparison above.
        const name_list copy = list;
        EXPECT_EQ(std::vector<std::string>(copy.begin(), copy.end()), names);
        import_report report;
        report.ok = true;
        report.diagnostics.winding_loops.push_back({4, {{"LA", 1}}, list});
        const std::string text = text_report(report);
        // The line break at the end of the search text makes sure that the list stops where it
        // should; without it, a line with extra names would pass.
        EXPECT_NE(text.find("\n  loop 4  windings +LA" + line + "\n"), std::string::npos) << text;
    }
    // A list of its own names.
    EXPECT_EQ(name_list({"A", "BB", "C"}), (std::vector<std::string>{"A", "BB", "C"}));
}
