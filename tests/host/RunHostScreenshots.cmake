# Runs the desktop program twice with a script and screenshots: once with --headless, once with
# no display in the environment (it must go headless by itself). Both runs must write the same
# files, byte for byte, at the layout's size.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/script.txt
  "# two frames, the back key, a screenshot of the next frame, a frame, quit\n"
  "wait 2\n"
  "back\n"
  "screenshot ${WORK_DIR}/RUN/scripted.png\n"
  "wait 1\n"
  "quit\n")

foreach(run 1 2)
  file(READ ${WORK_DIR}/script.txt script)
  string(REPLACE "RUN" "run${run}" script "${script}")
  file(WRITE ${WORK_DIR}/script${run}.txt "${script}")
  set(arguments --frames 10 --data-dir ${WORK_DIR}/data${run} --script ${WORK_DIR}/script${run}.txt
      --screenshot ${WORK_DIR}/run${run}/last.png --screenshot-every 3 ${WORK_DIR}/run${run}/every)
  if(run EQUAL 1)
    execute_process(COMMAND ${PROGRAM} --headless ${arguments}
      RESULT_VARIABLE result ERROR_VARIABLE log OUTPUT_VARIABLE out TIMEOUT 60)
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${PROGRAM} ${arguments}
      RESULT_VARIABLE result ERROR_VARIABLE log OUTPUT_VARIABLE out TIMEOUT 60)
  endif()
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "run ${run} exited with ${result}:\n${out}${log}")
  endif()
  # The script quits before frame 6: one picture of --screenshot-every 3.
  foreach(file scripted.png last.png every/frame-000003.png)
    if(NOT EXISTS ${WORK_DIR}/run${run}/${file})
      message(FATAL_ERROR "run ${run} did not write ${file}:\n${log}")
    endif()
  endforeach()
  if(EXISTS ${WORK_DIR}/run${run}/every/frame-000006.png)
    message(FATAL_ERROR "run ${run} went on after the script's quit:\n${log}")
  endif()
endforeach()

foreach(file scripted.png last.png every/frame-000003.png)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/run1/${file} ${WORK_DIR}/run2/${file}
    RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "the two runs wrote different ${file}")
  endif()
endforeach()

# A PNG's width and height are the big-endian words at bytes 16 and 20.
file(READ ${WORK_DIR}/run1/last.png header OFFSET 16 LIMIT 8 HEX)
if(NOT header STREQUAL "0000032000000500")
  message(FATAL_ERROR "the screenshot is not 800 x 1280 (header ${header})")
endif()
