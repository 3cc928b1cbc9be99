// The output checks of the fuzz targets: they take what the tool writes for
// the bundled examples and the tool's test circuits, and refuse each fault
// they are there to find, shown on a real output with that fault put in.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "report/import_report.h"
#include "output_checks.h"
#include "report/report_dot.h"
#include "tool_outputs.h"
#include "deck/waveforms.h"

namespace {

// One input of the first test, which runs it at both speeds. The other tests take single entries
// as the source of the real output they damage.
struct circuit_case {
    const char* path;  // from the source folder
    // Names handed to the import as windings through windings_of(). An empty list imports the
    // circuit with no windings at all.
    std::vector<const char*> windings;
};

// The order of the list matters: DeckFaults takes entry 1, GraphFaults entry 4 and PictureFaults
// entry 0, and their cases look for text of just those circuits, such as "LCoil1 4 5" in the deck
// of entry 1. New circuits belong at the end, or those indices have to move with them.
const std::vector<circuit_case>& circuits()
{
    // Built on the first call and kept for the whole run, so the reference returned, and
    // references to its entries, stay valid in every test.
    static const std::vector<circuit_case> cases = {
        {"examples/three_phase_motor.sph", {"PhaseA", "PhaseB", "PhaseC"}},
        {"examples/dc_machine.spi", {"Coil1", "Coil2", "Coil3", "Coil4"}},
        {"examples/rectifier.spi", {}},
        {"examples/coupled_inductors.spi", {}},
        {"tests/tools/data/odd_names.sph", {}},
        {"tests/tools/data/spice_mapping.sph", {}},
        {"tests/tools/data/waveforms.sph", {}},
        {"tests/tools/data/reason_ground.sph", {}},  // a failed check: the graph in red and grey
        {"tests/tools/data/sample_limit.sph", {}},  // curves of many paths, and shown over part of their axis
        {"tests/tools/data/huge_sine.sph", {}},     // samples at the ends of the double range
    };
    return cases;
}

std::string source_path(const char* path)
{
    return std::string(VRN_SOURCE_DIR) + "/" + path;
}

// Turns the names of a case into the options run_import() and tool_import() take. Only the name
// differs between windings; the other fields are the same zeros and false for each.
std::vector<winding_option> windings_of(const circuit_case& c)
{
    std::vector<winding_option> windings;
    for (const char* name : c.windings)
        windings.push_back({name, 0, 0, false});
    return windings;
}

// The report of a circuit as the tool makes it for --dot, --export-spice,
// --waveforms and --plot at its default number of samples, a waveform taking
// 20,000 of its own at most (a million, the tool's limit, makes a slow test):
// a curve of several paths.
constexpr std::int32_t k_test_max_samples = 20000;

// An empty speed stands for a standstill, as the trace text of the first test has it. The result
// carries all that the checks read: the elements for the graph, the deck, the waveform samples,
// and ok with error for an import that failed.
import_report tool_report(const circuit_case& c, std::optional<double> speed)
{
    export_request request;
    request.speed_rpm = speed;
    request.points = k_default_points;
    request.max_samples = k_test_max_samples;
    request.element_texts = false;
    return run_import(source_path(c.path), windings_of(c), request);
}

// One output of the tool with one fault put in, and what the check must say.
struct fault_case {
    // Shown as the trace of a failing case, so it should tell the cases of one test apart.
    const char* what;
    // Takes the output by value and returns the damaged copy, so each case starts from the same
    // undamaged output and no fault carries over into the next.
    std::function<std::string(std::string)> put_in;
    // Compared with find(), so it needs only the telling words of the message, not its numbers or
    // positions.
    const char* said;  // a part of the check's message
};

// Changes the first occurrence only. When from is absent the text comes back unchanged and the
// test fails here, which tells a case that no longer fits the tool's output from a check that
// overlooked a fault. EXPECT is used because the ASSERT macros return without a value and so
// cannot stand in a function that returns a string.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "the output holds no " << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The line of text that starts with start, with its line feed.
std::string line_starting(const std::string& text, const std::string& start)
{
    // The line feed in front ties the match to the start of a line, and so the very first line of
    // the text is never found. In "t\nR1 a\n" with start "R1", at is 1 and the next line feed is
    // at 6, so substr(2, 5) gives "R1 a\n". On a last line without a line feed the count is huge
    // and substr takes all that is left.
    const std::size_t at = text.find("\n" + start);
    EXPECT_NE(at, std::string::npos) << "no line starts with " << start;
    if (at == std::string::npos)
        return std::string();
    return text.substr(at + 1, text.find('\n', at + 1) - at);
}

}  // namespace

