# The fuzz targets' own code in the replay test of tests/fuzz, which runs every
# stored input of fuzz/corpus and fuzz/regressions in every build, and the
# output checks with their own tests; the targets make the tool's outputs with
# the tool's code.
if(TARGET fuzz_tests)
  target_sources(fuzz_tests PRIVATE
    ${PROJECT_SOURCE_DIR}/fuzz/netlist_fuzz.cpp
    ${PROJECT_SOURCE_DIR}/fuzz/expression_fuzz.cpp
    ${PROJECT_SOURCE_DIR}/fuzz/schematic_fuzz.cpp
    ${PROJECT_SOURCE_DIR}/fuzz/fuzz_files.cpp
    ${PROJECT_SOURCE_DIR}/fuzz/tool_outputs.cpp
    ${PROJECT_SOURCE_DIR}/fuzz/output_checks.cpp)
  target_include_directories(fuzz_tests PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
  target_link_libraries(fuzz_tests PRIVATE vrn_tool_parts)
endif()
