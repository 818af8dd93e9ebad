# --check through the program: the options, settings and script are checked and nothing starts;
# a server address that is not http(s), from the command line or the environment, is refused
# with exit code 2 naming the setting, as is an unknown template.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/good.txt "tap **/OkButton\nquit\n")
file(WRITE ${WORK_DIR}/bad.txt "tap\n")

function(check name expected_result expected_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ENVIRONMENT} ${PROGRAM} --data-dir ${WORK_DIR}/${name} ${ARGN}
    RESULT_VARIABLE result ERROR_VARIABLE log OUTPUT_VARIABLE out TIMEOUT 60)
  if(NOT result EQUAL expected_result)
    message(FATAL_ERROR "${name}: exited with ${result}, expected ${expected_result}:\n${out}${log}")
  endif()
  string(FIND "${out}${log}" "${expected_text}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${name}: no \"${expected_text}\" in:\n${out}${log}")
  endif()
  if(EXISTS ${WORK_DIR}/${name})
    message(FATAL_ERROR "${name}: the program prepared its data directory although it only had to check")
  endif()
endfunction()

set(ENVIRONMENT)
check(fine 0 "the options and settings are fine" --check --template UI/Gallery --script ${WORK_DIR}/good.txt)
check(unknown-option 2 "unknown option \"--fly\"" --check --fly)
check(usage-hint 2 "(run \"dalbo-phone --help\" for the options)" --check --frames)
check(bad-value 2 "bad value \"0\" for --frames (expected a positive whole number)" --check --frames 0)
check(bad-script 2 "line 1: tap needs an object path" --check --script ${WORK_DIR}/bad.txt)
check(no-template 2 "there is no template UI/Nowhere" --check --template UI/Nowhere)
check(ftp-server 2 "server.base_url must be an http:// or https:// address with a host: \"ftp://example.org\" is not a valid address: only http and https addresses are supported"
      --check --server ftp://example.org)
check(hostless-probe 2 "probe.url must be an http:// or https:// address with a host: \"http:///probe\" is not a valid address: it has no host"
      --check --set probe.url=http:///probe)
# Without --check too, before anything is prepared.
check(ftp-server-run 2 "server.base_url must be an http" --headless --frames 1 --server ftp://example.org)
set(ENVIRONMENT DALBO_SERVER_BASE_URL=file:///etc)
check(file-server-env 2 "server.base_url must be an http:// or https:// address with a host: \"file:///etc\" is not a valid address" --check)
