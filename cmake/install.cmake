# Installation: the public header, the shared library the host loads, the
# vrn-import tool, the bundled examples, a CMake package (vrncircuit::vrncircuit)
# and a pkg-config file (vrncircuit.pc).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The tool reports the project version.
target_compile_definitions(vrn-import PRIVATE VRN_VERSION="${PROJECT_VERSION}")

set(vrn_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/vrncircuit)

if(NOT WIN32)
  # libvrncircuit.so -> libvrncircuit.so.0 (the SONAME hosts record) ->
  # libvrncircuit.so.0.1.0, from the project version.
  set_target_properties(vrncircuit PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR})
  # The installed tool finds the library folder beside its own, wherever the
  # tree is installed or unpacked; a statically linked tool needs no path.
  if(NOT vrn_tool_static)
    file(RELATIVE_PATH vrn_bin_to_lib "/root/${CMAKE_INSTALL_BINDIR}" "/root/${CMAKE_INSTALL_LIBDIR}")
    set_target_properties(vrn-import PROPERTIES INSTALL_RPATH "$ORIGIN/${vrn_bin_to_lib}")
  endif()
endif()

install(TARGETS vrncircuit EXPORT vrncircuitTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/vrncircuit/vrncircuit.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vrncircuit)
install(TARGETS vrn-import RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(NOT WIN32)
  # The tool's manual page and bash completion, made from its option table
  # (tests/tools/cli/manual_test.cpp keeps the files equal to what it makes).
  install(FILES ${PROJECT_SOURCE_DIR}/tools/vrn-import/cli/vrn-import.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/tools/vrn-import/cli/vrn-import.bash
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vrn-import)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/vrncircuit/examples
  FILES_MATCHING PATTERN "*.spi" PATTERN "*.sph" PATTERN "*.ckt")

# CMake package: find_package(vrncircuit) gives the imported target
# vrncircuit::vrncircuit with the include directory attached.
install(EXPORT vrncircuitTargets
  NAMESPACE vrncircuit::
  FILE vrncircuitTargets.cmake
  DESTINATION ${vrn_cmake_dir})
file(WRITE ${PROJECT_BINARY_DIR}/vrncircuitConfig.cmake.in [[
@PACKAGE_INIT@
include("${CMAKE_CURRENT_LIST_DIR}/vrncircuitTargets.cmake")
check_required_components(vrncircuit)
]])
configure_package_config_file(
  ${PROJECT_BINARY_DIR}/vrncircuitConfig.cmake.in
  ${PROJECT_BINARY_DIR}/vrncircuitConfig.cmake
  INSTALL_DESTINATION ${vrn_cmake_dir})
# Before 1.0 a minor release may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/vrncircuitConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMinorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/vrncircuitConfig.cmake
  ${PROJECT_BINARY_DIR}/vrncircuitConfigVersion.cmake
  DESTINATION ${vrn_cmake_dir})

# pkg-config file. Its prefix is found from the file's own place, so the
# installed tree may be moved or installed with `cmake --install --prefix`.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(vrn_pc_prefix "${CMAKE_INSTALL_PREFIX}")
  set(vrn_pc_libdir "${CMAKE_INSTALL_LIBDIR}")
else()
  file(RELATIVE_PATH vrn_pc_up "/root/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/root")
  string(REGEX REPLACE "/$" "" vrn_pc_up "${vrn_pc_up}")
  set(vrn_pc_prefix "\${pcfiledir}/${vrn_pc_up}")
  set(vrn_pc_libdir "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(vrn_pc_includedir "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(vrn_pc_includedir "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
# A program linked with these flags finds the library where it was installed,
# without LD_LIBRARY_PATH.
set(vrn_pc_rpath "")
if(NOT WIN32 AND NOT APPLE)
  set(vrn_pc_rpath "-Wl,-rpath,\${libdir} ")
endif()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/vrncircuit.pc CONTENT [[
prefix=@vrn_pc_prefix@
libdir=@vrn_pc_libdir@
includedir=@vrn_pc_includedir@

Name: vrncircuit
Description: Circuit import for coupled field-circuit simulation
Version: @PROJECT_VERSION@
Libs: -L${libdir} @vrn_pc_rpath@-lvrncircuit
Cflags: -I${includedir}
]] @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vrncircuit.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
