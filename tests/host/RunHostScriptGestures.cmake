# The script language through the program, on the gallery template: waits for an object and a
# log line, drags the scroll view (dump-tree shows its items moved up), holds and taps by
# "**/" patterns, takes a screenshot and quits.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

file(WRITE ${WORK_DIR}/gestures.txt "
wait-for **/ScrollView/Viewport/Content/Item1 5s
wait-log 5s Showing the template UI/Gallery
dump-tree ${WORK_DIR}/before.json
drag **/ScrollView/Viewport 0 -300
wait 30
dump-tree ${WORK_DIR}/after.json
hold **/OkButton 0.5s
tap **/Toggles/Second
wait 2
screenshot ${WORK_DIR}/end.png
quit
")
execute_process(COMMAND ${PROGRAM} --headless --data-dir ${WORK_DIR}/data --template UI/Gallery
                        --script ${WORK_DIR}/gestures.txt
  RESULT_VARIABLE result ERROR_VARIABLE log OUTPUT_VARIABLE out TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the script failed (exit ${result}):\n${out}${log}")
endif()

# The top of the first item of the list on the screen, from a dump.
function(item_top dump out_var)
  file(READ ${dump} tree)
  string(JSON count LENGTH "${tree}")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON path GET "${tree}" ${i} path)
    if(path MATCHES "ScrollView/Viewport/Content/Item1$")
      string(JSON top GET "${tree}" ${i} rect 1)
      set(${out_var} ${top} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${dump} lists no ScrollView/Viewport/Content/Item1:\n${tree}")
endfunction()

item_top(${WORK_DIR}/before.json before)
item_top(${WORK_DIR}/after.json after)
if(NOT after LESS before)
  message(FATAL_ERROR "dragging the list up did not move its first item up: top ${before} before, ${after} after")
endif()
file(READ ${WORK_DIR}/end.png signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "${WORK_DIR}/end.png is not a PNG")
endif()
