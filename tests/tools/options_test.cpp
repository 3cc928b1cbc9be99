// The command line: winding specs, report forms and the usage errors.
#include "options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

// Runs the parsers on specs and argument lists written out in the tests. parse_winding_spec fills
// a winding_option and parse_options a tool_options; both return true, or return false and leave a
// reason in error. Windings reach the options through --winding or through a file of specs, and
// the order in which they were given must survive. The later tests hold the option table against
// the help text and check how the colour mode, the terminal and NO_COLOR combine.
TEST(WindingSpec, ReadsNameAndOptionalParts)
{
    winding_option w;
    std::string error;
    // A bare name leaves the other parts at zero and false.
    ASSERT_TRUE(parse_winding_spec("PhaseA", w, error));
    EXPECT_EQ(w.name, "PhaseA");
    EXPECT_EQ(w.initial_current, 0);
    EXPECT_EQ(w.tag, 0);
    EXPECT_FALSE(w.non_strand);

    // Parts follow the name, separated by colons, and may come in any mix of flags and key=value
    // pairs.
    ASSERT_TRUE(parse_winding_spec("Coil 2:non-strand:ic=-1.5e-3:tag=-7", w, error));
    EXPECT_EQ(w.name, "Coil 2");  // the host may pass names with blanks
    EXPECT_DOUBLE_EQ(w.initial_current, -1.5e-3);
    EXPECT_EQ(w.tag, -7);
    EXPECT_TRUE(w.non_strand);

    // 2147483647 is the largest 32-bit signed integer; one more is refused in the next test.
    ASSERT_TRUE(parse_winding_spec("A:tag=1:tag=2147483647", w, error));
    EXPECT_EQ(w.tag, 2147483647);  // the last value of a repeated part wins

    // 511 characters is the longest name accepted; 512 is refused below.
    ASSERT_TRUE(parse_winding_spec(std::string(511, 'W'), w, error));
}

