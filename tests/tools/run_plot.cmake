# Samples a circuit's waveforms with vrn-import --waveforms and --plot, then
# checks that the picture is well-formed XML to xmllint's default limits (no
# --huge: a long curve is split into bounded paths) and renders to PNG
# (rsvg-convert), and that the table has its header and a row per sample.
# Invoked by CTest with cmake -P.
#
#   TOOL, EMULATOR, WORKDIR, ARGS   as for run_tool.cmake; ARGS names the circuit
#   OUT              the folder for the CSV, SVG and PNG files
#   NAME             their base name
#   POINTS           the samples per waveform asked for (--points)
#   HEADER_REGEX     what the CSV header must match
#   XMLLINT_PROGRAM, RSVG_PROGRAM
#                    the checkers; when one is missing the test prints "plot
#                    check skipped" (a skip), or fails when CI is set
cmake_minimum_required(VERSION 3.20)

string(REPLACE "|" ";" args "${ARGS}")
set(csv ${OUT}/${NAME}.csv)
set(svg ${OUT}/${NAME}.svg)
set(png ${OUT}/${NAME}.png)
file(REMOVE ${csv} ${svg} ${png})
execute_process(
  COMMAND ${EMULATOR} ${TOOL} --waveforms ${csv} --plot ${svg} --points ${POINTS} ${args}
  WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE status
  OUTPUT_QUIET
  ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT EXISTS ${csv} OR NOT EXISTS ${svg})
  message(FATAL_ERROR "vrn-import --waveforms ${csv} --plot ${svg} ${ARGS}: status ${status}\n${err}")
endif()

# At least one row per sample asked for: the corners and periods of the
# waveforms add more.
file(STRINGS ${csv} rows)
list(LENGTH rows row_count)
list(GET rows 0 header)
math(EXPR expected_rows "${POINTS} + 1")
if(row_count LESS expected_rows OR NOT header MATCHES "${HEADER_REGEX}")
  message(FATAL_ERROR "${csv}: ${row_count} lines, header '${header}'")
endif()

if(NOT XMLLINT_PROGRAM OR NOT RSVG_PROGRAM)
  if(DEFINED ENV{CI})
    message(FATAL_ERROR "xmllint or rsvg-convert is not installed; the picture cannot be checked")
  endif()
  message("xmllint or rsvg-convert is not installed: plot check skipped")
  return()
endif()
execute_process(COMMAND ${XMLLINT_PROGRAM} --noout ${svg} RESULT_VARIABLE xml_status ERROR_VARIABLE xml_err)
if(NOT xml_status EQUAL 0)
  message(FATAL_ERROR "${svg} is not well-formed XML:\n${xml_err}")
endif()
execute_process(COMMAND ${RSVG_PROGRAM} -o ${png} ${svg} RESULT_VARIABLE png_status ERROR_VARIABLE png_err)
file(SIZE ${png} png_size)
if(NOT png_status EQUAL 0 OR png_size LESS 1000)
  message(FATAL_ERROR "rsvg-convert did not render ${svg} (status ${png_status}):\n${png_err}")
endif()
