# The benchmarks' command lines: --help shows the usage, a mistake is named with the usage and
# the hint, exit code 2, before anything is measured.
function(check name expected_result expected_text)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 60)
  if(NOT result EQUAL expected_result)
    message(FATAL_ERROR "${name}: exited with ${result}, expected ${expected_result}:\n${out}${err}")
  endif()
  string(FIND "${out}${err}" "${expected_text}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${name}: no \"${expected_text}\" in:\n${out}${err}")
  endif()
endfunction()

check(help 0 "usage: bench-savefile [--rounds N]" ${BENCH_SAVEFILE} --help)
check(no-rounds 2 "bench-savefile: --rounds needs a value\nusage: bench-savefile [--rounds N]\n(run \"bench-savefile --help\" for the options)"
      ${BENCH_SAVEFILE} --rounds)
check(zero-rounds 2 "bad value \"0\" for --rounds (expected a positive whole number)" ${BENCH_SAVEFILE} --rounds 0)
check(unknown 2 "unknown option \"--fast\"" ${BENCH_SAVEFILE} --fast)
check(commands 0 "unzip ZIP DIR" ${DALBO_BENCH} --help)
check(no-command 2 "dalbo-bench: no command given\nusage: dalbo-bench COMMAND" ${DALBO_BENCH})
check(unknown-command 2 "unknown command \"zip\"" ${DALBO_BENCH} zip a b)
check(missing-operand 2 "unzip needs DIR" ${DALBO_BENCH} unzip a.zip)
check(extra-operand 2 "unexpected argument \"c\"" ${DALBO_BENCH} download http://127.0.0.1:9/ b c)
