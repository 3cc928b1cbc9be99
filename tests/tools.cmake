# Tests of the vrn-import tool: the GoogleTest area "tools" gets the tool's own
# sources, and the built tool runs on the bundled examples, whose reports must
# equal the references in tests/tools/golden/, and on bad command lines.

if(TARGET tools_tests)
  target_compile_definitions(tools_tests PRIVATE VRN_PROJECT_VERSION="${PROJECT_VERSION}")
  target_link_libraries(tools_tests PRIVATE vrn_tool_parts)
endif()

find_program(VRN_DOT_PROGRAM dot)
find_program(VRN_NGSPICE_PROGRAM ngspice)
find_program(VRN_RSVG_PROGRAM rsvg-convert)
find_program(VRN_XMLLINT_PROGRAM xmllint)
# The known-answer tests run ngspice from the test program itself; a Windows
# build under wine has no ngspice to run and skips them.
if(TARGET tools_tests AND VRN_NGSPICE_PROGRAM AND NOT CMAKE_CROSSCOMPILING)
  target_compile_definitions(tools_tests PRIVATE VRN_NGSPICE_PROGRAM="${VRN_NGSPICE_PROGRAM}")
endif()
set(vrn_tool_golden ${CMAKE_CURRENT_SOURCE_DIR}/tools/golden)
set(vrn_tool_data ${CMAKE_CURRENT_SOURCE_DIR}/tools/data)
set(vrn_tool_out ${CMAKE_CURRENT_BINARY_DIR}/tools)
file(MAKE_DIRECTORY ${vrn_tool_out})

# vrn_tool_test(<name> DIR <dir> ARGS <args...> EXIT <status> [GOLDEN <file>]
#               [STDOUT_REGEX <re>] [STDERR_REGEX <re>] [STDERR_GOLDEN <file>]
#               [DOT_FILE <file>])
function(vrn_tool_test name)
  cmake_parse_arguments(PARSE_ARGV 1 t "" "DIR;EXIT;GOLDEN;STDOUT_REGEX;STDERR_REGEX;STDERR_GOLDEN;DOT_FILE" "ARGS")
  string(REPLACE ";" "|" joined "${t_ARGS}")
  set(defines
    -DTOOL=$<TARGET_FILE:vrn-import>
    "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
    -DWORKDIR=${t_DIR}
    "-DARGS=${joined}"
    -DEXIT=${t_EXIT})
  foreach(key GOLDEN STDOUT_REGEX STDERR_REGEX STDERR_GOLDEN DOT_FILE)
    if(DEFINED t_${key})
      list(APPEND defines "-D${key}=${t_${key}}")
    endif()
  endforeach()
  if(DEFINED t_DOT_FILE)
    list(APPEND defines "-DDOT_PROGRAM=${VRN_DOT_PROGRAM}")
  endif()
  add_test(NAME tool.${name}
    COMMAND ${CMAKE_COMMAND} ${defines} -P ${CMAKE_CURRENT_SOURCE_DIR}/tools/run_tool.cmake)
  set_tests_properties(tool.${name} PROPERTIES
    LABELS tools
    SKIP_REGULAR_EXPRESSION "graph check skipped")
  if(CMAKE_CROSSCOMPILING)
    # The Windows tool runs under wine, in the prefix the test run shares.
    set_tests_properties(tool.${name} PROPERTIES
      ENVIRONMENT "${vrn_wine_environment}" FIXTURES_REQUIRED wine)
  endif()
endfunction()

