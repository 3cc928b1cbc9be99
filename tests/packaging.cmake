# The release packages: cpack makes them from this build, and a test unpacks
# each and runs the tool it carries on an example (the Windows tool under
# wine, the Debian package's from a scratch root). Sanitised builds make no
# packages.
if(NOT VRN_SANITIZE)
  find_program(VRN_DPKG_DEB dpkg-deb)
  add_test(NAME package.contents
    COMMAND ${CMAKE_COMMAND}
      -DBUILD_DIR=${PROJECT_BINARY_DIR}
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/package-check
      -DVERSION=${PROJECT_VERSION}
      -DWINDOWS=${WIN32}
      -DSIZEOF_POINTER=${CMAKE_SIZEOF_VOID_P}
      "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
      -DDPKG_DEB=${VRN_DPKG_DEB}
      -DCPACK=${CMAKE_CPACK_COMMAND}
      -P ${CMAKE_CURRENT_SOURCE_DIR}/packaging/check_packages.cmake)
  set_tests_properties(package.contents PROPERTIES
    LABELS packaging TIMEOUT 300 SKIP_REGULAR_EXPRESSION "deb check skipped")
  if(CMAKE_CROSSCOMPILING)
    set_tests_properties(package.contents PROPERTIES
      ENVIRONMENT "${vrn_wine_environment}" FIXTURES_REQUIRED wine)
  endif()
endif()
# The build commands the README and docs/building.md show, run in a fresh copy
# of the sources: the README's first command and the release packages made
# from a Release build. Native, unsanitised builds only: they build natively.
if(NOT VRN_SANITIZE AND NOT CMAKE_CROSSCOMPILING AND NOT WIN32)
  add_test(NAME package.documented_builds
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/packaging/run_documented_builds.sh
      ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/documented-builds)
  set_tests_properties(package.documented_builds PROPERTIES LABELS packaging TIMEOUT 900)
endif()
