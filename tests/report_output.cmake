# The tool's report on a standard output that cannot take it (a full device):
# exit status 2 and the reason on standard error, for every kind of report.
if(NOT CMAKE_CROSSCOMPILING AND EXISTS /dev/full)
  set(vrn_full_check [=[
out=$("$0" "$@" 2>&1 >/dev/full); status=$?
printf '%s\n' "$out"
[ "$status" = 2 ] && printf '%s\n' "$out" | grep -qx 'vrn-import: cannot write the report: No space left on device']=])
  foreach(form json text netlist help)
    set(args ${PROJECT_SOURCE_DIR}/examples/rectifier.spi)
    if(form STREQUAL "json")
      list(PREPEND args --json)
    elseif(form STREQUAL "netlist")
      list(PREPEND args --netlist)
    elseif(form STREQUAL "help")
      set(args --help)
    endif()
    add_test(NAME tool.full_output.${form}
      COMMAND sh -c "${vrn_full_check}" $<TARGET_FILE:vrn-import> ${args})
    set_tests_properties(tool.full_output.${form} PROPERTIES LABELS tools)
  endforeach()
  # A failed import reports to a full device the same way.
  add_test(NAME tool.full_output.failed_import
    COMMAND sh -c "${vrn_full_check}" $<TARGET_FILE:vrn-import> --json
      ${PROJECT_SOURCE_DIR}/tests/tools/data/dangling.sph)
  set_tests_properties(tool.full_output.failed_import PROPERTIES LABELS tools)
endif()
