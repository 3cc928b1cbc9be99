# Lists the defined exports of the shared library and compares them with the
# ten host functions. Run with -DLIBRARY=<file> -DTOOL=<nm or objdump> -DMODE=nm|objdump.

set(expected
  CheckWinding ClearMemory ClearProbeMemory GetCurrentProbe GetInductorName
  GetSourceType GetVoltageProbe ImportCircuit InitializeCircuit InitializeWinding)

if(MODE STREQUAL "nm")
  execute_process(COMMAND ${TOOL} -D --defined-only ${LIBRARY}
    OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
else()
  execute_process(COMMAND ${TOOL} -p ${LIBRARY}
    OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed on ${LIBRARY} (${rc})")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(found)
set(in_table FALSE)
foreach(line IN LISTS lines)
  if(MODE STREQUAL "nm")
    # "<address> <type> <name>", possibly "<name>@<version>".
    if(line MATCHES "^[0-9a-fA-F]+ [A-Za-z] ([^ ]+)$")
      list(APPEND found "${CMAKE_MATCH_1}")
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
    endif()
  endif()
endforeach()

list(SORT found)
list(SORT expected)
if(NOT found STREQUAL expected)
  string(REPLACE ";" " " found_text "${found}")
  string(REPLACE ";" " " expected_text "${expected}")
  message(FATAL_ERROR "Exports of ${LIBRARY}:\n  ${found_text}\nexpected exactly:\n  ${expected_text}")
endif()
message(STATUS "The ten host functions, and nothing else, are exported by ${LIBRARY}.")
