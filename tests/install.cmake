# The installed package works for a consumer: tests/install/check_install.cmake
# installs this build into a scratch prefix and builds a small C program
# against it through find_package and through pkg-config. A cross build has no
# native consumer to build, so the check runs in native builds only.
if(NOT CMAKE_CROSSCOMPILING)
  include(GNUInstallDirs)
  find_program(VRN_PKG_CONFIG NAMES pkg-config pkgconf)
  set(vrn_consumer_flags "")
  if(VRN_SANITIZE)
    set(vrn_consumer_flags "-fsanitize=address,undefined -fno-sanitize-recover=all")
  endif()
  add_test(NAME install.consumer
    COMMAND ${CMAKE_COMMAND}
      -DBUILD_DIR=${PROJECT_BINARY_DIR}
      -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/install-check
      -DLIBDIR=${CMAKE_INSTALL_LIBDIR}
      "-DGENERATOR=${CMAKE_GENERATOR}"
      -DMAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}
      -DC_COMPILER=${CMAKE_C_COMPILER}
      "-DC_FLAGS=${vrn_consumer_flags}"
      -DPKG_CONFIG=${VRN_PKG_CONFIG}
      -DOBJDUMP=${CMAKE_OBJDUMP}
      -DVERSION=${PROJECT_VERSION}
      -P ${CMAKE_CURRENT_SOURCE_DIR}/install/check_install.cmake)
  set_tests_properties(install.consumer PROPERTIES
    LABELS install
    SKIP_REGULAR_EXPRESSION "pkg-config build skipped")
endif()
