# A script the program cannot understand stops it before the first frame with the line named;
# a tap on an object that is not there, or a wait that runs out, stops the run (exit 1) after
# the ordered shutdown.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# run_script(name text expected_result expected_line [FRAMES n]): FRAMES 0 runs until the script ends.
function(run_script name text expected_result expected_line)
  cmake_parse_arguments(RUN "" "FRAMES" "" ${ARGN})
  if(NOT DEFINED RUN_FRAMES)
    set(RUN_FRAMES 20)
  endif()
  set(frames)
  if(RUN_FRAMES)
    set(frames --frames ${RUN_FRAMES})
  endif()
  file(WRITE ${WORK_DIR}/${name}.txt "${text}")
  execute_process(COMMAND ${PROGRAM} --headless ${frames} --data-dir ${WORK_DIR}/data --script ${WORK_DIR}/${name}.txt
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

# The screenshot asked for before a failing line is still written.
run_script(shot-then-miss "wait 2\nscreenshot ${WORK_DIR}/before-miss.png\ntap **/Nowhere\n" 1
           "script line 3: cannot tap \"**/Nowhere\": nothing on the screen matches")
if(NOT EXISTS ${WORK_DIR}/before-miss.png)
  message(FATAL_ERROR "the screenshot queued before the failing line was not written")
endif()
run_script(wait-for-missing "wait-for **/NeverThere 0.2s\n" 1
           "script line 1: wait-for \"**/NeverThere\": no active object matched within 0.2 s" FRAMES 0)
# A run cut short by --frames says where the script was.
run_script(cut-short "wait 100\nback\n" 0 "The run ended before the script did (at its line 1)")