# vrn_spice_test(<name> DIR <dir> ARGS <args...> [GIVES_UP]): ngspice simulates
# the SPICE deck that --export-spice writes for the circuit in ARGS to the end
# of its window without an error and ends with status 0; with GIVES_UP it must
# give up before the end, say so and end with status 1.
function(vrn_spice_test name)
  cmake_parse_arguments(PARSE_ARGV 1 t "GIVES_UP" "DIR" "ARGS")
  string(REPLACE ";" "|" joined "${t_ARGS}")
  add_test(NAME tool.${name}
    COMMAND ${CMAKE_COMMAND}
      -DTOOL=$<TARGET_FILE:vrn-import>
      "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
      -DWORKDIR=${t_DIR}
      "-DARGS=${joined}"
      -DDECK=${vrn_tool_out}/${name}.cir
      -DGIVES_UP=${t_GIVES_UP}
      "-DNGSPICE_PROGRAM=${VRN_NGSPICE_PROGRAM}"
      -P ${CMAKE_CURRENT_SOURCE_DIR}/tools/run_ngspice.cmake)
  set_tests_properties(tool.${name} PROPERTIES
    LABELS tools
    SKIP_REGULAR_EXPRESSION "ngspice check skipped"
    TIMEOUT 120)
  if(CMAKE_CROSSCOMPILING)
    set_tests_properties(tool.${name} PROPERTIES
      ENVIRONMENT "${vrn_wine_environment}" FIXTURES_REQUIRED wine)
  endif()
endfunction()

# Each example with the windings its comments name; the JSON report must
# equal its reference, Graphviz must accept its graph and ngspice its deck.
set(vrn_examples
  "three_phase_motor.sph|-w|PhaseA|-w|PhaseB|-w|PhaseC"
  "dc_machine.spi|-w|Coil1|-w|Coil2|-w|Coil3|-w|Coil4"
  "rectifier.spi"
  "coupled_inductors.spi")
foreach(entry ${vrn_examples})
  string(REPLACE "|" ";" entry_args "${entry}")
  list(POP_FRONT entry_args file)
  get_filename_component(stem ${file} NAME_WE)
  vrn_tool_test(example.${stem}.json DIR ${PROJECT_SOURCE_DIR}/examples
    ARGS --json ${entry_args} ${file} EXIT 0 GOLDEN ${vrn_tool_golden}/${stem}.json)
  vrn_tool_test(example.${stem}.dot DIR ${PROJECT_SOURCE_DIR}/examples
    ARGS --dot ${vrn_tool_out}/${stem}.dot ${entry_args} ${file} EXIT 0
    DOT_FILE ${vrn_tool_out}/${stem}.dot)
  vrn_spice_test(example.${stem}.spice DIR ${PROJECT_SOURCE_DIR}/examples ARGS ${entry_args} ${file})
  vrn_spice_test(example.${stem}.spice_at_speed DIR ${PROJECT_SOURCE_DIR}/examples
    ARGS --speed 1500 ${entry_args} ${file})
endforeach()
# The waveforms of the motor and the commutator as a table and a picture that
# parses as XML and renders.
function(vrn_plot_test name)
  cmake_parse_arguments(PARSE_ARGV 1 t "" "DIR;POINTS;HEADER_REGEX" "ARGS")
  string(REPLACE ";" "|" joined "${t_ARGS}")
  add_test(NAME tool.${name}
    COMMAND ${CMAKE_COMMAND}
      -DTOOL=$<TARGET_FILE:vrn-import>
      "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
      -DWORKDIR=${t_DIR}
      "-DARGS=${joined}"
      -DOUT=${vrn_tool_out} -DNAME=${name} -DPOINTS=${t_POINTS}
      "-DHEADER_REGEX=${t_HEADER_REGEX}"
      "-DXMLLINT_PROGRAM=${VRN_XMLLINT_PROGRAM}" "-DRSVG_PROGRAM=${VRN_RSVG_PROGRAM}"
      -P ${CMAKE_CURRENT_SOURCE_DIR}/tools/run_plot.cmake)
  set_tests_properties(tool.${name} PROPERTIES LABELS tools SKIP_REGULAR_EXPRESSION "plot check skipped")
  if(CMAKE_CROSSCOMPILING)
    set_tests_properties(tool.${name} PROPERTIES
      ENVIRONMENT "${vrn_wine_environment}" FIXTURES_REQUIRED wine)
  endif()