TEST(WindingSpec, RefusesWhatTheHostRecordCannotHold)
{
    // Groups of mistakes: an empty name, a key without a value, a value with text behind the
    // number, a number out of range or not finite, a tag that is no 32-bit integer, and an unknown
    // or empty part. Keys are case-sensitive, so "IC" is unknown.
    const char* bad[] = {
        "",           ":ic=1",    "A:ic=",    "A:ic=two",  "A:ic=1A",
        "A:ic=1e999", "A:ic=nan", "A:ic=inf", "A:tag=1.5", "A:tag=2147483648",
        "A:tag=",     "A:strand", "A:",       "A:IC=1",    "A::non-strand",
    };
    for (const char* spec : bad) {
        SCOPED_TRACE(spec);
        // Fresh objects for each spec, so that a reason left by an earlier one cannot pass the
        // check for an empty error.
        winding_option w;
        std::string error;
        EXPECT_FALSE(parse_winding_spec(spec, w, error));
        EXPECT_FALSE(error.empty());
        // The reason must stay on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    winding_option w;
    std::string error;
    EXPECT_FALSE(parse_winding_spec(std::string(512, 'W'), w, error));
}

TEST(Options, ReadsWindingsInHostOrderAndTheReportForm)
{
    // Reused by all the calls below on purpose: parse_options must not carry values over from the
    // call before.
    tool_options o;
    std::string error;
    // Uses the three spellings of the winding option, and puts the circuit file between the
    // options, where it must not disturb their order.
    ASSERT_TRUE(parse_options({"-w", "PhaseA", "motor.sph", "--winding=PhaseB:ic=2", "--winding", "PhaseC",
                               "--json", "--dot=graph.dot", "--export-spice", "deck.cir"},
                              o, error))
        << error;
    ASSERT_EQ(o.windings.size(), 3u);
    EXPECT_EQ(o.windings[0].name, "PhaseA");
    EXPECT_EQ(o.windings[1].name, "PhaseB");
    EXPECT_EQ(o.windings[1].initial_current, 2);
    EXPECT_EQ(o.windings[2].name, "PhaseC");
    EXPECT_TRUE(o.json);
    EXPECT_FALSE(o.netlist);
    EXPECT_EQ(o.dot_path, "graph.dot");
    EXPECT_EQ(o.spice_path, "deck.cir");
    EXPECT_EQ(o.circuit_path, "motor.sph");
    ASSERT_TRUE(parse_options({"--export-spice=x.cir", "motor.sph"}, o, error)) << error;
    EXPECT_EQ(o.spice_path, "x.cir");

    // Nothing in the latest arguments set the speed or the points, so these are the defaults.
    EXPECT_FALSE(o.speed_rpm);  // no speed: the rotor stands still
    EXPECT_EQ(o.points, 400);

    ASSERT_TRUE(parse_options(
        {"--speed=1500", "--waveforms", "w.csv", "--points", "50", "--plot=w.svg", "m.sph"}, o, error))
        << error;
    EXPECT_EQ(o.speed_rpm, 1500.0);
    EXPECT_EQ(o.waveforms_path, "w.csv");
    EXPECT_EQ(o.points, 50);
    EXPECT_EQ(o.plot_path, "w.svg");

    // The "--" ends the options, which lets a file name start with a dash.
    ASSERT_TRUE(parse_options({"--dot", "--json", "--", "-odd.sph"}, o, error)) << error;
    EXPECT_EQ(o.dot_path, "--json");  // a value is taken as it comes
    // The first call set json; false here shows both that "--json" was used up as a value and that
    // the old setting is gone.
    EXPECT_FALSE(o.json);
    EXPECT_EQ(o.circuit_path, "-odd.sph");

    EXPECT_FALSE(parse_options({"--bogus", "--help"}, o, error));  // a bad option is not hidden by --help
    ASSERT_TRUE(parse_options({"--version"}, o, error));
    EXPECT_EQ(o.action, tool_action::show_version);
    // --json together with --netlist is a usage error for an ordinary run, but not when help is
    // asked for.
    ASSERT_TRUE(parse_options({"-h", "--json", "--netlist"}, o, error));  // help needs no file
    EXPECT_EQ(o.action, tool_action::show_help);
}

// A winding file lists SPECs one per line; they take the place of the option
// among the --winding options, in the file's order.
TEST(Options, WindingFileDeclaresItsWindingsWhereTheOptionStands)
{
    const std::string path = testing::TempDir() + "vrn_windings.txt";
    {
        // Binary mode keeps the mixed line ends as written on every platform. The enclosing block
        // closes the stream, so the whole text is in the file before it is parsed.
        std::ofstream file(path, std::ios::binary);
        file << "# windings of the stator\n"
                "PhaseB:ic=2\r\n"
                "\n"
                "   \t\n"
                "  # indented comment\n"
                "Coil 2:non-strand:tag=-7\n"
                "PhaseC";  // the last line needs no line feed
    }
    tool_options o;
    std::string error;
    ASSERT_TRUE(parse_options({"-w", "PhaseA", "--winding-file", path, "m.sph", "-w", "PhaseD"}, o, error))
        << error;
    // Of the seven lines only three declare a winding: comments, also indented ones, and blank
    // lines are skipped. With one option before the file and one after it that makes five.
    ASSERT_EQ(o.windings.size(), 5u);
    EXPECT_EQ(o.windings[0].name, "PhaseA");
    EXPECT_EQ(o.windings[1].name, "PhaseB");
    // The line ends in a carriage return and a line feed; neither may become part of the number.
    EXPECT_EQ(o.windings[1].initial_current, 2);
    EXPECT_EQ(o.windings[2].name, "Coil 2");
    EXPECT_TRUE(o.windings[2].non_strand);
    EXPECT_EQ(o.windings[2].tag, -7);
    EXPECT_EQ(o.windings[3].name, "PhaseC");
    EXPECT_EQ(o.windings[4].name, "PhaseD");

    {
        std::ofstream file(path, std::ios::binary);
        file << "PhaseA\nPhaseB:ic=x\n";
    }
    EXPECT_FALSE(parse_options({"--winding-file=" + path, "m.sph"}, o, error));
    // The reason for the spec gets the path and the line in front of it.
    EXPECT_EQ(error, path + ":2: winding 'PhaseB': ic needs a number of amperes, not 'x'");
    std::remove(path.c_str());
    // The file is gone now. Only the start of the reason is compared, since the rest depends on
    // the system.
    EXPECT_FALSE(parse_options({"--winding-file", path, "m.sph"}, o, error));
    EXPECT_TRUE(error.starts_with("cannot read the winding file '" + path + "': ")) << error;
}

// A winding file that cannot be measured before it is read (a pipe) is read
// a step at a time, to its end.
#ifndef _WIN32
TEST(Options, WindingFileFromAPipeIsReadWhole)
{
    const std::string path = testing::TempDir() + "vrn_windings_pipe";
    // mkfifo fails if the name exists, so a pipe left by an earlier run is removed first.
    std::remove(path.c_str());
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // A line is 7 characters plus twice the digits of its number, so 20000 lines make 317780
    // bytes.
    constexpr int count = 20000;  // more text than one step of the reading
    // Writing needs a thread of its own: opening a pipe for writing waits until a reader opens it,
    // and a full pipe holds the writer until some of it is read.
    std::thread writer([&] {
        std::ofstream pipe(path, std::ios::binary);
        for (int i = 0; i < count; ++i)
            pipe << "W" << i << ":tag=" << i << "\n";
    });
    tool_options o;
    std::string error;
    // The result is kept and checked after the join. A failing ASSERT returns at once, and
    // destroying a thread that can still be joined ends the program.
    const bool parsed = parse_options({"--winding-file", path, "m.sph"}, o, error);
    writer.join();
    std::remove(path.c_str());
    ASSERT_TRUE(parsed) << error;
    // The count and the last entry together show that no text was lost between two steps of
    // reading.
    ASSERT_EQ(o.windings.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(o.windings.back().name, "W" + std::to_string(count - 1));
    EXPECT_EQ(o.windings.back().tag, count - 1);
}
#endif

// main's arguments read in place as the same list of strings reads.
TEST(Options, ArgumentsOfMainReadAsTheList)
{
    const std::vector<std::string> list = {"-w", "A:tag=3", "--json", "--", "-m.sph"};
    // The first entry stands for the program name, which parse_options passes over. The others
    // point into the strings of list, which must outlive argv and stay unchanged.
    std::vector<const char*> argv = {"vrn-import"};
    for (const std::string& arg : list)
        argv.push_back(arg.c_str());
    tool_options from_list;
    tool_options from_argv;
    std::string error;
    ASSERT_TRUE(parse_options(list, from_list, error)) << error;
    ASSERT_TRUE(parse_options(static_cast<int>(argv.size()), argv.data(), from_argv, error)) << error;
    ASSERT_EQ(from_argv.windings.size(), 1u);
    EXPECT_EQ(from_argv.windings[0].name, from_list.windings[0].name);
    EXPECT_EQ(from_argv.windings[0].tag, 3);
    EXPECT_TRUE(from_argv.json);
    EXPECT_EQ(from_argv.circuit_path, "-m.sph");

    // A count of 1 hides the remaining entries of argv, although they are still there.
    EXPECT_FALSE(parse_options(1, argv.data(), from_argv, error));  // the program name alone
    EXPECT_EQ(error, "no circuit file given");
}

TEST(Options, UsageErrorsGiveOneLineReason)
{
    // Covers a missing or second circuit file, two report forms at once, a missing or empty value,
    // an unknown option, a bad spec, and numbers out of range: a speed below zero or infinite,
    // fewer than 2 points, or a fraction of a point.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--json"},
        {"a.sph", "b.sph"},
        {"--json", "--netlist", "a.sph"},
        {"--dot"},
        {"a.sph", "-w"},
        {"--dot=", "a.sph"},
        {"--export-spice=", "a.sph"},
        {"a.sph", "--export-spice"},
        {"-x", "a.sph"},
        {"--winding=:ic=1", "a.sph"},
        {"--speed", "-1", "a.sph"},
        {"--speed=inf", "a.sph"},
        {"--points=1", "a.sph"},
        {"--points", "2.5", "a.sph"},
        {"--plot=", "a.sph"},
        {"--waveforms=", "a.sph"},
        {"--winding-file=", "a.sph"},
        {"a.sph", "--winding-file"},
    };
    for (const auto& args : bad) {
        // Joined only to name the failing arguments in the test output.
        std::string joined;
        for (const std::string& a : args)
            joined += a + " ";
        SCOPED_TRACE(joined);
        tool_options o;
        std::string error;
        EXPECT_FALSE(parse_options(args, o, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(OptionTable, EveryRowIsReachableByItsNamesAndTheHelpListsIt)
{
    const std::string help = usage_text();
    for (const option_row& row : option_table()) {
        SCOPED_TRACE(row.name);
        // A row without a handler could be named on the command line but not carried out.
        ASSERT_NE(row.handle, nullptr);
        EXPECT_TRUE(std::string(row.name).starts_with("--"));
        EXPECT_NE(help.find(row.name), std::string::npos);
        for (const option_row& other : option_table()) {
            // Tells a row from the others by its address, so option_table() has to give the same
            // rows on each call; copies would make a row collide with itself.
            if (&other == &row)
                continue;
            EXPECT_STRNE(other.name, row.name);
            // Rows may lack a short name. Two null pointers count as equal for EXPECT_STRNE and
            // would fail, so both must be present.
            if (row.short_name != nullptr && other.short_name != nullptr) {
                EXPECT_STRNE(other.short_name, row.short_name);
            }
        }
    }
    tool_options o;
    std::string error;
    EXPECT_FALSE(parse_options({"--json=yes", "a.sph"}, o, error));  // a flag takes no value
    EXPECT_EQ(error, "option '--json' takes no value");
}

TEST(Options, ColourFollowsTheOptionTheTerminalAndNoColor)
{
    tool_options o;
    std::string error;
    // Without the option the choice is left to the terminal and the environment.
    ASSERT_TRUE(parse_options({"a.sph"}, o, error));
    EXPECT_EQ(o.colour, colour_mode::automatic);
    ASSERT_TRUE(parse_options({"--color=never", "a.sph"}, o, error));
    EXPECT_EQ(o.colour, colour_mode::never);
    ASSERT_TRUE(parse_options({"--color", "always", "a.sph"}, o, error));
    EXPECT_EQ(o.colour, colour_mode::always);
    EXPECT_FALSE(parse_options({"--color=yes", "a.sph"}, o, error));
    EXPECT_EQ(error, "option '--color' takes auto, always or never, not 'yes'");

    // The terminal state and the value of NO_COLOR are passed in, so the test needs neither a
    // terminal nor a changed environment. In automatic mode colour needs a terminal and no
    // NO_COLOR text.
    EXPECT_TRUE(colour_wanted(colour_mode::automatic, true, nullptr));
    EXPECT_TRUE(colour_wanted(colour_mode::automatic, true, ""));  // an empty NO_COLOR does not count
    EXPECT_FALSE(colour_wanted(colour_mode::automatic, true, "1"));
    EXPECT_FALSE(colour_wanted(colour_mode::automatic, false, nullptr));
    // An explicit always or never overrides both.
    EXPECT_TRUE(colour_wanted(colour_mode::always, false, "1"));
    EXPECT_FALSE(colour_wanted(colour_mode::never, true, nullptr));
}