// Shows that the checks raise no false alarm: every circuit goes through at a standstill and at
// 1500 rpm, first by the fuzz targets' own path and then as a report made here, whose graph, deck,
// table and picture are checked one by one.
TEST(FuzzOutputChecks, TakeTheToolsOutputsOfTheExamplesAndTestCircuits)
{
    for (const circuit_case& c : circuits()) {
        for (const std::optional<double> speed : {std::optional<double>(), std::optional<double>(1500.0)}) {
            SCOPED_TRACE(std::string(c.path) + (speed ? " at 1500 rpm" : " at a standstill"));
            // As the fuzz targets make and check them, counts included.
            check_tool_outputs(tool_import(source_path(c.path), windings_of(c), speed, false));
            // And at the tool's own number of samples.
            const import_report report = tool_report(c, speed);
            // The graph is checked before report.ok is looked at, because it is drawn for a failed
            // import too; the list holds a circuit for that very case.
            const dot_reading graph = read_dot(dot_graph(report));
            EXPECT_EQ(graph.fault, "");
            // One edge for each element: a missing or doubled edge shows here even when the
            // graph's syntax is right.
            EXPECT_EQ(graph.edges, report.elements.size());
            // Deck, table and picture are checked only for an import that succeeded. The loop goes
            // on with the next speed, so a failed import is no failure of this test.
            if (!report.ok)
                continue;
            // The two counts are the fewest and the most element lines allowed: the elements
            // alone, up to one line more for each coupling and each current probe. The exact
            // number depends on the circuit, so only DeckFaults, which knows its circuit, gives
            // the same number twice.
            EXPECT_EQ(
                deck_fault(report.spice_deck, report.elements.size(),
                           report.elements.size() + report.couplings.size() + report.current_probes.size()),
                "");
            const waveform_samples& samples = report.waveforms;
            // table_layout() tells from the samples which columns, abscissae and rows the table
            // must have, so the check compares the text with the data and not just with itself.
            EXPECT_EQ(csv_fault(waveform_csv(samples), table_layout(samples)), "");
            const std::string picture = waveform_svg(samples, "Waveforms of " + report.file);
            EXPECT_EQ(svg_fault(picture, k_path_points), "");
            if (std::string(c.path).find("sample_limit") != std::string::npos) {
                // The curves of 20,000 samples take several paths each.
                std::size_t paths = 0;
                // Searching on from one character past the last hit finds each path once; npos
                // ends the loop.
                for (std::size_t at = picture.find("<path"); at != std::string::npos;
                     at = picture.find("<path", at + 1))
                    ++paths;
                EXPECT_GT(paths, samples.waveforms.size() + 4);
            }
        }
    }
}

