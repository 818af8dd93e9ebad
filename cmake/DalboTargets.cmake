# Each layer is one library whose sources are every .cpp below its folder, so a new class is a
# new header/source pair and nothing else.
function(dalbo_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
endfunction()

# A test executable made of every .cpp below a tests folder, registered test by test.
function(dalbo_test_suite name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;DALBO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
