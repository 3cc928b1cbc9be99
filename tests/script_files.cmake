# The editor script's files beyond one process's view.

if(TARGET script_tests)
  # Two processes importing two drawings of one folder at the same time, a few
  # hundred rounds: each script is reported written, and the folder keeps
  # exactly one complete script and no partial file (script/script_race.cpp).
  add_executable(script_race ${CMAKE_CURRENT_SOURCE_DIR}/script/script_race.cpp)
  target_link_libraries(script_race PRIVATE vrn_core)
  if(CMAKE_CROSSCOMPILING)
    target_link_options(script_race PRIVATE -static)
  endif()
  add_test(NAME script_race
    COMMAND script_race ${CMAKE_CURRENT_BINARY_DIR}/script_race_folder
      ${CMAKE_CURRENT_SOURCE_DIR}/script/data/rectifier.ckt
      ${CMAKE_CURRENT_SOURCE_DIR}/schematic/data/drive.ckt
      300)
  set_tests_properties(script_race PROPERTIES LABELS script TIMEOUT 120)
  if(CMAKE_CROSSCOMPILING)
    set_tests_properties(script_race PROPERTIES
      ENVIRONMENT "${vrn_wine_environment}" FIXTURES_REQUIRED wine)
  endif()

  # A folder made read-only for real binds no one running as root: there the
  # test runs as the user nobody through setpriv. It is skipped where that is
  # not possible (no setpriv, or a build folder nobody may read).
  find_program(VRN_SETPRIV_PROGRAM setpriv)
  if(NOT CMAKE_CROSSCOMPILING AND VRN_SETPRIV_PROGRAM)
    add_test(NAME script_read_only_folder
      COMMAND sh -c "if [ \"$(id -u)\" = 0 ]; then exec \"$1\" --reuid=65534 --regid=65534 --clear-groups \"$0\" \"$2\"; else exec \"$0\" \"$2\"; fi"
        $<TARGET_FILE:script_tests> ${VRN_SETPRIV_PROGRAM}
        --gtest_filter=ScriptDriverTest.ScriptOfAReadOnlyFolderIsEmptied)
    set_tests_properties(script_read_only_folder PROPERTIES
      LABELS script
      SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]|setpriv: ")
  endif()
endif()