endfunction()
vrn_plot_test(plot.three_phase_motor DIR ${PROJECT_SOURCE_DIR}/examples POINTS 400
  ARGS --speed 1500 three_phase_motor.sph HEADER_REGEX "^position \\[deg\\],VA \\[V\\],VB \\[V\\],VC \\[V\\]$")
vrn_plot_test(plot.dc_machine DIR ${PROJECT_SOURCE_DIR}/examples POINTS 90
  ARGS dc_machine.spi HEADER_REGEX "^position \\[deg\\],BP1 \\[ohm\\],")
# The largest picture --points allows: its million-point curves still parse.
vrn_plot_test(plot.largest DIR ${PROJECT_SOURCE_DIR}/examples POINTS 1000000
  ARGS three_phase_motor.sph HEADER_REGEX "^position \\[deg\\],VA \\[V\\],VB \\[V\\],VC \\[V\\]$")
set_tests_properties(tool.plot.largest PROPERTIES TIMEOUT 300)
# A waveform too fast to draw whole: a warning with its code, which --strict
# counts.
vrn_tool_test(plot.sample_limit DIR ${vrn_tool_data}
  ARGS --plot ${vrn_tool_out}/fast_sine.svg fast_sine.sph EXIT 0
  STDERR_REGEX "^fast_sine.sph: warning: the voltage source VGHZ repeats every 1e-09 s: drawing it from 0 to 0.01 s takes more than the 1000000 samples a waveform may have, so the waveform table and picture show it from 0 to 4.16666e-05 s only \\[sample-limit\\]\n$")
vrn_tool_test(plot.sample_limit_strict DIR ${vrn_tool_data}
  ARGS --strict --waveforms ${vrn_tool_out}/fast_sine.csv fast_sine.sph EXIT 1 STDERR_REGEX "\\[sample-limit\\]\n$")

# Bars and position sources without --speed: the deck stands still and says
# so, which --strict counts as a warning; with a speed nothing is said.
vrn_tool_test(spice.standstill DIR ${PROJECT_SOURCE_DIR}/examples
  ARGS --export-spice ${vrn_tool_out}/standstill.cir dc_machine.spi EXIT 0
  STDERR_REGEX "^dc_machine.spi: warning: no --speed given: the SPICE deck holds the rotor at a standstill \\(position 0, speed 0\\) for 8 commutator bars \\[standstill\\]\n$")
vrn_tool_test(spice.standstill_strict DIR ${PROJECT_SOURCE_DIR}/examples
  ARGS --strict --export-spice ${vrn_tool_out}/standstill_strict.cir three_phase_motor.sph EXIT 1
  STDERR_REGEX "for 3 sources that follow the rotor \\[standstill\\]\n$")
vrn_tool_test(spice.turning DIR ${PROJECT_SOURCE_DIR}/examples
  ARGS --speed 1500 --export-spice ${vrn_tool_out}/turning.cir dc_machine.spi EXIT 0 STDERR_REGEX "^$")

# Every mapping the deck makes for elements a simulator has no equal for.
vrn_spice_test(spice_mapping.spice DIR ${vrn_tool_data} ARGS spice_mapping.sph)
# A voltage that grows without bound: ngspice gives up part way, and the
# deck's status says so. Names beginning with "#" run as they are named.
vrn_spice_test(runaway.spice DIR ${vrn_tool_data} ARGS runaway.sph GIVES_UP)
vrn_spice_test(hash_names.spice DIR ${vrn_tool_data} ARGS hash_names.spi)
# A bar whose contact resistance is beyond the limit: the limit throughout.
vrn_spice_test(bar_huge_contact.spice DIR ${vrn_tool_data} ARGS --speed 1500 bar_huge_contact.spi)

# The readable report and the netlist listing, each checked once.
vrn_tool_test(example.three_phase_motor.text DIR ${PROJECT_SOURCE_DIR}/examples
  ARGS -w PhaseA -w PhaseB -w PhaseC three_phase_motor.sph EXIT 0
  GOLDEN ${vrn_tool_golden}/three_phase_motor.txt)
