# Each layer is one library whose sources are every .cpp below its folder, so a new class is a
# new header/source pair and nothing else.
function(dalbo_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
endfunction()

# A test executable made of every .cpp below a tests folder, registered test by test; the
# layer libraries after `dir` are linked whole (see dalbo_link_layers below). Tests of the
# suites listed in DALBO_THREADED_TEST_SUITES get the label `threaded` (run under
# ThreadSanitizer: `ctest --preset tsan -L threaded`).
function(dalbo_test_suite name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_executable(${name} ${sources})
  dalbo_link_layers(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE dalbo_test_support GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  # The test environment is set by a script that CTest runs after the discovered tests are
  # included: gtest_discover_tests' PROPERTIES would split the list and set only its first entry.
  set(environment_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  set(sanitizer_options "TSAN_OPTIONS=halt_on_error=1 second_deadlock_stack=1 suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp")
  file(WRITE ${environment_file} "set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT "
    "[==[SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;DALBO_SOURCE_DIR=${PROJECT_SOURCE_DIR};${sanitizer_options}]==])\n"
    "set(threaded_suites [==[${DALBO_THREADED_TEST_SUITES}]==])\n"
    "foreach(test IN LISTS ${name}_TESTS)\n"
    "  string(REGEX REPLACE \"[.].*\" \"\" suite \"\${test}\")\n"
    "  list(FIND threaded_suites \"\${suite}\" found)\n"
    "  if(found GREATER -1)\n"
    "    set_tests_properties(\${test} PROPERTIES LABELS threaded)\n"
    "  endif()\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_file})
endfunction()

# Links layer libraries whole into an executable: component types register themselves from
# static objects in their own .cpp files, which a plain static-library link would leave out.
function(dalbo_link_layers target)
  target_link_libraries(${target} PRIVATE ${ARGN})
  foreach(lib ${ARGN})
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
  endforeach()
endfunction()