// Each case puts one fault into a deck that passes and expects the message for that fault. A
// message about something else fails the case, so a rule that stopped working is not hidden by
// another that happens to refuse the same deck.
TEST(FuzzOutputChecks, DeckFaults)
{
    const import_report report = tool_report(circuits()[1], 1500.0);  // bars as behavioural resistors
    ASSERT_TRUE(report.ok) << report.error;
    const std::string deck = report.spice_deck;
    // Each element's line, and the source that senses the current its one
    // current probe reads on a resistor.
    ASSERT_EQ(report.current_probes.size(), 1u);
    // One line for each element and one for the current probe's sensing source. The assertion
    // above on the single probe keeps this sum right if the example circuit changes.
    const std::size_t n = report.elements.size() + 1;
    // Has to hold before the cases run: if the undamaged deck were refused, the messages below
    // would say nothing about the faults put in.
    ASSERT_EQ(deck_fault(deck, n, n), "");
    // Includes its line feed, and the cases rely on that: text added after it starts a new line,
    // and cutting its last character joins it to the line below. "LCoil1" is six characters long,
    // so substr(6) keeps all that follows the name.
    const std::string element = line_starting(deck, "LCoil1 4 5 ");
    const std::string model_line = line_starting(deck, ".options");
    // The lambdas that capture do so by reference and use element and model_line, which live until
    // the end of the test, past the last call.
    const std::vector<fault_case> cases = {
        {"a comment run as a command",
         [](std::string d) { return replaced(d, "\n* ", "\n*#shell rm x\n* "); }, "runs as a command"},
        {"no line feed at the end", [](std::string d) { return d.substr(0, d.size() - 1); }, "no line feed"},
        {"a carriage return", [](std::string d) { return replaced(d, "LCoil1 4 5", "LCoil1\r4 5"); },
         "holds the byte"},
        {"a byte outside ASCII", [](std::string d) { return replaced(d, "\n* ", "\n* caf\xE9 "); },
         "holds the byte"},
        {"an element line split in two",
         [](std::string d) { return replaced(d, "LCoil1 4 5 ", "LCoil1 4 5\n"); }, "names no element"},
        {"two element lines joined",
         [&](std::string d) { return replaced(d, element, element.substr(0, element.size() - 1) + " "); },
         "element lines, not"},
        {"an element line more",
         [&](std::string d) { return replaced(d, element, element + "R_extra a b 1\n"); },
         "element lines, not"},
        {"a continuation line", [&](std::string d) { return replaced(d, element, element + "+ 1k\n"); },
         "continuation"},
        {"a name twice ignoring case",
         [&](std::string d) { return replaced(d, element, element + "lcoil1" + element.substr(6)); },
         "two elements are named"},
        {"an inline comment", [](std::string d) { return replaced(d, "LCoil1 4 5", "LCoil1 4;5"); },
         "inline comment"},
        {"a parenthesis not closed", [](std::string d) { return replaced(d, "}\n", ")}\n"); },
         "do not balance"},
        {"a value not a number",
         [&](std::string d) { return replaced(d, "\nVSUPPLY", "\nRNAN a b NAN\nVSUPPLY"); }, "not finite"},
        {"an option not finite",
         [&](std::string d) { return replaced(d, model_line, ".options TEMP=inf\n"); }, "not finite"},
        {"a card the deck does not write",
         [](std::string d) { return replaced(d, "\n.options", "\n.include x\n.options"); }, "does not write"},
        {"a command the deck does not run",
         [](std::string d) { return replaced(d, "\nrun\n", "\nrun\nshell rm x\n"); }, "does not run"},
        {"an unclosed quote in a command",
         [](std::string d) { return replaced(d, "\nrun\n", "\nrun\necho \"x\n"); }, "quotes do not close"},
        {".endc before .control",
         [](std::string d) {
             // The inner call turns the opening .control into .endc. The outer one then looks for
             // .endc followed directly by .end, which only the original closing pair matches, and
             // makes that .endc a .control. The two cards end up swapped while the number of lines
             // stays the same.
             return replaced(replaced(d, "\n.control\n", "\n.endc\n"), "\n.endc\n.end", "\n.control\n.end");
         },
         "out of order"},
        {".control twice", [](std::string d) { return replaced(d, "\n.endc\n", "\n.control\n.endc\n"); },
         "out of order"},
        {"a stop time not a number", [](std::string d) { return replaced(d, " ge 0.05 ", " ge NaN "); },
         "not finite"},
        {"an if not closed", [](std::string d) { return replaced(d, "\nend\n", "\n"); },
         ".endc inside an if"},
        {"an end outside an if", [](std::string d) { return replaced(d, "\nquit 1\n", "\nend\nquit 1\n"); },
         "outside an if"},
        {"a line after .end", [](std::string d) { return d + ".end\n"; }, "after .end"},
        {"no .end", [](std::string d) { return replaced(d, "\n.end\n", "\n"); }, "does not end with"},
        {"a line between .endc and .end",
         [](std::string d) { return replaced(d, "\n.end\n", "\nR9 a b 1\n.end\n"); },
         "between .endc and .end"},
        {"an empty line", [](std::string d) { return replaced(d, "\n.options", "\n\n.options"); },
         "empty line"},
    };
    for (const fault_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Some faults change the number of element lines as well: the added RNAN line makes n + 1
        // of them. Such a case still expects the message about its own fault, so that one has to
        // be reported and not merely the wrong count.
        const std::string fault = deck_fault(c.put_in(deck), n, n);
        // No said in this list is empty, so a fault that goes unnoticed fails here too: the empty
        // message holds none of them.
        EXPECT_NE(fault.find(c.said), std::string::npos) << "the check said: " << fault;
    }
    // Names a deck may still carry in its number places: a node or a model
    // called "nan" or "inf".
    EXPECT_EQ(
        deck_fault("t\nR1 nan inf 1\nD1 a 0 nan area=1\n.model nan D(IS=1)\n.control\nrun\n.endc\n.end\n", 2,
                   2),
        "");
}

