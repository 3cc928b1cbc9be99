# docs/embedding.md as an integrator uses it: tests/embedding/run_page.sh
# writes its files and runs its commands. Natively it installs a copy of the
# source tree and builds the page's hosts against the installation (a build of
# its own, so the sanitizer build leaves it to the native one); in the Windows
# builds it compiles the page's loading program with the cross compiler and
# runs it under wine against the DLL just built.
find_program(VRN_SH_PROGRAM sh)
if(NOT VRN_SH_PROGRAM)
  return()
endif()
if(CMAKE_OBJDUMP)
  set(vrn_page_objdump ${CMAKE_OBJDUMP})
else()
  find_program(vrn_page_objdump NAMES objdump REQUIRED)
endif()
set(vrn_page ${PROJECT_SOURCE_DIR}/docs/embedding.md)
set(vrn_page_runner ${CMAKE_CURRENT_SOURCE_DIR}/embedding/run_page.sh)
set(vrn_page_work ${CMAKE_CURRENT_BINARY_DIR}/embedding)

if(CMAKE_CROSSCOMPILING AND WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(vrn_page_config windows64)
  else()
    set(vrn_page_config windows)
  endif()
  add_test(NAME embedding.load_by_name
    COMMAND ${VRN_SH_PROGRAM} ${vrn_page_runner} ${vrn_page} ${vrn_page_config}
      ${vrn_page_work}/${vrn_page_config} ${PROJECT_SOURCE_DIR} ${vrn_page_objdump}
      bin/load_by_name.exe $<TARGET_FILE:vrncircuit>)
  set_tests_properties(embedding.load_by_name PROPERTIES
    LABELS embedding ENVIRONMENT "${vrn_wine_environment}" FIXTURES_REQUIRED wine TIMEOUT 300)
elseif(NOT CMAKE_CROSSCOMPILING AND NOT VRN_SANITIZE)
  add_test(NAME embedding.page
    COMMAND ${VRN_SH_PROGRAM} ${vrn_page_runner} ${vrn_page} native
      ${vrn_page_work}/native ${PROJECT_SOURCE_DIR} ${vrn_page_objdump} load_by_name)
  set_tests_properties(embedding.page PROPERTIES LABELS embedding TIMEOUT 900)
endif()
