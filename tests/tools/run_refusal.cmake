# Runs vrn-import with an output file that is one of its inputs or another
# output, in a folder of its own, and checks that the run is refused before
# anything is written. Invoked by CTest with cmake -P.
#
#   TOOL      the tool's executable
#   EMULATOR  what runs it in a cross build (wine), or empty
#   FOLDER    the folder to run in; made afresh
#   CIRCUIT   the circuit file copied into the folder under its own name; a
#             winding file windings.txt and, beside a .ckt, its source-type
#             file are put there too
#   LINK      optional: "symbolic|NAME|TARGET" or "hard|NAME|TARGET", a link
#             made in the folder before the run (TARGET need not exist for a
#             symbolic link)
#   ARGS      the tool's arguments, separated by "|"
#   MESSAGE   the start of the one line standard error must hold, after
#             "vrn-import: "
#   TAIL      how the line ends: "input" (the tool never writes over its
#             input), "script" (give the output another file) or "pair"
#             (give each output a file of its own)
#
# The run must end with status 2, print nothing on standard output, and leave
# every file of the folder as it was, byte for byte, with no file added.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
get_filename_component(circuit_name ${CIRCUIT} NAME)
file(COPY ${CIRCUIT} DESTINATION ${FOLDER})
file(WRITE ${FOLDER}/windings.txt "PhaseA\nPhaseB\n")
if(circuit_name MATCHES "\\.ckt$")
  get_filename_component(stem ${CIRCUIT} NAME_WE)
  file(WRITE ${FOLDER}/${stem}.src "VGATE 1\nE_SrcType\n")
endif()
if(DEFINED LINK)
  string(REPLACE "|" ";" link "${LINK}")
  list(GET link 0 kind)
  list(GET link 1 name)
  list(GET link 2 target)
  if(kind STREQUAL "symbolic")
    file(CREATE_LINK ${target} ${FOLDER}/${name} SYMBOLIC)
  else()
    file(CREATE_LINK ${FOLDER}/${target} ${FOLDER}/${name})
  endif()
endif()

# Every entry of the folder with the hash of its contents ("link" for a
# symbolic link that leads nowhere).
function(snapshot out)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${FOLDER} ${FOLDER}/*)
  list(SORT entries)
  set(result)
  foreach(entry ${entries})
    if(IS_DIRECTORY ${FOLDER}/${entry})
      list(APPEND result "${entry}=folder")
    elseif(EXISTS ${FOLDER}/${entry})
      file(SHA256 ${FOLDER}/${entry} hash)
      list(APPEND result "${entry}=${hash}")
    else()
      list(APPEND result "${entry}=link")
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

snapshot(before)
string(REPLACE "|" ";" args "${ARGS}")
execute_process(
  COMMAND ${EMULATOR} ${TOOL} ${args}
  WORKING_DIRECTORY ${FOLDER}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
string(REPLACE "\r\n" "\n" err "${err}")
snapshot(after)

if(TAIL STREQUAL "input")
  set(tail "; the tool never writes over its input")
elseif(TAIL STREQUAL "script")
  set(tail "; give the output another file")
else()
  set(tail "; give each output a file of its own")
endif()
set(expected "vrn-import: ${MESSAGE}${tail}\n")

if(NOT "${status}" STREQUAL "2")
  message(FATAL_ERROR "vrn-import ${ARGS}: exit status ${status}, expected 2\n"
    "standard output:\n${out}\nstandard error:\n${err}")
endif()
if(NOT err STREQUAL expected)
  message(FATAL_ERROR "standard error is\n${err}\nexpected\n${expected}")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "standard output is not empty:\n${out}")
endif()
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the folder changed:\nbefore: ${before}\nafter:  ${after}")
endif()