// Works as DeckFaults does, on the graph text. The cases cover the quoting of strings, their
// bytes, and the structure around them; the quote in a name of this circuit gives the escaped
// quote that one case strips of its backslash.
TEST(FuzzOutputChecks, GraphFaults)
{
    const import_report report =
        tool_report(circuits()[4], std::nullopt);  // names with a quote and a backslash
    const std::string graph = dot_graph(report);
    ASSERT_EQ(read_dot(graph).fault, "");
    // Several cases cut the text by position. The graph ends with a brace and a line feed, so
    // dropping the last two characters removes just the closing brace.
    const std::vector<fault_case> cases = {
        {"a quoted string not closed", [](std::string g) { return g.substr(0, g.rfind("\"];")) + "];\n}\n"; },
         "line break inside a quoted string"},
        {"a quoted string not closed at the end", [](std::string g) { return g.substr(0, g.rfind('"')); },
         "not closed"},
        {"a quote not escaped", [](std::string g) { return replaced(g, "V\\\"in", "V\"in"); }, ""},
        {"a line break inside a string",
         [](std::string g) { return replaced(g, "\"ground\"", "\"gro\nund\""); },
         "line break inside a quoted string"},
        {"an escape of no meaning", [](std::string g) { return replaced(g, "\"ground\"", "\"gro\\und\""); },
         "the escape \\u"},
        {"a control character", [](std::string g) { return replaced(g, "\"ground\"", "\"gro\tund\""); },
         "control character"},
        {"a byte that is not UTF-8", [](std::string g) { return replaced(g, "\"ground\"", "\"caf\xE9\""); },
         "not UTF-8"},
        {"the closing brace missing", [](std::string g) { return g.substr(0, g.size() - 2); },
         "do not end with }"},
        {"a bracket not closed", [](std::string g) { return replaced(g, "];\n  edge", ";\n  edge"); }, ""},
        {"a second graph", [](std::string g) { return g + "digraph other {}\n"; }, "more after"},
        {"an undirected edge", [](std::string g) { return replaced(g, " -> ", " -- "); }, "edge operator --"},
        {"a comment", [](std::string g) { return replaced(g, "  node [", "# x\n  node ["); }, "comment"},
        {"an HTML label", [](std::string g) { return replaced(g, "label=\"ground\"", "label=<b>g</b>"); },
         "HTML string"},
        {"no graph keyword", [](std::string g) { return replaced(g, "digraph", "diagram"); },
         "does not start"},
    };
    for (const fault_case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fault = read_dot(c.put_in(graph)).fault;
        // Needed beside the next line: find() of an empty said succeeds at position 0 even in an
        // empty message, so that line alone would pass a case whose fault was not noticed.
        EXPECT_NE(fault, "");
        EXPECT_NE(fault.find(c.said), std::string::npos) << "the check said: " << fault;
    }
}

