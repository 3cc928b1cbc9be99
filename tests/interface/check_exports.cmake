# Lists the defined exports of a binary and compares them with what it may
# export: the shared library exactly the ten host functions under their plain
# names, a program (the tool) nothing at all.
# Run with -DBINARY=<file> -DTOOL=<nm or objdump> -DMODE=nm|objdump -DEXPECT=host|none.

if(EXPECT STREQUAL "none")
  set(expected)
else()
  set(expected
    CheckWinding ClearMemory ClearProbeMemory GetCurrentProbe GetInductorName
    GetSourceType GetVoltageProbe ImportCircuit InitializeCircuit InitializeWinding)
endif()

if(MODE STREQUAL "nm")
  execute_process(COMMAND ${TOOL} -D --defined-only ${BINARY}
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc)
else()
  execute_process(COMMAND ${TOOL} -p ${BINARY}
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc)
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed on ${BINARY} (${rc}): ${errors}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(found)
set(in_table FALSE)
foreach(line IN LISTS lines)
  if(MODE STREQUAL "nm")
    # "<address> <type> <name>". A name with "@VERSION" belongs to a library
    # the program links (a copy relocation such as stdout@GLIBC_2.2.5), not to
    # the binary itself; the host functions carry no version. Names starting
    # with "__" are the compiler's own (the sanitizer runtimes export some).
    if(line MATCHES "^[0-9a-fA-F]+ [A-Za-z] ([^ @]+)$")
      set(name "${CMAKE_MATCH_1}")
      if(NOT name MATCHES "^__")
        list(APPEND found "${name}")
      endif()
    endif()
  else()
    # The names of the export table follow "[Ordinal/Name Pointer] Table".
    if(line MATCHES "\\[Ordinal/Name Pointer\\] Table")
      set(in_table TRUE)
    elseif(in_table)
      if(line MATCHES "^[ \t]*\\[ *[0-9]+\\] (.+)$")
        string(STRIP "${CMAKE_MATCH_1}" name)
        list(APPEND found "${name}")
      elseif(NOT line MATCHES "^[ \t]*$")
        set(in_table FALSE)
      endif()
    elseif(line MATCHES "Export Address Table" AND EXPECT STREQUAL "none")
      # A program with an export table of unnamed entries still exports.
      list(APPEND found "(an export table)")
    endif()
  endif()
endforeach()

list(REMOVE_DUPLICATES found)
list(SORT found)
list(SORT expected)
if(NOT "${found}" STREQUAL "${expected}")
  string(REPLACE ";" " " found_text "${found}")
  string(REPLACE ";" " " expected_text "${expected}")
  if(NOT expected_text)
    set(expected_text "(nothing)")
  endif()
  message(FATAL_ERROR "Exports of ${BINARY}:\n  ${found_text}\nexpected exactly:\n  ${expected_text}")
endif()
if(EXPECT STREQUAL "none")
  message(STATUS "${BINARY} exports nothing.")
else()
  message(STATUS "The ten host functions, and nothing else, are exported by ${BINARY}.")
endif()