vrn_tool_test(example.rectifier.netlist DIR ${PROJECT_SOURCE_DIR}/examples
  ARGS --netlist rectifier.spi EXIT 0 GOLDEN ${vrn_tool_golden}/rectifier.net)

# A failed import: status 1, the message on standard error, and a JSON report
# of the record as far as it was filled (empty element slots left out).
vrn_tool_test(failed_import.json DIR ${vrn_tool_data}
  ARGS --json -w Main dangling.sph EXIT 1 GOLDEN ${vrn_tool_golden}/dangling.json
  STDERR_REGEX "^dangling.sph: error: The element 'RLEAD' is improperly\nconnected to the circuit.\n$")
vrn_tool_test(failed_import.dot DIR ${vrn_tool_data}
  ARGS --dot ${vrn_tool_out}/dangling.dot dangling.sph EXIT 1 DOT_FILE ${vrn_tool_out}/dangling.dot)
# The text report points at the line and names the elements of the failure;
# a failed import writes no SPICE deck.
vrn_tool_test(failed_import.text DIR ${vrn_tool_data}
  ARGS same_node.sph EXIT 1
  STDOUT_REGEX "\nmessage:  same_node.sph:5: Error in netlist file.\n          Invalid data format in line: \n          R2 2 2 10\nreason:   both nodes are '2' [^\n]*\nfile:     same_node.sph\nwindings:")
vrn_tool_test(failed_import.source_loop.text DIR ${vrn_tool_data}
  ARGS -w Main source_loop.sph EXIT 1 GOLDEN ${vrn_tool_golden}/source_loop.txt)
vrn_tool_test(failed_import.culprits DIR ${vrn_tool_data}
  ARGS --export-spice ${vrn_tool_out}/no_deck.cir dangling.sph EXIT 1
  STDOUT_REGEX "\nculprits: RLEAD\n"
  STDERR_REGEX "^dangling.sph: error: The element 'RLEAD' is improperly\nconnected to the circuit.\nvrn-import: no SPICE deck written, the import failed\n$")
vrn_tool_test(failed_import.waveforms DIR ${vrn_tool_data}
  ARGS --waveforms ${vrn_tool_out}/no_table.csv --plot ${vrn_tool_out}/no_picture.svg dangling.sph EXIT 1
  STDERR_REGEX "\nvrn-import: no waveform table written, the import failed\nvrn-import: no waveform picture written, the import failed\n$")
vrn_tool_test(failed_import.reader DIR ${vrn_tool_data}
  ARGS --json same_node.sph EXIT 1
  STDOUT_REGEX "\"ok\": false,\n  \"error\": \"Error in netlist file.\\\\nInvalid data format in line: \\\\nR2 2 2 10\","
  STDERR_REGEX "^same_node.sph:5:4: error: Error in netlist file.\nInvalid data format in line: \nR2 2 2 10\nsame_node.sph:5:4: note: both nodes are '2' [^\n]*\n$")
vrn_tool_test(failed_import.extension DIR ${vrn_tool_data}
  ARGS divider.SPI EXIT 1 STDOUT_REGEX "result:   FAILED"
  STDERR_REGEX "^divider.SPI: error: The extension type is not supported.\n$")
vrn_tool_test(failed_import.unreadable DIR ${vrn_tool_data}
  ARGS --netlist no_such_file.sph EXIT 1 STDOUT_REGEX "^$"
  STDERR_REGEX "^no_such_file.sph: error: Project may be corrupt. Unable to\nopen netlist file\n'no_such_file.sph'.\nvrn-import: cannot open the circuit file 'no_such_file.sph': [^\n]+\n$")
# A file of a kind the library does not read is never opened: only the
# library's message, even when no such file exists.
vrn_tool_test(failed_import.wrong_kind DIR ${vrn_tool_data}
  ARGS no_such_file.txt EXIT 1 STDOUT_REGEX "^result:   FAILED\nmessage:  The extension type is not supported.\nfile:     no_such_file.txt\n"
  STDERR_REGEX "^no_such_file.txt: error: The extension type is not supported.\n$")

