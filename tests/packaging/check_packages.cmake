# Makes the release packages of a build with cpack, checks what each holds and
# runs the tool from each on an example. Invoked by CTest with cmake -P.
#
#   BUILD_DIR, WORK   the build folder (with its CPackConfig.cmake), a scratch folder
#   VERSION           the project version
#   WINDOWS           true for a Windows build; SIZEOF_POINTER tells 32 from 64 bits
#   EMULATOR          how to run a Windows program here (wine)
#   DPKG_DEB          dpkg-deb, to unpack the Debian package
#   CPACK             cpack
cmake_minimum_required(VERSION 3.20)

include(${CMAKE_CURRENT_LIST_DIR}/../support/run_command.cmake)

# Every file of `files` must be below `root`.
function(expect_files root)
  foreach(file ${ARGN})
    if(NOT EXISTS ${root}/${file} AND NOT IS_SYMLINK ${root}/${file})
      message(FATAL_ERROR "the package lacks ${file} (looked in ${root})")
    endif()
  endforeach()
endfunction()

# The tool at `tool`, run from `folder` on the motor example below it, must
# import it and find the three windings.
function(expect_tool_runs folder tool example)
  execute_process(
    COMMAND ${EMULATOR} ${tool} --json --winding PhaseA --winding PhaseB --winding PhaseC ${example}
    WORKING_DIRECTORY ${folder}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT out MATCHES "\"ok\": *true")
    message(FATAL_ERROR "${tool} on ${example} (status ${status}):\n${out}\n${err}")
  endif()
  string(REGEX MATCHALL "\"found\": *true" found "${out}")
  list(LENGTH found found_count)
  if(NOT found_count EQUAL 3)
    message(FATAL_ERROR "${tool} did not find the three windings:\n${out}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
run(${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK}/out)

set(examples
  share/vrncircuit/examples/three_phase_motor.sph share/vrncircuit/examples/dc_machine.spi
  share/vrncircuit/examples/rectifier.spi share/vrncircuit/examples/coupled_inductors.spi)

if(WINDOWS)
  if(SIZEOF_POINTER EQUAL 8)
    set(name vrncircuit-${VERSION}-win64)
  else()
    set(name vrncircuit-${VERSION}-win32)
  endif()
  if(NOT EXISTS ${WORK}/out/${name}.zip)
    message(FATAL_ERROR "cpack made no ${name}.zip")
  endif()
  file(ARCHIVE_EXTRACT INPUT ${WORK}/out/${name}.zip DESTINATION ${WORK}/unpacked)
  set(root ${WORK}/unpacked/${name})
  expect_files(${root}
    bin/vrncircuit.dll bin/vrn-import.exe lib/vrncircuit.dll.a lib/vrncircuit.def
    include/vrncircuit/vrncircuit.h README.md LICENSE docs/checker.md ${examples})
  # Only what the archive holds: the tool runs from its own folder.
  expect_tool_runs(${root}/bin vrn-import.exe ../share/vrncircuit/examples/three_phase_motor.sph)
  message(STATUS "${name}.zip holds the DLL, its import library and .def, the header, the tool, the examples, README, docs and LICENSE; its tool runs")
  return()
endif()

# The Linux archive.
# vrncircuit-VERSION-SYSTEM-PROCESSOR.tar.gz, for instance -linux-x86_64.
file(GLOB archives ${WORK}/out/vrncircuit-${VERSION}-*.tar.gz)
if(NOT archives)
  message(FATAL_ERROR "cpack made no vrncircuit-${VERSION}-*.tar.gz")
endif()
get_filename_component(name ${archives} NAME)
string(REGEX REPLACE "\\.tar\\.gz$" "" name "${name}")
file(ARCHIVE_EXTRACT INPUT ${WORK}/out/${name}.tar.gz DESTINATION ${WORK}/unpacked)
set(linux_files
  bin/vrn-import include/vrncircuit/vrncircuit.h
  lib/libvrncircuit.so lib/libvrncircuit.so.0 lib/libvrncircuit.so.${VERSION}
  lib/pkgconfig/vrncircuit.pc lib/cmake/vrncircuit/vrncircuitConfig.cmake
  share/doc/vrncircuit/README.md share/doc/vrncircuit/LICENSE share/doc/vrncircuit/docs/checker.md
  ${examples})
expect_files(${WORK}/unpacked/${name} ${linux_files})
expect_tool_runs(${WORK}/unpacked/${name} bin/vrn-import share/vrncircuit/examples/three_phase_motor.sph)

# The Debian package, unpacked into a scratch root.
file(GLOB debs ${WORK}/out/vrncircuit_${VERSION}_*.deb)
if(NOT debs)
  if(DEFINED ENV{CI})
    message(FATAL_ERROR "cpack made no Debian package (is dpkg-dev installed?)")
  endif()
  message(STATUS "${name}.tar.gz checked; no Debian package made here (dpkg-shlibdeps missing): deb check skipped")
  return()
endif()
if(NOT DPKG_DEB)
  message(FATAL_ERROR "dpkg-deb is needed to unpack ${debs}")
endif()
run(${DPKG_DEB} --field ${debs} Package Version Depends)
if(NOT run_output MATCHES "Package: vrncircuit\nVersion: ${VERSION}\nDepends: [^\n]*libc6")
  message(FATAL_ERROR "unexpected control fields of ${debs}:\n${run_output}")
endif()
run(${DPKG_DEB} -x ${debs} ${WORK}/root)
list(TRANSFORM linux_files PREPEND usr/)
expect_files(${WORK}/root ${linux_files})
expect_tool_runs(${WORK}/root usr/bin/vrn-import usr/share/vrncircuit/examples/three_phase_motor.sph)
message(STATUS "${name}.tar.gz and the Debian package hold the library, the header, the tool, the examples and the documents; the tool runs from each")
