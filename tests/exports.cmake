# The shared library exports exactly the ten host functions, under their plain
# names, the tool exports nothing, and the public header is valid C.

if(WIN32)
  if(CMAKE_OBJDUMP)
    set(vrn_symbol_tool ${CMAKE_OBJDUMP})
  else()
    find_program(vrn_symbol_tool NAMES i686-w64-mingw32-objdump objdump REQUIRED)
  endif()
  set(vrn_symbol_mode objdump)
else()
  if(CMAKE_NM)
    set(vrn_symbol_tool ${CMAKE_NM})
  else()
    find_program(vrn_symbol_tool NAMES nm REQUIRED)
  endif()
  set(vrn_symbol_mode nm)
endif()

add_test(NAME export_list
  COMMAND ${CMAKE_COMMAND}
    -DBINARY=$<TARGET_FILE:vrncircuit>
    -DTOOL=${vrn_symbol_tool}
    -DMODE=${vrn_symbol_mode}
    -DEXPECT=host
    -P ${CMAKE_CURRENT_SOURCE_DIR}/interface/check_exports.cmake)
# The tool links the library's objects statically and must not pass them on.
add_test(NAME export_list.tool
  COMMAND ${CMAKE_COMMAND}
    -DBINARY=$<TARGET_FILE:vrn-import>
    -DTOOL=${vrn_symbol_tool}
    -DMODE=${vrn_symbol_mode}
    -DEXPECT=none
    -P ${CMAKE_CURRENT_SOURCE_DIR}/interface/check_exports.cmake)
set_tests_properties(export_list export_list.tool PROPERTIES LABELS interface)

# The DLL and the tool start on a bare Windows: they import system DLLs only.
if(WIN32)
  foreach(target vrncircuit vrn-import)
    add_test(NAME dll_imports.${target}
      COMMAND ${CMAKE_COMMAND}
        -DBINARY=$<TARGET_FILE:${target}>
        -DTOOL=${vrn_symbol_tool}
        -P ${CMAKE_CURRENT_SOURCE_DIR}/interface/check_dll_imports.cmake)
    set_tests_properties(dll_imports.${target} PROPERTIES LABELS interface)
  endforeach()
endif()

# A C translation unit that includes the public header and calls the library
# the way a C host does; the interface tests call into it.
if(TARGET interface_tests)
  target_sources(interface_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/interface/c_host.c)
  set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/interface/c_host.c PROPERTIES
    COMPILE_OPTIONS "-std=c11;-pedantic-errors")
endif()