# --strict: a warning fails the run, the report is printed all the same; a
# clean file passes.
vrn_tool_test(strict.warning DIR ${vrn_tool_data}
  ARGS --strict warn_unknown_option.sph EXIT 1 STDOUT_REGEX "^result:   imported\n.*\nwarnings:\n  warn_unknown_option.sph:4:10: unknown-option: ")
vrn_tool_test(strict.clean DIR ${PROJECT_SOURCE_DIR}/examples
  ARGS --strict -w PhaseA -w PhaseB -w PhaseC three_phase_motor.sph EXIT 0)
vrn_tool_test(strict.off DIR ${vrn_tool_data}
  ARGS warn_unknown_option.sph EXIT 0)

# Standard error as compilers write it, byte for byte: a failed import's error
# with its note, the warnings of an import, and both in colour.
vrn_tool_test(stderr.error DIR ${vrn_tool_data}
  ARGS reason_ground.sph EXIT 1 STDERR_GOLDEN ${vrn_tool_golden}/reason_ground.stderr)
vrn_tool_test(stderr.warnings DIR ${vrn_tool_data}
  ARGS -w Main -w Spare -w LCoil1 --json warn_windings.sph EXIT 0 STDERR_GOLDEN ${vrn_tool_golden}/warn_windings.stderr)
vrn_tool_test(stderr.colour DIR ${vrn_tool_data}
  ARGS --color=always --strict reason_model_type.sph EXIT 1 STDERR_GOLDEN ${vrn_tool_golden}/reason_model_type.stderr)

# Names with quotes, backslashes and bytes that are not UTF-8: the JSON stays
# valid UTF-8 and Graphviz reads the graph.
vrn_tool_test(odd_names.json DIR ${vrn_tool_data}
  ARGS --json odd_names.sph EXIT 0 GOLDEN ${vrn_tool_golden}/odd_names.json)
vrn_tool_test(odd_names.dot DIR ${vrn_tool_data}
  ARGS --dot ${vrn_tool_out}/odd_names.dot odd_names.sph EXIT 0 DOT_FILE ${vrn_tool_out}/odd_names.dot)

# Usage errors: one line on standard error and status 2, before any import.
set(vrn_usage_cases
  "unknown_option|--jsno|unknown option '--jsno'"
  "missing_value|rectifier.spi|--dot|option '--dot' needs a value"
  "bad_winding|-w|PhaseA:ic=two|rectifier.spi|ic needs a number of amperes, not 'two'"
  "two_forms|--json|--netlist|rectifier.spi|--json and --netlist exclude each other"
  "no_file|--json|no circuit file given"
  "two_files|rectifier.spi|dc_machine.spi|only one circuit file"
  "graph_unwritable|--dot|${vrn_tool_out}/no/such/dir/x.dot|rectifier.spi|cannot write the graph file"
  "deck_missing|rectifier.spi|--export-spice|option '--export-spice' needs a value"
  "deck_unwritable|--export-spice|${vrn_tool_out}/no/such/dir/x.cir|rectifier.spi|cannot write the SPICE deck"
  "table_unwritable|--waveforms|${vrn_tool_out}/no/such/dir/x.csv|rectifier.spi|cannot write the waveform table"
  "picture_unwritable|--plot|${vrn_tool_out}/no/such/dir/x.svg|rectifier.spi|cannot write the waveform picture"
  "bad_speed|--speed|fast|rectifier.spi|option '--speed' needs a speed in rpm, a number from 0 to 1000000, not 'fast'"
  "negative_speed|--speed=-5|rectifier.spi|option '--speed' needs a speed in rpm"
  "huge_speed|--speed|1e308|--export-spice|${vrn_tool_out}/huge_speed.cir|rectifier.spi|option '--speed' needs a speed in rpm, a number from 0 to 1000000, not '1e308'"
  "winding_folder|--winding-file|${vrn_tool_data}|rectifier.spi|cannot read the winding file '${vrn_tool_data}': it is a folder"
  "few_points|--points|1|rectifier.spi|option '--points' needs a whole number from 2 to 1000000, not '1'")
