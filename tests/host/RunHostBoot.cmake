# The program as a new user starts it: a fresh data directory, the content server on loopback
# serving a small sample tree, the agreement tapped by script. The boot reaches the main scene;
# a second start with the server stopped goes straight there offline.
# -DPROGRAM -DSERVER -DKIT -DWORK_DIR
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(tree ${WORK_DIR}/tree)
set(data ${WORK_DIR}/data)
execute_process(COMMAND ${KIT} generate ${tree} --calls 3 --songs 1 --voice melody
  RESULT_VARIABLE result ERROR_VARIABLE out OUTPUT_VARIABLE out TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the sample tree could not be made (${result}):\n${out}")
endif()

# The server runs in the background until this script stops it; its first line names its address.
execute_process(COMMAND sh -c "exec '${SERVER}' --root '${tree}' --port 0 > '${WORK_DIR}/server.log' 2>&1 & echo $!"
  OUTPUT_VARIABLE server_pid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(address "")
foreach(attempt RANGE 100)
  file(READ ${WORK_DIR}/server.log server_log)
  if(server_log MATCHES "at (http://127\\.0\\.0\\.1:[0-9]+)")
    set(address ${CMAKE_MATCH_1})
    break()
  endif()
  execute_process(COMMAND sleep 0.1)
endforeach()
if(address STREQUAL "")
  execute_process(COMMAND kill ${server_pid})
  message(FATAL_ERROR "the content server did not start:\n${server_log}")
endif()

file(WRITE ${WORK_DIR}/boot.txt [=[
# The terms panel: both boxes, as a parent taps them.
wait-for **/TermsOff 30s
tap **/TermsOff
tap **/PrivacyOff
wait-log 60s change step: Done
wait 5
quit
]=])
execute_process(COMMAND ${PROGRAM} --headless --data-dir ${data} --server ${address} --fake-camera
  --script ${WORK_DIR}/boot.txt
  RESULT_VARIABLE result ERROR_VARIABLE log OUTPUT_VARIABLE out TIMEOUT 120)
execute_process(COMMAND kill ${server_pid})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the first start exited with ${result}:\n${out}${log}")
endif()

function(expect_in_order log)
  set(position 0)
  foreach(line ${ARGN})
    string(SUBSTRING "${log}" ${position} -1 rest)
    string(FIND "${rest}" "${line}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "missing or out of order: \"${line}\"\nlog:\n${log}")
    endif()
    math(EXPR position "${position} + ${found}")
  endforeach()
endfunction()
expect_in_order("${log}" "change step: Logo" "change step: Intro" "change step: Agreement"
  "change step: PatchVersion" "C_RESOURCE_DOWNLOAD complete!!!" "change step: InitData" "change step: Download"
  "Total thumbImage count:" "change step: RecoveryFile" "change step: Done" "Loading the scene Main" "Application quit")
foreach(file save/appData save/characterData save/categoryData AssetBundle/Android/Android)
  if(NOT EXISTS ${data}/${file})
    message(FATAL_ERROR "the first start left no ${file}:\n${log}")
  endif()
endforeach()

# Later, offline: the server is gone; no panel, no popup, straight to the main scene.
file(WRITE ${WORK_DIR}/offline.txt [=[
wait-log 30s change step: Done
wait 5
quit
]=])
execute_process(COMMAND ${PROGRAM} --headless --data-dir ${data} --server ${address} --fake-camera
  --script ${WORK_DIR}/offline.txt
  RESULT_VARIABLE result ERROR_VARIABLE log OUTPUT_VARIABLE out TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the offline start exited with ${result}:\n${out}${log}")
endif()
expect_in_order("${log}" "change step: Intro" "IsConnectedNetwork false" "change step: Skip" "change step: Done"
  "Application quit")
