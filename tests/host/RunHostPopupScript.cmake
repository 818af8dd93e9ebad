# A user's taps through the program's popups and keypad (--template and --script, headless):
# the message popup's cancel button closes it after its closing run; on the keypad, "next"
# shows the piano and its key 7 answers with the glow of row 2.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run_script name template script)
  file(WRITE ${WORK_DIR}/${name}.txt "${script}")
  execute_process(COMMAND ${PROGRAM} --headless --screen 1080x2400 --safe-area 0,120,0,0 --data-dir ${WORK_DIR}/data
                          --template ${template} --script ${WORK_DIR}/${name}.txt
    RESULT_VARIABLE result ERROR_VARIABLE log OUTPUT_VARIABLE out TIMEOUT 120)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} script exited with ${result}:\n${out}${log}")
  endif()
  set(run_log "${out}${log}" PARENT_SCOPE)
endfunction()

# The value of `key` of the dump-tree entry at `path`; "" when there is none. (The first scene
# may show popups of its own, e.g. the boot's no-network question, under its canvas.)
function(entry_value tree path key out_var)
  string(JSON count LENGTH "${tree}")
  math(EXPR last "${count} - 1")
  set(found "")
  foreach(i RANGE ${last})
    string(JSON entry_path GET "${tree}" ${i} path)
    if(entry_path STREQUAL path)
      string(JSON found GET "${tree}" ${i} ${key})
      break()
    endif()
  endforeach()
  set(${out_var} "${found}" PARENT_SCOPE)
endfunction()

run_script(popup UI/Popup/PopupCommon "wait-for /PopupCommon/Panel/Buttons/CancelBtn 5s
wait 0.5s
dump-tree ${WORK_DIR}/popup-open.json
tap /PopupCommon/Panel/Buttons/CancelBtn
wait 1s
dump-tree ${WORK_DIR}/popup-closed.json
quit
")
file(READ ${WORK_DIR}/popup-open.json open_tree)
entry_value("${open_tree}" "PopupCommon/Panel/Buttons/CancelBtn/Label" text label)
if(NOT label STREQUAL "취소")
  message(FATAL_ERROR "the open popup's cancel button reads \"${label}\":\n${open_tree}")
endif()
file(READ ${WORK_DIR}/popup-closed.json closed_tree)
entry_value("${closed_tree}" "PopupCommon" active still_there)
if(NOT still_there STREQUAL "")
  message(FATAL_ERROR "the popup is still there after its cancel button and the closing run:\n${closed_tree}")
endif()

run_script(keypad UI/Main/KeyPad "wait-for /KeyPad/Board/NextBtn 5s
tap /KeyPad/Board/NextBtn
wait 0.3s
tap /KeyPad/Board/Keys/7
wait-log 2s ClickKey!!!! == 2
dump-tree ${WORK_DIR}/keypad.json
quit
")
file(READ ${WORK_DIR}/keypad.json keypad_tree)
foreach(check "Keyboards/Piano;ON" "Keyboards/Phone;OFF" "Effects/Row2;ON" "Effects/Row0;OFF" "Keys/7/Face1;ON")
  list(GET check 0 suffix)
  list(GET check 1 expected)
  entry_value("${keypad_tree}" "KeyPad/Board/${suffix}" active value)
  if(NOT value STREQUAL expected)
    message(FATAL_ERROR "after next and key 7 ${suffix} is active=\"${value}\", not ${expected}:\n${keypad_tree}")
  endif()
endforeach()
