// The command line: winding specs, report forms and the usage errors.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/scratch.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

TEST(WindingSpec, ReadsNameAndOptionalParts)
{
    winding_option w;
    std::string error;
    ASSERT_TRUE(parse_winding_declaration("PhaseA", w, error));
    EXPECT_EQ(w.name, "PhaseA");
    EXPECT_EQ(w.initial_current, 0);
    EXPECT_EQ(w.tag, 0);
    EXPECT_FALSE(w.non_strand);

    ASSERT_TRUE(parse_winding_declaration("Coil 2:non-strand:ic=-1.5e-3:tag=-7", w, error));
    EXPECT_EQ(w.name, "Coil 2");  // the host may pass names with blanks
    EXPECT_DOUBLE_EQ(w.initial_current, -1.5e-3);
    EXPECT_EQ(w.tag, -7);
    EXPECT_TRUE(w.non_strand);

    ASSERT_TRUE(parse_winding_declaration("A:tag=1:tag=2147483647", w, error));
    EXPECT_EQ(w.tag, 2147483647);  // the last value of a repeated part wins

    ASSERT_TRUE(parse_winding_declaration(std::string(511, 'W'), w, error));
}

TEST(WindingSpec, RefusesWhatTheHostRecordCannotHold)
{
    const char* bad[] = {
        "",           ":ic=1",    "A:ic=",    "A:ic=two",  "A:ic=1A",
        "A:ic=1e999", "A:ic=nan", "A:ic=inf", "A:tag=1.5", "A:tag=2147483648",
        "A:tag=",     "A:strand", "A:",       "A:IC=1",    "A::non-strand",
    };
    for (const char* spec : bad) {
        SCOPED_TRACE(spec);
        winding_option w;
        std::string error;
        EXPECT_FALSE(parse_winding_declaration(spec, w, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    winding_option w;
    std::string error;
    EXPECT_FALSE(parse_winding_declaration(std::string(512, 'W'), w, error));
}

TEST(Options, EveryFormOfTheWindingOptionReadsTheSame)
{
    // The short form, the long form with the next argument and the long form
    // with "=" each take the winding's declaration whole, one that starts with
    // '-' too; a form without a declaration after it is refused by the same
    // reason.
    const std::vector<std::vector<std::string>> forms = {
        {"-w", "-A:tag=3", "m.sph"},
        {"--winding", "-A:tag=3", "m.sph"},
        {"--winding=-A:tag=3", "m.sph"},
        {"m.sph", "-w", "-A:tag=3"},
    };
    for (const std::vector<std::string>& args : forms) {
        SCOPED_TRACE(args[0]);
        tool_options o;
        std::string error;
        ASSERT_TRUE(parse_options(args, o, error)) << error;
        ASSERT_EQ(o.windings.size(), 1u);
        EXPECT_EQ(o.windings[0].name, "-A");
        EXPECT_EQ(o.windings[0].tag, 3);
        EXPECT_EQ(o.circuit_path, "m.sph");
    }
    const std::vector<std::pair<std::vector<std::string>, std::string>> missing = {
        {{"m.sph", "-w"}, "option '-w' needs a value"},
        {{"m.sph", "--winding"}, "option '--winding' needs a value"},
        {{"-w=A", "m.sph"}, "unknown option '-w=A'"},
    };
    for (const auto& [args, reason] : missing) {
        tool_options o;
        std::string error;
        EXPECT_FALSE(parse_options(args, o, error));
        EXPECT_EQ(error, reason);
    }
}

TEST(Options, ReadsWindingsInHostOrderAndTheReportForm)
{
    tool_options o;
    std::string error;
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

    EXPECT_FALSE(o.speed_rpm);  // no speed: the rotor stands still
    EXPECT_EQ(o.points, 400);

    ASSERT_TRUE(parse_options(
        {"--speed=1500", "--waveforms", "w.csv", "--points", "50", "--plot=w.svg", "m.sph"}, o, error))
        << error;
    EXPECT_EQ(o.speed_rpm, 1500.0);
    EXPECT_EQ(o.waveforms_path, "w.csv");
    EXPECT_EQ(o.points, 50);
    EXPECT_EQ(o.plot_path, "w.svg");

    ASSERT_TRUE(parse_options({"--dot", "--json", "--", "-odd.sph"}, o, error)) << error;
    EXPECT_EQ(o.dot_path, "--json");  // a value is taken as it comes
    EXPECT_FALSE(o.json);
    EXPECT_EQ(o.circuit_path, "-odd.sph");

    EXPECT_FALSE(parse_options({"--bogus", "--help"}, o, error));  // a bad option is not hidden by --help
    ASSERT_TRUE(parse_options({"--version"}, o, error));
    EXPECT_EQ(o.action, tool_action::show_version);
    ASSERT_TRUE(parse_options({"-h", "--json", "--netlist"}, o, error));  // help needs no file
    EXPECT_EQ(o.action, tool_action::show_help);
}

// A winding file lists SPECs one per line; they take the place of the option
// among the --winding options, in the file's order.
TEST(Options, WindingFileDeclaresItsWindingsWhereTheOptionStands)
{
    const std::string path = scratch_path("windings");
    {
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
    ASSERT_EQ(o.windings.size(), 5u);
    EXPECT_EQ(o.windings[0].name, "PhaseA");
    EXPECT_EQ(o.windings[1].name, "PhaseB");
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
    EXPECT_EQ(error, path + ":2: winding 'PhaseB': ic needs a number of amperes, not 'x'");
    std::remove(path.c_str());
    EXPECT_FALSE(parse_options({"--winding-file", path, "m.sph"}, o, error));
    EXPECT_TRUE(error.starts_with("cannot read the winding file '" + path + "': ")) << error;
}

// A winding file that cannot be measured before it is read (a pipe) is read
// a step at a time, to its end.
#ifndef _WIN32
TEST(Options, WindingFileFromAPipeIsReadWhole)
{
    const std::string path = scratch_path("windings_pipe");
    std::remove(path.c_str());
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    constexpr int count = 20000;  // more text than one step of the reading
    std::thread writer([&] {
        std::ofstream pipe(path, std::ios::binary);
        for (int i = 0; i < count; ++i)
            pipe << "W" << i << ":tag=" << i << "\n";
    });
    tool_options o;
    std::string error;
    const bool parsed = parse_options({"--winding-file", path, "m.sph"}, o, error);
    writer.join();
    std::remove(path.c_str());
    ASSERT_TRUE(parsed) << error;
    ASSERT_EQ(o.windings.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(o.windings.back().name, "W" + std::to_string(count - 1));
    EXPECT_EQ(o.windings.back().tag, count - 1);
}
#endif

// A speed is one a machine turns: up to a million rpm.
TEST(Options, SpeedIsBoundedToWhatAMachineTurns)
{
    tool_options o;
    std::string error;
    ASSERT_TRUE(parse_options({"--speed=1000000", "m.sph"}, o, error)) << error;
    EXPECT_EQ(o.speed_rpm, 1000000.0);
    ASSERT_TRUE(parse_options({"--speed=0", "m.sph"}, o, error)) << error;
    EXPECT_EQ(o.speed_rpm, 0.0);
    for (const char* speed : {"1000000.5", "1e308", "-0.5"}) {
        SCOPED_TRACE(speed);
        EXPECT_FALSE(parse_options({"--speed", speed, "m.sph"}, o, error));
        EXPECT_EQ(error,
                  std::string("option '--speed' needs a speed in rpm, a number from 0 to 1000000, not '") +
                      speed + "'");
    }
}

namespace {

// The reason parse_options gives for the winding file at path holding text.
std::string winding_file_error(const std::string& path, const std::string& text)
{
    {
        std::ofstream file(path, std::ios::binary);
        file << text;
    }
    tool_options o;
    std::string error;
    EXPECT_FALSE(parse_options({"--winding-file", path, "m.sph"}, o, error));
    std::remove(path.c_str());
    return error;
}

}  // namespace

// A winding file is checked as it is read, line by line: a line longer than a
// SPEC can be and a NUL byte end the run at their line, whatever follows.
TEST(Options, WindingFileLinesAreBoundedText)
{
    const std::string path = scratch_path("windings_bounds");
    const std::string long_line = path +
                                  ":2: the line is longer than 4096 characters; a SPEC is a name of at most "
                                  "511 characters and a few parts";
    // The longest line, with either line end, and one character more.
    const std::string longest = std::string(511, 'W') + ":tag=1" + std::string(4096 - 517, ' ');
    {
        std::ofstream file(path, std::ios::binary);
        file << "A\n# " << std::string(4094, '#') << "\r\n"
             << longest << "\r\n"
             << "B:" << std::string(4094, ' ');
    }
    tool_options o;
    std::string error;
    EXPECT_FALSE(parse_options({"--winding-file", path, "m.sph"}, o, error));
    // The 511 characters are a name; the blanks after the tag are no part.
    EXPECT_EQ(error, path + ":3: winding '" + std::string(511, 'W') +
                         "': tag needs a 32-bit integer, not '1" + std::string(4096 - 517, ' ') + "'");
    EXPECT_EQ(winding_file_error(path, "A\n" + std::string(4097, 'B') + "\n"), long_line);
    EXPECT_EQ(winding_file_error(path, "A\n" + std::string(4097, 'B') + "\r\n"), long_line);
    EXPECT_EQ(winding_file_error(path, "A\n#" + std::string(100000, ' ')), long_line);  // a comment too
    EXPECT_EQ(winding_file_error(path, "A\n" + std::string(200000, 'B')), long_line);   // across blocks
    EXPECT_EQ(winding_file_error(path, std::string("A\nPha\0seB\n", 11)),
              path + ":2: the line holds a NUL byte at column 4; a winding file is text");
    EXPECT_EQ(winding_file_error(path, std::string("A\n# \0\n", 6)),
              path + ":2: the line holds a NUL byte at column 3; a winding file is text");

    // A last line of 4096 characters without a line feed is a line.
    {
        std::ofstream file(path, std::ios::binary);
        file << std::string(4096, ' ');
    }
    ASSERT_TRUE(parse_options({"--winding-file", path, "m.sph"}, o, error)) << error;
    EXPECT_TRUE(o.windings.empty());
    EXPECT_EQ(o.winding_files, std::vector<std::string>{path});
    std::remove(path.c_str());
}

// What is no list of windings ends the run at once with its reason: a folder,
// a file larger than 64 MiB, a device that never ends, and more windings than
// a run declares.
TEST(Options, WindingFileThatIsNoListEndsTheRunAtOnce)
{
    tool_options o;
    std::string error;
    const std::string folder = scratch_path("windings_folder");
    std::filesystem::create_directories(folder);
    EXPECT_FALSE(parse_options({"--winding-file", folder, "m.sph"}, o, error));
    EXPECT_EQ(error, "cannot read the winding file '" + folder + "': it is a folder");
    std::filesystem::remove(folder);

    // Measured before it is read: a sparse file costs no disk.
    const std::string large = scratch_path("windings_large");
    std::ofstream(large, std::ios::binary) << "A\n";
    std::filesystem::resize_file(large, 64 * 1024 * 1024 + 1);
    EXPECT_FALSE(parse_options({"--winding-file", large, "m.sph"}, o, error));
    EXPECT_EQ(error, "cannot read the winding file '" + large +
                         "': it is larger than 64 MiB, the most a winding file may hold");
    std::filesystem::remove(large);

    // A million windings are taken, one more is refused at its line.
    const std::string many = scratch_path("windings_many");
    {
        std::ofstream file(many, std::ios::binary);
        for (int i = 0; i < 1000000; ++i)
            file << "W\n";
    }
    ASSERT_TRUE(parse_options({"--winding-file", many, "m.sph"}, o, error)) << error;
    EXPECT_EQ(o.windings.size(), 1000000u);
    EXPECT_FALSE(parse_options({"-w", "A", "--winding-file", many, "m.sph"}, o, error));
    EXPECT_EQ(error, many + ":1000000: more than 1000000 windings, the most a run declares");
    std::filesystem::remove(many);

#ifndef _WIN32
    EXPECT_FALSE(parse_options({"--winding-file", "/dev/zero", "m.sph"}, o, error));
    EXPECT_EQ(error, "/dev/zero:1: the line holds a NUL byte at column 1; a winding file is text");
    // Random bytes hold a NUL or an overlong line within the first lines.
    EXPECT_FALSE(parse_options({"--winding-file", "/dev/urandom", "m.sph"}, o, error));
    EXPECT_TRUE(error.starts_with("/dev/urandom:")) << error;
#endif
}

// main's arguments read in place as the same list of strings reads.
TEST(Options, ArgumentsOfMainReadAsTheList)
{
    const std::vector<std::string> list = {"-w", "A:tag=3", "--json", "--", "-m.sph"};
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

    EXPECT_FALSE(parse_options(1, argv.data(), from_argv, error));  // the program name alone
    EXPECT_EQ(error, "no circuit file given");
}

TEST(Options, UsageErrorsGiveOneLineReason)
{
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
        {"--speed=1e308", "a.sph"},
        {"--points=1", "a.sph"},
        {"--points", "2.5", "a.sph"},
        {"--plot=", "a.sph"},
        {"--waveforms=", "a.sph"},
        {"--winding-file=", "a.sph"},
        {"a.sph", "--winding-file"},
    };
    for (const auto& args : bad) {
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
        ASSERT_NE(row.handle, nullptr);
        EXPECT_TRUE(std::string(row.name).starts_with("--"));
        EXPECT_NE(help.find(row.name), std::string::npos);
        for (const option_row& other : option_table()) {
            if (&other == &row)
                continue;
            EXPECT_STRNE(other.name, row.name);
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
    ASSERT_TRUE(parse_options({"a.sph"}, o, error));
    EXPECT_EQ(o.colour, colour_mode::automatic);
    ASSERT_TRUE(parse_options({"--color=never", "a.sph"}, o, error));
    EXPECT_EQ(o.colour, colour_mode::never);
    ASSERT_TRUE(parse_options({"--color", "always", "a.sph"}, o, error));
    EXPECT_EQ(o.colour, colour_mode::always);
    EXPECT_FALSE(parse_options({"--color=yes", "a.sph"}, o, error));
    EXPECT_EQ(error, "option '--color' takes auto, always or never, not 'yes'");

    EXPECT_TRUE(colour_wanted(colour_mode::automatic, true, nullptr));
    EXPECT_TRUE(colour_wanted(colour_mode::automatic, true, ""));  // an empty NO_COLOR does not count
    EXPECT_FALSE(colour_wanted(colour_mode::automatic, true, "1"));
    EXPECT_FALSE(colour_wanted(colour_mode::automatic, false, nullptr));
    EXPECT_TRUE(colour_wanted(colour_mode::always, false, "1"));
    EXPECT_FALSE(colour_wanted(colour_mode::never, true, nullptr));
}