foreach(entry ${vrn_usage_cases})
  string(REPLACE "|" ";" entry_args "${entry}")
  list(POP_FRONT entry_args case)
  list(POP_BACK entry_args reason)
  vrn_tool_test(usage.${case} DIR ${PROJECT_SOURCE_DIR}/examples ARGS ${entry_args} EXIT 2
    STDOUT_REGEX "^$" STDERR_REGEX "^vrn-import: [^\n]*${reason}[^\n]*\n$")
endforeach()
# An output file that is an input of the run or another output is refused
# before anything is opened: status 2, one line, every file as it was.
# vrn_refusal_test(<name> CIRCUIT <file> [LINK <kind|name|target>]
#                  ARGS <args...> MESSAGE <text> TAIL input|script|pair)
function(vrn_refusal_test name)
  cmake_parse_arguments(PARSE_ARGV 1 t "" "CIRCUIT;LINK;MESSAGE;TAIL" "ARGS")
  string(REPLACE ";" "|" joined "${t_ARGS}")
  set(defines
    -DTOOL=$<TARGET_FILE:vrn-import>
    "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
    -DFOLDER=${vrn_tool_out}/refuse/${name}
    -DCIRCUIT=${t_CIRCUIT}
    "-DARGS=${joined}"
    "-DMESSAGE=${t_MESSAGE}"
    -DTAIL=${t_TAIL})
  if(DEFINED t_LINK)
    list(APPEND defines "-DLINK=${t_LINK}")
  endif()
  add_test(NAME tool.refuse.${name}
    COMMAND ${CMAKE_COMMAND} ${defines} -P ${CMAKE_CURRENT_SOURCE_DIR}/tools/run_refusal.cmake)
  set_tests_properties(tool.refuse.${name} PROPERTIES LABELS tools)
  if(CMAKE_CROSSCOMPILING)
    set_tests_properties(tool.refuse.${name} PROPERTIES
      ENVIRONMENT "${vrn_wine_environment}" FIXTURES_REQUIRED wine)
  endif()
endfunction()
# Each output naming the circuit file as given, under another spelling,
# through a symbolic link and through a hard link, for a netlist and a
# schematic.
foreach(circuit ${PROJECT_SOURCE_DIR}/examples/rectifier.spi ${PROJECT_SOURCE_DIR}/tests/script/data/rectifier.ckt)
  get_filename_component(c ${circuit} NAME)
  get_filename_component(ext ${circuit} EXT)
  string(SUBSTRING ${ext} 1 -1 ext)
  foreach(option --dot --export-spice --waveforms --plot)
    string(SUBSTRING ${option} 2 -1 o)
    vrn_refusal_test(${ext}.${o}.as_given CIRCUIT ${circuit} ARGS ${option} ${c} ${c}
      MESSAGE "${option} '${c}' is the circuit file" TAIL input)
    vrn_refusal_test(${ext}.${o}.spelled_otherwise CIRCUIT ${circuit} ARGS ${option} ./${c} ${c}
      MESSAGE "${option} './${c}' is the circuit file '${c}'" TAIL input)
    vrn_refusal_test(${ext}.${o}.symbolic_link CIRCUIT ${circuit} LINK "symbolic|link.${ext}|${c}"
      ARGS ${option} link.${ext} ${c} MESSAGE "${option} 'link.${ext}' is the circuit file '${c}'" TAIL input)
    vrn_refusal_test(${ext}.${o}.hard_link CIRCUIT ${circuit} LINK "hard|copy.${ext}|${c}"
      ARGS ${option} copy.${ext} ${c} MESSAGE "${option} 'copy.${ext}' is the circuit file '${c}'" TAIL input)
    # A winding file is an input as well.
    vrn_refusal_test(${ext}.${o}.winding_file CIRCUIT ${circuit}
      ARGS --winding-file windings.txt ${option} windings.txt ${c}
      MESSAGE "${option} 'windings.txt' is the winding file" TAIL input)
  endforeach()
