# Runs the desktop program headless for a few frames in a fresh data directory and checks that
# the start-up and shutdown lines come in order (--verbose: with the details), and that without
# --verbose the details stay out of the log.
file(REMOVE_RECURSE ${DATA_DIR})
execute_process(COMMAND ${PROGRAM} --headless --frames 3 --data-dir ${DATA_DIR} --verbose
  RESULT_VARIABLE result ERROR_VARIABLE log OUTPUT_VARIABLE out TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the program exited with ${result}:\n${out}${log}")
endif()
set(expected
  "SetScreenResolution: rate: 0.625, 0.625"
  "_applicationDataPath: ${DATA_DIR}"
  "DalboVx Initialize: SaveManager!!!"
  "InitializeFirebase!!!"
  "DalboVx Initialize: FirebaseManager!!!"
  "DalboVx Initialize: CharacterManager!!!"
  "BigFileTransfer StartThread!!!"
  "DalboVx Initialize: BigFileTransfer!!!"
  "Application quit")
set(position 0)
foreach(line ${expected})
  string(SUBSTRING "${log}" ${position} -1 rest)
  string(FIND "${rest}" "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "missing or out of order: \"${line}\"\nlog:\n${log}")
  endif()
  math(EXPR position "${position} + ${found}")
endforeach()

execute_process(COMMAND ${PROGRAM} --headless --frames 3 --data-dir ${DATA_DIR}
  RESULT_VARIABLE result ERROR_VARIABLE log OUTPUT_VARIABLE out TIMEOUT 60)
foreach(detail "DalboVx Initialize" "Received Registration Token" "_applicationDataPath")
  string(FIND "${log}" "${detail}" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "a detail reached the log without --verbose: \"${detail}\"\nlog:\n${log}")
  endif()
endforeach()
string(FIND "${log}" "Application quit" found)
if(result OR found EQUAL -1)
  message(FATAL_ERROR "the quiet run did not end in order (exit ${result}):\n${log}")
endif()
