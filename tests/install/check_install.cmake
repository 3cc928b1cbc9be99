# Installs the build tree into a fresh prefix, builds the consumer program
# against it twice (through the CMake package and through pkg-config, as the
# recipes of docs/embedding.md do) and runs each build on the three-phase
# motor example with no library path set by hand. Invoked by CTest with cmake -P.
#
#   BUILD_DIR, SOURCE_DIR, WORK  the build tree, the source tree, a scratch folder
#   LIBDIR                       the library folder below the prefix
#   GENERATOR, MAKE_PROGRAM      the generator of the build tree
#   C_COMPILER, C_FLAGS          the compiler and any flags it needs (sanitizers)
#   PKG_CONFIG                   pkg-config; when missing that half is skipped,
#                                or fails when CI is set in the environment
#   OBJDUMP                      objdump, to read the library names a program needs
#   VERSION                      the project version
cmake_minimum_required(VERSION 3.20)

include(${CMAKE_CURRENT_LIST_DIR}/../support/run_command.cmake)

# The consumer must find every winding and list the three phase inductors,
# and it must need the library by its SONAME.
function(check_consumer program)
  run(${OBJDUMP} -p ${program})
  if(NOT run_output MATCHES "NEEDED +libvrncircuit\\.so\\.0\n")
    message(FATAL_ERROR "${program} does not need libvrncircuit.so.0:\n${run_output}")
  endif()
  run(${program} ${SOURCE_DIR}/examples/three_phase_motor.sph)
  foreach(line "winding PhaseC: found" "inductor LPhaseA" "source VA type 2")
    string(FIND "${run_output}" "${line}\n" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${program} did not print '${line}':\n${run_output}")
    endif()
  endforeach()
endfunction()

# Nothing may lead a program to the library but what it was linked with.
unset(ENV{LD_LIBRARY_PATH})

set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(installed
    include/vrncircuit/vrncircuit.h
    ${LIBDIR}/libvrncircuit.so
    ${LIBDIR}/libvrncircuit.so.0
    ${LIBDIR}/libvrncircuit.so.${VERSION}
    ${LIBDIR}/cmake/vrncircuit/vrncircuitConfig.cmake
    ${LIBDIR}/pkgconfig/vrncircuit.pc
    share/vrncircuit/examples/three_phase_motor.sph)
  if(NOT EXISTS ${prefix}/${installed})
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()

# The chain of names: libvrncircuit.so -> .so.0 -> .so.VERSION.
foreach(link libvrncircuit.so libvrncircuit.so.0)
  if(NOT IS_SYMLINK ${prefix}/${LIBDIR}/${link})
    message(FATAL_ERROR "${LIBDIR}/${link} is not a symbolic link")
  endif()
endforeach()
file(READ_SYMLINK ${prefix}/${LIBDIR}/libvrncircuit.so.0 target)
if(NOT target STREQUAL "libvrncircuit.so.${VERSION}")
  message(FATAL_ERROR "libvrncircuit.so.0 points to ${target}")
endif()

# The installed tool runs from there.
run(${prefix}/bin/vrn-import --winding PhaseA ${prefix}/share/vrncircuit/examples/three_phase_motor.sph)

# Through the CMake package.
set(generator_args -G ${GENERATOR})
if(MAKE_PROGRAM)
  list(APPEND generator_args -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM})
endif()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/install -B ${WORK}/package ${generator_args}
  -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_C_COMPILER=${C_COMPILER} "-DCMAKE_C_FLAGS=${C_FLAGS}"
  "-DCMAKE_EXE_LINKER_FLAGS=${C_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK}/package)
check_consumer(${WORK}/package/consumer)

# Through pkg-config.
if(NOT PKG_CONFIG)
  if(DEFINED ENV{CI})
    message(FATAL_ERROR "pkg-config is not installed; the pkg-config build cannot be checked")
  endif()
  message("pkg-config is not installed: pkg-config build skipped")
  return()
endif()
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
run(${PKG_CONFIG} --cflags --libs vrncircuit)
string(STRIP "${run_output}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
separate_arguments(extra UNIX_COMMAND "${C_FLAGS}")
run(${C_COMPILER} ${extra} ${SOURCE_DIR}/tests/install/consumer.c ${flags} -o ${WORK}/consumer-pkg-config)
check_consumer(${WORK}/consumer-pkg-config)
