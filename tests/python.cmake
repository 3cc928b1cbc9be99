# The Python binding (python/): its unittest suite loads the shared library of
# this build and compares its answers with the tool's JSON report, and
# `pip install` of the package works offline. Native, unsanitised builds only:
# Python cannot load a sanitised or a cross-built library.
if(NOT CMAKE_CROSSCOMPILING AND NOT VRN_SANITIZE)
  find_program(VRN_PYTHON NAMES python3 python)
  if(VRN_PYTHON)
    add_test(NAME python.module
      COMMAND ${VRN_PYTHON} -m unittest discover -s ${PROJECT_SOURCE_DIR}/python/tests -v)
    set_tests_properties(python.module PROPERTIES
      LABELS python
      ENVIRONMENT "VRNCIRCUIT_LIBRARY=$<TARGET_FILE:vrncircuit>;VRN_IMPORT=$<TARGET_FILE:vrn-import>;VRN_EXAMPLES=${PROJECT_SOURCE_DIR}/examples;VRN_VERSION=${PROJECT_VERSION}")
    add_test(NAME python.pip_install
      COMMAND ${CMAKE_COMMAND}
        -DPYTHON=${VRN_PYTHON}
        -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
        -DLIBRARY=$<TARGET_FILE:vrncircuit>
        -DVERSION=${PROJECT_VERSION}
        -DWORK=${CMAKE_CURRENT_BINARY_DIR}/pip-install
        -P ${PROJECT_SOURCE_DIR}/python/tests/check_pip_install.cmake)
    set_tests_properties(python.pip_install PROPERTIES LABELS python)
  elseif(DEFINED ENV{CI})
    message(FATAL_ERROR "python3 is not installed; the Python binding cannot be tested")
  else()
    message(STATUS "python3 not found: the Python binding's tests are left out")
  endif()
endif()
