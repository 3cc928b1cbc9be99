# Runs vrn-import once and checks what it did. Invoked by CTest with cmake -P.
#
#   TOOL          the tool's executable
#   EMULATOR      what runs it in a cross build (wine), or empty
#   WORKDIR       the directory it runs in
#   ARGS          its arguments, separated by "|"
#   EXIT          the exit status it must return
#   GOLDEN        optional: a file its standard output must equal (line ends
#                 are compared as line feeds); VRN_UPDATE_GOLDEN=1 in the
#                 environment rewrites the file instead
#   STDOUT_REGEX  optional: a pattern its standard output must match
#   STDERR_REGEX  optional: a pattern its standard error must match
#   STDERR_GOLDEN optional: a file its standard error must equal byte for byte
#                 (line ends compared as line feeds); VRN_UPDATE_GOLDEN=1
#                 rewrites it
#   DOT_FILE      optional: a graph file it writes, which DOT_PROGRAM must
#                 render as SVG without complaint
#   DOT_PROGRAM   Graphviz dot; when it is missing the graph check is skipped
#                 (the test prints "graph check skipped", which CTest reports
#                 as a skip), or fails when CI is set in the environment
cmake_minimum_required(VERSION 3.20)

string(REPLACE "|" ";" args "${ARGS}")
execute_process(
  COMMAND ${EMULATOR} ${TOOL} ${args}
  WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
string(REPLACE "\r\n" "\n" out "${out}")
string(REPLACE "\r\n" "\n" err "${err}")

if(NOT "${status}" STREQUAL "${EXIT}")
  message(FATAL_ERROR "vrn-import ${ARGS}: exit status ${status}, expected ${EXIT}\n"
    "standard output:\n${out}\nstandard error:\n${err}")
endif()

if(DEFINED STDOUT_REGEX AND NOT out MATCHES "${STDOUT_REGEX}")
  message(FATAL_ERROR "standard output does not match '${STDOUT_REGEX}':\n${out}")
endif()
if(DEFINED STDERR_REGEX AND NOT err MATCHES "${STDERR_REGEX}")
  message(FATAL_ERROR "standard error does not match '${STDERR_REGEX}':\n${err}")
endif()

# Compares text, the tool's stream named what, with the reference file golden,
# or rewrites the reference when VRN_UPDATE_GOLDEN=1.
function(compare_with_golden text golden what)
  if("$ENV{VRN_UPDATE_GOLDEN}" STREQUAL "1")
    file(WRITE ${golden} "${text}")
    message(STATUS "rewrote ${golden}")
    return()
  endif()
  file(READ ${golden} expected)
  string(REPLACE "\r\n" "\n" expected "${expected}")
  if(NOT text STREQUAL expected)
    get_filename_component(name ${golden} NAME)
    set(actual ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual)
    file(WRITE ${actual} "${text}")
    message(FATAL_ERROR "${what} differs from ${golden}\n"
      "see: diff -u ${golden} ${actual}\n"
      "(VRN_UPDATE_GOLDEN=1 ctest -R <test> rewrites the reference after a deliberate change)")
  endif()
endfunction()

if(DEFINED GOLDEN)
  compare_with_golden("${out}" ${GOLDEN} "standard output")
endif()
if(DEFINED STDERR_GOLDEN)
  compare_with_golden("${err}" ${STDERR_GOLDEN} "standard error")
endif()

if(DEFINED DOT_FILE)
  if(NOT DOT_PROGRAM)
    if(DEFINED ENV{CI})
      message(FATAL_ERROR "Graphviz dot is not installed; the graph check cannot run")
    endif()
    message("Graphviz dot is not installed: graph check skipped")
    return()
  endif()
  execute_process(
    COMMAND ${DOT_PROGRAM} -Tsvg ${DOT_FILE}
    RESULT_VARIABLE dot_status
    OUTPUT_VARIABLE svg
    ERROR_VARIABLE dot_err)
  if(NOT dot_status EQUAL 0 OR NOT dot_err STREQUAL "" OR NOT svg MATCHES "<svg")
    message(FATAL_ERROR "dot -Tsvg ${DOT_FILE} refused the graph (status ${dot_status}):\n${dot_err}")
  endif()
endif()
