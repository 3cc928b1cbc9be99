# Release packages made by cpack from the install rules:
#   Windows  vrncircuit-VERSION-win32.zip or vrncircuit-VERSION-win64.zip
#   Linux    vrncircuit-VERSION-linux-ARCH.tar.gz and the Debian package
#            vrncircuit_VERSION_ARCH.deb (installed below /usr)
# `cpack --preset release` makes the Linux ones from the Release build of the
# preset `release`; `cpack --preset windows` (or windows64) the zips from the
# Release builds of the Windows presets. In any other build folder
# `cpack --config CPackConfig.cmake` makes that build's packages (the test
# package.contents does so in every unsanitised build).
include(GNUInstallDirs)

# What a user reads first, and what allows shipping the library inside a host.
if(WIN32)
  set(vrn_doc_dir .)
  # The module-definition file lets other toolchains make their own import
  # library for the DLL.
  install(FILES ${PROJECT_SOURCE_DIR}/src/interface/vrncircuit.def DESTINATION ${CMAKE_INSTALL_LIBDIR})
else()
  set(vrn_doc_dir ${CMAKE_INSTALL_DOCDIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${vrn_doc_dir})
# The pages of docs/ beside the README, which links them.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${vrn_doc_dir}/docs)

set(CPACK_PACKAGE_NAME vrncircuit)
set(CPACK_PACKAGE_VENDOR vrncircuit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Circuit import for coupled field-circuit simulation")
set(CPACK_PACKAGE_CONTACT "vrncircuit maintainers")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build/;/\\\\.git")

if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(vrn_package_platform win64)
  else()
    set(vrn_package_platform win32)
  endif()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME vrncircuit-${PROJECT_VERSION}-${vrn_package_platform})
else()
  string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" vrn_package_platform)
  set(CPACK_GENERATOR TGZ)
  set(CPACK_PACKAGE_FILE_NAME vrncircuit-${PROJECT_VERSION}-${vrn_package_platform})
  find_program(VRN_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND VRN_DPKG_SHLIBDEPS)
    list(APPEND CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION science)
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "The vrncircuit library reads netlists and schematic circuit files for a\nfield solver coupled to an external circuit; the vrn-import tool reports\nwhat it found.")
    # The run-time dependencies as dpkg-shlibdeps reads them from the binaries.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
endif()

include(CPack)
