# A script the program cannot understand stops it before the first frame with the line named;
# a tap on an object that is not there stops the run (exit 1) after the ordered shutdown.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run_script name text expected_result expected_line)
  file(WRITE ${WORK_DIR}/${name}.txt "${text}")
  execute_process(COMMAND ${PROGRAM} --headless --frames 20 --data-dir ${WORK_DIR}/data --script ${WORK_DIR}/${name}.txt
    RESULT_VARIABLE result ERROR_VARIABLE log OUTPUT_VARIABLE out TIMEOUT 60)
  if(NOT result EQUAL expected_result)
    message(FATAL_ERROR "${name}: exited with ${result}, expected ${expected_result}:\n${out}${log}")
  endif()
  string(FIND "${log}" "${expected_line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${name}: no \"${expected_line}\" in:\n${log}")
  endif()
  string(FIND "${log}" "Application quit" quit)
  if(quit EQUAL -1)
    message(FATAL_ERROR "${name}: the application did not shut down in order:\n${log}")
  endif()
endfunction()

run_script(unknown "wait 1\nfly away\n" 1 "line 2: unknown command \"fly\"")
run_script(missing "wait 1\ntap /Canvas/Nowhere\nquit\n" 1 "script line 2: cannot tap \"/Canvas/Nowhere\": no active object has that path")
