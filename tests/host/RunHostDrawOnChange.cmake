# Draw only on change through the program: a still template on a simulated 20:9 phone is drawn
# in a few frames of 60, yet every frame asked for as a screenshot is written, the same picture
# each time; --always-draw draws all 60.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run_program)
  execute_process(COMMAND ${PROGRAM} --headless --frames 60 --data-dir ${WORK_DIR}/data --template UI/Gallery
                          --device phone-20x9-notch ${ARGN}
    RESULT_VARIABLE result ERROR_VARIABLE log OUTPUT_VARIABLE out TIMEOUT 60)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the program exited with ${result}:\n${out}${log}")
  endif()
  set(output "${out}${log}" PARENT_SCOPE)
endfunction()

run_program(--screenshot-every 20 ${WORK_DIR}/shots)
string(FIND "${output}" "Drawing headless at 1080 x 2400" at)
if(at EQUAL -1)
  message(FATAL_ERROR "not drawn at the simulated screen's size:\n${output}")
endif()
string(REGEX MATCH "Frames drawn: ([0-9]+) of 60" drawn "${output}")
if(NOT drawn OR CMAKE_MATCH_1 GREATER 10)
  message(FATAL_ERROR "a still screen was drawn in ${CMAKE_MATCH_1} of 60 frames:\n${output}")
endif()
foreach(frame 000020 000040 000060)
  if(NOT EXISTS ${WORK_DIR}/shots/frame-${frame}.png)
    message(FATAL_ERROR "no screenshot of frame ${frame}:\n${output}")
  endif()
endforeach()
file(SHA256 ${WORK_DIR}/shots/frame-000020.png first)
file(SHA256 ${WORK_DIR}/shots/frame-000060.png last)
if(NOT first STREQUAL last)
  message(FATAL_ERROR "an unchanged screen gave two different screenshots")
endif()

run_program(--always-draw)
string(FIND "${output}" "Frames drawn: 60 of 60" at)
if(at EQUAL -1)
  message(FATAL_ERROR "--always-draw did not draw every frame:\n${output}")
endif()
