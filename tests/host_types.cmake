# The header's function-pointer types seen from C: c_function_types.c assigns
# each function to its type, compiled as C99 with every warning an error so
# that a mismatch fails the build; function_types_test.cpp calls through them.
if(TARGET interface_tests)
  target_sources(interface_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/interface/c_function_types.c)
  set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/interface/c_function_types.c PROPERTIES
    COMPILE_OPTIONS "-std=c99;-pedantic-errors;-Wall;-Wextra;-Werror")
endif()