endforeach()
set(vrn_spi ${PROJECT_SOURCE_DIR}/examples/rectifier.spi)
set(vrn_ckt ${PROJECT_SOURCE_DIR}/tests/script/data/rectifier.ckt)
# The circuit named through the link, the output by the file's own name.
vrn_refusal_test(spi.circuit_through_link CIRCUIT ${vrn_spi} LINK "symbolic|link.spi|rectifier.spi"
  ARGS --dot rectifier.spi link.spi MESSAGE "--dot 'rectifier.spi' is the circuit file 'link.spi'" TAIL input)
vrn_refusal_test(spi.winding_file_hard_link CIRCUIT ${vrn_spi} LINK "hard|phases.txt|windings.txt"
  ARGS --winding-file windings.txt --plot phases.txt rectifier.spi
  MESSAGE "--plot 'phases.txt' is the winding file 'windings.txt'" TAIL input)
# Beside a schematic the import reads its source-type file and writes its
# editor script, first under a name of its own.
vrn_refusal_test(ckt.source_types CIRCUIT ${vrn_ckt} ARGS --export-spice rectifier.src rectifier.ckt
  MESSAGE "--export-spice 'rectifier.src' is the source-type file the import of 'rectifier.ckt' reads" TAIL input)
vrn_refusal_test(ckt.source_types_link CIRCUIT ${vrn_ckt} LINK "symbolic|types.txt|rectifier.src"
  ARGS --waveforms types.txt rectifier.ckt
  MESSAGE "--waveforms 'types.txt' is the source-type file the import of 'rectifier.ckt' reads" TAIL input)
vrn_refusal_test(ckt.script CIRCUIT ${vrn_ckt} ARGS --dot VeltrCkt.vbs rectifier.ckt
  MESSAGE "--dot 'VeltrCkt.vbs' is where the import of 'rectifier.ckt' writes its editor script" TAIL script)
vrn_refusal_test(ckt.partial_script CIRCUIT ${vrn_ckt} ARGS --plot ./VeltrCkt.vbs.4242-1.part rectifier.ckt
  MESSAGE "--plot './VeltrCkt.vbs.4242-1.part' is where the import of 'rectifier.ckt' writes its editor script" TAIL script)
# Two outputs naming one file that does not exist yet: by another spelling,
# and through a symbolic link to it. The Windows build's file system library
# follows no link to a missing file (it sees no links at all: a link to an
# existing file is that file to it, as the tests above show).
vrn_refusal_test(pair.spelled_otherwise CIRCUIT ${vrn_spi} ARGS --dot out.dot --plot ./out.dot rectifier.spi
  MESSAGE "--dot 'out.dot' and --plot './out.dot' name the same file" TAIL pair)
# Windows tells no case apart in file names.
if(WIN32)
  vrn_refusal_test(pair.case_apart CIRCUIT ${vrn_spi} ARGS --dot OUT.dot --plot out.dot rectifier.spi
    MESSAGE "--dot 'OUT.dot' and --plot 'out.dot' name the same file" TAIL pair)
else()
  vrn_refusal_test(pair.link_to_new_file CIRCUIT ${vrn_spi} LINK "symbolic|deck.cir|table.csv"
    ARGS --export-spice deck.cir --waveforms table.csv rectifier.spi
    MESSAGE "--export-spice 'deck.cir' and --waveforms 'table.csv' name the same file" TAIL pair)
endif()

# The commands of the README's and docs/' console blocks, run as a user types
# them: docs/outputs.md in a copy of the examples, the other pages from a copy
# of the repository's examples and test circuits, as from its root. What they
# print, their status, and every copied file unchanged (run_console.sh).
find_program(VRN_SH_PROGRAM sh)
set(vrn_repository_copies "${PROJECT_SOURCE_DIR}/examples=examples|${vrn_tool_data}=tests/tools/data")
set(vrn_console_pages
  "outputs|${PROJECT_SOURCE_DIR}/docs/outputs.md|${PROJECT_SOURCE_DIR}/examples=."
  "readme|${PROJECT_SOURCE_DIR}/README.md|${vrn_repository_copies}"
  "checker|${PROJECT_SOURCE_DIR}/docs/checker.md|${vrn_repository_copies}"
  "spice-export|${PROJECT_SOURCE_DIR}/docs/spice-export.md|${vrn_repository_copies}")
