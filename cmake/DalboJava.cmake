# The Java side: a JDK's JNI (for the engine's Java bridge, engine/src/java/jni) and javac (for
# the engine's Java classes and the tests' stand-ins). Without a JDK the bridge is left out and
# DALBO_JAVA is OFF; the desktop program does not need it.
if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME} AND EXISTS /usr/lib/jvm/java-17-openjdk-amd64)
  set(JAVA_HOME /usr/lib/jvm/java-17-openjdk-amd64)
elseif(NOT JAVA_HOME AND DEFINED ENV{JAVA_HOME})
  set(JAVA_HOME $ENV{JAVA_HOME})
endif()
find_package(JNI COMPONENTS JVM)
find_program(DALBO_JAVAC javac HINTS ${JAVA_HOME}/bin)
if(JNI_FOUND AND DALBO_JAVAC)
  set(DALBO_JAVA ON)
  message(STATUS "Java bridge: JNI from ${JAVA_HOME}, javac ${DALBO_JAVAC}")
else()
  set(DALBO_JAVA OFF)
  message(STATUS "Java bridge: no JDK found (install openjdk-17-jdk-headless); the bridge and its tests are left out")
endif()

# Compiles every .java file below SOURCE_DIR into OUTPUT_DIR (classes for Java 11, which the
# Android toolchain also takes) as the target `name`.
function(dalbo_java_classes name)
  cmake_parse_arguments(ARG "" "SOURCE_DIR;OUTPUT_DIR" "CLASSPATH;DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_SOURCE_DIR}/*.java)
  set(stamp ${ARG_OUTPUT_DIR}.stamp)
  list(APPEND ARG_CLASSPATH ${ARG_OUTPUT_DIR})
  list(JOIN ARG_CLASSPATH ":" classpath)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${ARG_OUTPUT_DIR}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_OUTPUT_DIR}
    COMMAND ${DALBO_JAVAC} -Xlint:all -Werror --release 11 -encoding UTF-8 -d ${ARG_OUTPUT_DIR} -cp ${classpath} ${sources}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${ARG_DEPENDS}
    COMMENT "javac ${name}"
    VERBATIM)
  add_custom_target(${name} DEPENDS ${stamp})
endfunction()