// Damages a picture in its tags, attributes, entities and numbers, then tries the two size limits
// from both sides.
TEST(FuzzOutputChecks, PictureFaults)
{
    const import_report report = tool_report(circuits()[0], 1500.0);
    ASSERT_TRUE(report.ok) << report.error;
    // The title is chosen for the cases below: its <, & and > are written as &lt;, &amp; and &gt;,
    // which they replace with bare or unknown ones. A title without these characters would leave
    // replaced() nothing to find.
    const std::string picture = waveform_svg(report.waveforms, "Waveforms of <A & B>");
    ASSERT_EQ(svg_fault(picture, k_path_points), "");
    const std::vector<fault_case> cases = {
        {"a tag not closed", [](std::string p) { return replaced(p, "</g>\n", "\n"); }, "</svg> closes <g>"},
        {"the root not closed", [](std::string p) { return replaced(p, "</svg>\n", ""); }, "ends inside"},
        {"an end tag of another element", [](std::string p) { return replaced(p, "</tspan>", "</text>"); },
         "</text> closes <tspan>"},
        {"an attribute not quoted",
         [](std::string p) { return replaced(p, "font-size=\"11\"", "font-size=11"); }, "not quoted"},
        {"an attribute twice",
         [](std::string p) { return replaced(p, "font-size=\"11\"", "font-size=\"11\" font-size=\"12\""); },
         "two attributes"},
        {"a bare &", [](std::string p) { return replaced(p, "&amp;", "&"); }, "names no character"},
        {"an unknown entity", [](std::string p) { return replaced(p, "&amp;", "&nbsp;"); },
         "names no character"},
        {"a < in the text", [](std::string p) { return replaced(p, "&lt;", "<"); }, ""},
        {"a < in an attribute",
         [](std::string p) { return replaced(p, "fill=\"white\"", "fill=\"wh<ite\""); }, "a < in the value"},
        {"a control character in the text", [](std::string p) { return replaced(p, "&amp;", "\x01"); },
         "control character"},
        {"a line feed in an attribute",
         [](std::string p) { return replaced(p, "fill=\"white\"", "fill=\"wh\nite\""); },
         "control character"},
        {"]]> in the text", [](std::string p) { return replaced(p, "&gt;", "]]>"); }, "]]>"},
        {"a coordinate not a number", [](std::string p) { return replaced(p, " y=\"28\"", " y=\"nan\""); },
         "not a finite number"},
        {"a path through infinity", [](std::string p) { return replaced(p, " d=\"M", " d=\"M-inf,3 L"); },
         "not a finite number"},
        {"more after the root", [](std::string p) { return p + "<svg/>\n"; }, "more after the root"},
        {"another root", [](std::string p) { return replaced(p, "<svg ", "<html "); }, "not <svg>"},
        {"no namespace", [](std::string p) { return replaced(p, "xmlns=", "xmlns:x="); }, "no namespace"},
        {"a byte that is not UTF-8", [](std::string p) { return replaced(p, "&amp;", "\xE9"); }, "not UTF-8"},
        {"an attribute value longer than parsers take",
         [](std::string p) {
             return replaced(p, " d=\"M", " d=\"M" + std::string(k_xml_attribute_limit, '1'));
         },
         "more than XML parsers take"},
    };
    for (const fault_case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fault = svg_fault(c.put_in(picture), k_path_points);
        // Rules out an unnoticed fault for the case with an empty said, which the lookup below
        // would let through.
        EXPECT_NE(fault, "");
        EXPECT_NE(fault.find(c.said), std::string::npos) << "the check said: " << fault;
    }
    // At the limits exactly the value is taken.
    const std::size_t d = picture.find(" d=\"") + 4;
    // Puts another value into the first path: d is the position just after the four characters of
    // ' d="', and the value runs up to the next quote.
    const auto with_path = [&](const std::string& path) {
        // Works on a copy, so picture stays whole for the next call. replace() returns a reference
        // to that temporary, but the lambda's deduced return type is a plain std::string, so the
        // result is copied out before the temporary goes.
        return std::string(picture).replace(d, picture.find('"', d) - d, path);
    };
    // The M and k_xml_attribute_limit - 1 digits make a value of exactly the limit. The last case
    // above goes past it with M and a full limit of digits.
    EXPECT_EQ(svg_fault(with_path("M" + std::string(k_xml_attribute_limit - 1, '1')), k_path_points), "");
    std::string path = "M1,1";
    // Starts at 1 because "M1,1" is already the first point; the path ends with exactly
    // k_path_points of them.
    for (std::size_t i = 1; i < k_path_points; ++i)
        path += " L1,1";
    // A full path is accepted, and the same path with one point more is refused below. The numbers
    // 5001 and 5000 in that message are written out, so they have to change along with
    // k_path_points.
    EXPECT_EQ(svg_fault(with_path(path), k_path_points), "");
    EXPECT_NE(svg_fault(with_path(path + " L1,1"), k_path_points).find("5001 points, more than 5000"),
              std::string::npos);
}