if(VRN_SH_PROGRAM)
  foreach(entry ${vrn_console_pages})
    string(REPLACE "|" ";" entry "${entry}")
    list(POP_FRONT entry page_name page)
    add_test(NAME tool.docs.${page_name}
      COMMAND ${VRN_SH_PROGRAM} ${CMAKE_CURRENT_SOURCE_DIR}/tools/run_console.sh
        ${page} ${vrn_tool_out}/docs_${page_name} $<TARGET_FILE:vrn-import>
        "${CMAKE_CROSSCOMPILING_EMULATOR}" ${entry})
    set_tests_properties(tool.docs.${page_name} PROPERTIES
      LABELS tools SKIP_REGULAR_EXPRESSION "console check skipped" TIMEOUT 120)
    if(CMAKE_CROSSCOMPILING)
      set_tests_properties(tool.docs.${page_name} PROPERTIES
        ENVIRONMENT "${vrn_wine_environment}" FIXTURES_REQUIRED wine)
    endif()
  endforeach()
endif()

vrn_tool_test(usage.help DIR ${PROJECT_SOURCE_DIR}/examples ARGS --help EXIT 0
  STDOUT_REGEX "^Usage: vrn-import \\[OPTIONS\\] CIRCUIT_FILE\n")
vrn_tool_test(usage.version DIR ${PROJECT_SOURCE_DIR}/examples ARGS --version EXIT 0
  STDOUT_REGEX "^vrn-import ${PROJECT_VERSION}\n$")

# Every example's report and the reports of failing and warned fixtures follow
# docs/report.schema.json (python3-jsonschema; without it the check is
# skipped, unless CI is set).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND AND NOT CMAKE_CROSSCOMPILING)
  set(vrn_schema_cases)
  foreach(entry ${vrn_examples})
    list(APPEND vrn_schema_cases "${PROJECT_SOURCE_DIR}/examples|${entry}")
  endforeach()
  foreach(entry
      "dangling.sph" "-w|Main|same_node.sph" "-w|Main|source_loop.sph" "odd_names.sph" "named_nodes.sph"
      "reason_ground.sph" "reason_model_type.sph" "reason_model_missing.sph" "reason_undefined.sph"
      "reason_source.sph" "warn_unknown_suffix.sph" "warn_missing_inductor.sph" "warn_unknown_option.sph"
      "-w|Main|-w|MAIN|-w|Spare|-w|LCoil1|warn_windings.sph" "warn_long_line.sph" "no_such_file.sph"
      "divider.SPI")
    list(APPEND vrn_schema_cases "${vrn_tool_data}|${entry}")
  endforeach()
  # A schematic file, whose import writes its editor script beside a copy.
  list(APPEND vrn_schema_cases "copy:${PROJECT_SOURCE_DIR}/tests/script/data/rectifier.ckt|@")
  add_test(NAME tool.report_schema
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tools/check_schema.py
      ${PROJECT_SOURCE_DIR}/docs/report.schema.json $<TARGET_FILE:vrn-import> ${vrn_schema_cases})
  set_tests_properties(tool.report_schema PROPERTIES
    LABELS tools
    SKIP_REGULAR_EXPRESSION "schema check skipped")
endif()

# The bash completion offers the options, an option's words and circuit files.
find_program(VRN_BASH_PROGRAM bash)
if(VRN_BASH_PROGRAM AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME tool.bash_completion
    COMMAND ${VRN_BASH_PROGRAM} ${CMAKE_CURRENT_SOURCE_DIR}/tools/check_completion.sh
      ${PROJECT_SOURCE_DIR}/tools/vrn-import/cli/vrn-import.bash ${vrn_tool_data})
  set_tests_properties(tool.bash_completion PROPERTIES LABELS tools)
endif()
