# The shape of the code itself: no function of src/ or tools/ runs past 80
# lines (scripts/function_lengths.sh, which needs universal-ctags).
find_program(VRN_CTAGS_PROGRAM ctags)
find_program(VRN_BASH_FOR_SHAPE bash)
if(VRN_CTAGS_PROGRAM AND VRN_BASH_FOR_SHAPE AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME code.function_lengths
    COMMAND ${VRN_BASH_FOR_SHAPE} ${PROJECT_SOURCE_DIR}/scripts/function_lengths.sh 80
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(code.function_lengths PROPERTIES LABELS code)
endif()
