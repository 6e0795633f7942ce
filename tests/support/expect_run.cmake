# expect(RC PATTERN COMMAND...): runs a program in a test script; its exit code must be RC and
# its standard output match PATTERN. The output is left in last_output for the caller.
function(expect expected_rc expected_output)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "${ARGN}: exit ${rc}, expected ${expected_rc}\n${out}${err}")
  endif()
  if(NOT out MATCHES "${expected_output}")
    message(FATAL_ERROR "${ARGN}: output does not match '${expected_output}':\n${out}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()
