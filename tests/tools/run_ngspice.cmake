# Exports a circuit with vrn-import --export-spice, simulates the deck with
# ngspice -b and checks that the run ends cleanly at the end of its window
# with status 0, or, with GIVES_UP, that ngspice gives up before it and says
# so with status 1. Invoked by CTest with cmake -P.
#
#   TOOL, EMULATOR, WORKDIR, ARGS   as for run_tool.cmake; ARGS names the circuit
#   DECK             the deck file to write
#   GIVES_UP         set when the circuit is one no simulator can follow to the
#                    end: the deck must say where the run stopped, print the
#                    rows it made, which end before the stop time, and end
#                    ngspice with status 1
#   NGSPICE_PROGRAM  ngspice; when it is missing the check is skipped (the test
#                    prints "ngspice check skipped", which CTest reports as a
#                    skip), or fails when CI is set in the environment
#
# A clean run prints the deck's title, then the table of printed vectors on the
# .TRAN step from 0 to the stop time, and ends with status 0. Any line of ngspice's output that speaks
# of an error, a warning, a step too small, an aborted or failed run, a
# singular matrix or an unknown name fails the test, and so does a table whose
# last row is not the stop time or another status.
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
  TIMEOUT 100)
file(READ ${DECK} deck)

set(complaints "")
foreach(stream ngspice_out ngspice_err)
  string(REPLACE "\r\n" "\n" text "${${stream}}")
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  foreach(line ${lines})
    string(TOLOWER "${line}" lower)
    if(lower MATCHES "error|warning|too small|abort|fail|singular|unknown|not found|cannot")
      string(APPEND complaints "  ${line}\n")
    endif()
  endforeach()
endforeach()

# The stop time of the deck's .tran line and the time of the table's last row.
string(REGEX MATCH "\n\\.tran [^ \n]+ ([^ \n]+)" tran "${deck}")
set(stop "${CMAKE_MATCH_1}")
string(REPLACE "\r\n" "\n" out "${ngspice_out}")
string(REGEX MATCHALL "\n[0-9]+\t[^\t\n]+" rows "${out}")
set(last_time "")
if(rows)
  list(GET rows -1 last_row)
  string(REGEX REPLACE "^\n[0-9]+\t" "" last_time "${last_row}")
endif()
# ngspice prints the time to seven digits, rounded: a stop time that
# rounds down there would read as not reached, which the bundled circuits'
# round stop times never do.
set(reached FALSE)
if(NOT stop STREQUAL "" AND NOT last_time STREQUAL "" AND last_time GREATER_EQUAL stop)
  set(reached TRUE)
endif()

if(GIVES_UP)
  string(REGEX MATCH "\nThe run stopped at t = [^ \n]+ s, before its stop time ${stop} s\.\n" said "${out}")
  if(ngspice_status EQUAL 1 AND NOT reached AND NOT last_time STREQUAL "" AND said)
    message("ngspice gave up ${DECK} at ${last_time} s, status 1")
    return()
  endif()
  message(FATAL_ERROR "ngspice -b ${DECK} was to give up before the stop time ${stop}, say so and end with "
    "status 1 (status ${ngspice_status}, last printed time '${last_time}'):\nthe deck:\n${deck}\n"
    "the end of the output:\n${ngspice_err}")
endif()
if(NOT complaints STREQUAL "" OR NOT reached OR NOT ngspice_status EQUAL 0)
  message(FATAL_ERROR "ngspice -b ${DECK} did not run cleanly to the stop time ${stop} "
    "(status ${ngspice_status}, last printed time '${last_time}'):\n${complaints}\nthe deck:\n${deck}\n"
    "the end of the output:\n${ngspice_err}")
endif()
message("ngspice ran ${DECK} to ${last_time} s, status 0")