// Unlike the other tests this one uses small tables written by hand, each with its layout: the
// number of columns, the indices of the columns that hold abscissae, and the number of rows below
// the header.
TEST(FuzzOutputChecks, TableFaults)
{
    // One axis of two waveforms, the second's name quoted.
    const csv_layout three = {3, {0}, 2};
    // The quoted header cell reads V"A, B" [V]: its inner quotes are doubled, and the comma inside
    // does not split it, so the row has three cells and not four.
    const std::string table = "position [deg],\"V\"\"A, B\"\" [V]\",VB [V]\n0,1.5,-2E-07\n180,1E+300,0\n";
    EXPECT_EQ(csv_fault(table, three), "");
    // With no columns and no rows the table is still one line feed, not an empty text.
    EXPECT_EQ(csv_fault("\n", {0, {}, 0}), "");  // no waveforms: the empty header alone
    // A shorter axis ends early; a waveform leaves cells empty past its shown
    // part and where a sample overflowed; abscissae may repeat as printed.
    const csv_layout two_axes = {4, {0, 2}, 4};
    // Columns 0 and 2 are the abscissae. Time ends after three rows while position goes on to 270,
    // and time 1 stands in two rows running. V1 is empty at a time that has a value and B1 at
    // position 90, which is allowed; a value beside an empty abscissa is not, as a case below
    // shows.
    EXPECT_EQ(
        csv_fault("time [s],V1 [V],position [deg],B1 [ohm]\n0,1,0,2\n1,,90,\n1,3,180,4\n,,270,\n", two_axes),
        "");
    const csv_layout two = {2, {0}, 1};
    // Each case has its own layout, because a fault in one row is reached only if the rest of the
    // table fits. Rows in the messages are counted from the header as row 1: in
    // "a,b,c\n0,1\n2,3,4\n" the short row is row 2. Empty abscissae may stand only at the end of
    // an axis, so a value that comes after a gap is refused.
    const struct {
        const char* what;
        std::string text;
        csv_layout layout;
        const char* said;
    } cases[] = {
        {"a ragged row", "a,b,c\n0,1\n2,3,4\n", three, "row 2 has 2 cells"},
        {"a row too long", "a,b\n0,1\n2,3,4\n", {2, {0}, 2}, "row 3 has 3 cells"},
        {"a cell not a number", "a,b\n0,x\n", two, "not a finite number"},
        {"an infinite cell", "a,b\n0,INF\n", two, "not a finite number"},
        {"a cell not a number", "a,b\n0,NAN\n", two, "not a finite number"},
        {"a number with more after it", "a,b\n0,1.5V\n", two, "not a finite number"},
        {"no first abscissa", "a,b\n,1\n", two, "holds no abscissa"},
        {"an abscissa below an empty one",
         "t,v,p,w\n0,1,0,1\n,,1,1\n2,3,2,2\n",
         {4, {0, 2}, 3},
         "below an empty one"},
        {"a value without its abscissa", "a,b\n0,1\n,1\n", {2, {0}, 2}, "where its abscissa has none"},
        {"an abscissa going back", "a,b\n0,1\n2,1\n1,3\n", {2, {0}, 3}, "below the one before it"},
        {"an empty row", "a,b\n0,1\n,\n", {2, {0}, 2}, "is empty"},
        {"a quote not closed", "\"a,b\n0,1\n", two, "not closed"},
        {"more after a quoted cell", "\"a\"x,b\n0,1\n", two, "more after a quoted cell"},
        {"a quote inside a cell", "a\"b,c\n0,1\n", two, "quote"},
        {"carriage returns", "a,b\r\n0,1\r\n", two, "carriage return"},
        {"no line feed at the end", "a,b\n0,1", two, "line feed"},
        {"columns missing", "a,b\n0,1\n", {3, {0}, 1}, "a header of 2 cells, not 3"},
        {"rows missing", "a,b\n0,1\n", {2, {0}, 2}, "1 rows below the header, not 2"},
        {"rows below no header", "\n1\n", {0, {}, 0}, "rows below an empty header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fault = csv_fault(c.text, c.layout);
        EXPECT_NE(fault, "");
        // The messages with numbers, such as "a header of 2 cells, not 3", also check that the
        // found and the expected count are named in the right order.
        EXPECT_NE(fault.find(c.said), std::string::npos) << "the check said: " << fault;
    }
}
