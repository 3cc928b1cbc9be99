# The fuzz targets' own code in the replay test of tests/fuzz, which runs every
# stored input of fuzz/corpus and fuzz/regressions in every build.
if(TARGET fuzz_tests)
  target_sources(fuzz_tests PRIVATE
    ${PROJECT_SOURCE_DIR}/fuzz/netlist_fuzz.cpp
    ${PROJECT_SOURCE_DIR}/fuzz/expression_fuzz.cpp
    ${PROJECT_SOURCE_DIR}/fuzz/schematic_fuzz.cpp
    ${PROJECT_SOURCE_DIR}/fuzz/fuzz_files.cpp)
  target_include_directories(fuzz_tests PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
endif()
