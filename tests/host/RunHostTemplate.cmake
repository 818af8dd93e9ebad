# --template through the program: the gallery shown over the first scene, drawn headless, or in
# a window under a virtual X display (xvfb-run) when WINDOW is set; a template that does not
# load stops the program with a message naming it.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

if(WINDOW)
  find_program(XVFB_RUN xvfb-run)
  if(NOT XVFB_RUN)
    message("SKIPPED: xvfb-run is not installed (package xvfb)")
    return()
  endif()
  # A screen tall enough for the whole layout; the program must take the window path.
  set(launcher ${XVFB_RUN} -a -s "-screen 0 1024x1440x24" ${CMAKE_COMMAND} -E env --unset=SDL_VIDEODRIVER)
  set(expected "Window opened: ")
else()
  set(launcher ${CMAKE_COMMAND} -E env)
  set(mode --headless)
  set(expected "Drawing headless at 800 x 1280")
endif()

execute_process(COMMAND ${launcher} ${PROGRAM} ${mode} --frames 10 --data-dir ${WORK_DIR}/data
                        --template UI/Gallery --screenshot ${WORK_DIR}/gallery.png
  RESULT_VARIABLE result ERROR_VARIABLE log OUTPUT_VARIABLE out TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the program exited with ${result}:\n${out}${log}")
endif()
foreach(line "${expected}" "Showing the template UI/Gallery" "Screenshot written: ${WORK_DIR}/gallery.png")
  string(FIND "${out}${log}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no log line \"${line}\":\n${out}${log}")
  endif()
endforeach()
file(READ ${WORK_DIR}/gallery.png signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "${WORK_DIR}/gallery.png is not a PNG")
endif()
if(WINDOW)
  return()
endif()

execute_process(COMMAND ${PROGRAM} --headless --frames 3 --data-dir ${WORK_DIR}/data --template UI/NoSuchScreen
  RESULT_VARIABLE result ERROR_VARIABLE log OUTPUT_VARIABLE out TIMEOUT 60)
string(FIND "${log}" "dalbo-phone: the template UI/NoSuchScreen did not load" at)
if(NOT result EQUAL 1 OR at EQUAL -1)
  message(FATAL_ERROR "a missing template gave exit code ${result} and no message naming it:\n${out}${log}")
endif()
