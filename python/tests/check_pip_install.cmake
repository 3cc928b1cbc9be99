# `pip install ./python` into a fresh folder, without network, then an import
# through the installed package that finds the library placed beside it
# (VRNCIRCUIT_LIBRARY unset). Invoked by CTest with cmake -P.
#
#   PYTHON      the Python interpreter
#   SOURCE_DIR  the source tree
#   LIBRARY     the shared library of this build
#   VERSION     the project version, which the package must carry
#   WORK        a scratch folder
cmake_minimum_required(VERSION 3.20)

include(${CMAKE_CURRENT_LIST_DIR}/../../tests/support/run_command.cmake)

file(REMOVE_RECURSE ${WORK})
set(target ${WORK}/site)
run(${PYTHON} -m pip install --no-index --no-deps --no-cache-dir --disable-pip-version-check
  --target ${target} ${SOURCE_DIR}/python)
if(NOT EXISTS ${target}/vrncircuit/__init__.py OR NOT IS_DIRECTORY ${target}/vrncircuit-${VERSION}.dist-info)
  message(FATAL_ERROR "pip did not install vrncircuit ${VERSION} into ${target}")
endif()

# The library beside the package, under the name the dynamic loader knows it by.
get_filename_component(library_name ${LIBRARY} NAME)
if(library_name MATCHES "^lib.*\\.so")
  set(library_name libvrncircuit.so.0)
endif()
file(COPY_FILE ${LIBRARY} ${target}/vrncircuit/${library_name})

unset(ENV{VRNCIRCUIT_LIBRARY})
unset(ENV{LD_LIBRARY_PATH})
set(ENV{PYTHONPATH} ${target})
run(${PYTHON} -c [[
import sys, vrncircuit
circuit = vrncircuit.import_circuit(sys.argv[1], ["PhaseA", "PhaseB", "PhaseC"])
assert vrncircuit.__file__.startswith(sys.argv[2]), vrncircuit.__file__
assert circuit.ok, circuit.error
assert all(w.found for w in circuit.windings), circuit.windings
print(vrncircuit.load_library()._name)
]] ${SOURCE_DIR}/examples/three_phase_motor.sph ${target})
string(STRIP "${run_output}" loaded)
if(NOT loaded STREQUAL "${target}/vrncircuit/${library_name}")
  message(FATAL_ERROR "the installed package loaded ${loaded}, not the library beside it")
endif()
message(STATUS "pip installed the package; it found the library beside it")
