# Exports a circuit with vrn-import --export-spice and checks that ngspice loads
# the deck without complaint. Invoked by CTest with cmake -P.
#
#   TOOL, EMULATOR, WORKDIR, ARGS   as for run_tool.cmake; ARGS names the circuit
#   DECK             the deck file to write
#   NGSPICE_PROGRAM  ngspice; when it is missing the check is skipped (the test
#                    prints "ngspice check skipped", which CTest reports as a
#                    skip), or fails when CI is set in the environment
#
# ngspice prints its complaints ("Error on line ...", "unknown parameter",
# "Warning : ...", "Simulation interrupted due to error!") on standard error or
# standard output and exits with 1 even for a clean deck that has nothing to
# print, so the check reads the output: any line that is not one of its notes
# or the circuit's title fails the test.
cmake_minimum_required(VERSION 3.20)

if(NOT NGSPICE_PROGRAM)
  if(DEFINED ENV{CI})
    message(FATAL_ERROR "ngspice is not installed; the SPICE deck check cannot run")
  endif()
  message("ngspice is not installed: ngspice check skipped")
  return()
endif()

string(REPLACE "|" ";" args "${ARGS}")
file(REMOVE ${DECK})
execute_process(
  COMMAND ${EMULATOR} ${TOOL} --export-spice ${DECK} ${args}
  WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE status
  OUTPUT_QUIET
  ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT EXISTS ${DECK})
  message(FATAL_ERROR "vrn-import --export-spice ${DECK} ${ARGS}: status ${status}\n${err}")
endif()

execute_process(
  COMMAND ${NGSPICE_PROGRAM} -b ${DECK}
  RESULT_VARIABLE ngspice_status
  OUTPUT_VARIABLE ngspice_out
  ERROR_VARIABLE ngspice_err
  TIMEOUT 60)
set(output "${ngspice_out}\n${ngspice_err}")
string(REPLACE "\r\n" "\n" output "${output}")
string(REPLACE ";" "," output "${output}")
string(REPLACE "\n" ";" lines "${output}")

file(STRINGS ${DECK} deck_lines LIMIT_COUNT 1)
list(GET deck_lines 0 title)
set(loaded FALSE)
set(complaints "")
foreach(line ${lines})
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  if(line STREQUAL "Circuit: ${title}")
    set(loaded TRUE)
  elseif(NOT line MATCHES "^Note: No \"\\.plot\", \"\\.print\", or \"\\.fourier\" lines, no simulations run$"
         AND NOT line MATCHES "^Note: No compatibility mode selected!$")
    string(APPEND complaints "  ${line}\n")
  endif()
endforeach()
if(NOT complaints STREQUAL "" OR NOT loaded)
  file(READ ${DECK} deck)
  message(FATAL_ERROR "ngspice -b ${DECK} did not load the deck cleanly (status ${ngspice_status}):\n"
    "${complaints}\nthe deck:\n${deck}")
endif()
