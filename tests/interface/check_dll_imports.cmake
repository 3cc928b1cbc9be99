cmake_minimum_required(VERSION 3.20)

# A Windows binary must start on a bare Windows: every DLL it imports is one
# the system provides, none of the MinGW runtime DLLs (libstdc++, libgcc,
# winpthread) that would have to ship beside it.
# Run with -DBINARY=<file> -DTOOL=<objdump>.

set(system_dlls kernel32.dll msvcrt.dll user32.dll advapi32.dll ntdll.dll ucrtbase.dll)

execute_process(COMMAND ${TOOL} -p ${BINARY}
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed on ${BINARY} (${rc}): ${errors}")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" entries "${listing}")
if(NOT entries)
  message(FATAL_ERROR "${TOOL} listed no imported DLL for ${BINARY}")
endif()
set(foreign)
set(dlls)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^DLL Name: " "" dll "${entry}")
  string(STRIP "${dll}" dll)
  list(APPEND dlls "${dll}")
  string(TOLOWER "${dll}" lower)
  if(NOT lower IN_LIST system_dlls AND NOT lower MATCHES "^api-ms-win-")
    list(APPEND foreign "${dll}")
  endif()
endforeach()
if(foreign)
  string(REPLACE ";" " " foreign_text "${foreign}")
  message(FATAL_ERROR "${BINARY} needs DLLs that Windows does not provide: ${foreign_text}")
endif()
string(REPLACE ";" ", " dlls_text "${dlls}")
message(STATUS "${BINARY} imports system DLLs only (${dlls_text}).")
