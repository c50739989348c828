# GoogleTest: the installed package natively, Debian's sources for the cross builds.
set(FTPCONFIG_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest's sources, built for the cross builds")
if(CMAKE_CROSSCOMPILING)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(${FTPCONFIG_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# Discovery runs at test time, so that building never needs Wine.
function(ftpconfig_add_gtest target)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 ${ARGN})
  if(FTPCONFIG_WINE_NEEDS_32BIT)
    ftpconfig_guard_32bit_discovery(${target} ${ARGN})
  endif()
endfunction()

# Where the kernel runs no 32-bit code, a 32-bit test program cannot even list
# its tests. Its discovery is then replaced, at test time, by one test that
# runs it through the emulator, which says why and is reported as skipped.
function(ftpconfig_guard_32bit_discovery target)
  cmake_parse_arguments(arg "NO_PRETTY_TYPES;NO_PRETTY_VALUES"
    "TEST_PREFIX;TEST_SUFFIX;TEST_FILTER;WORKING_DIRECTORY;TEST_LIST;DISCOVERY_TIMEOUT;XML_OUTPUT_DIR;DISCOVERY_MODE"
    "EXTRA_ARGS;PROPERTIES" ${ARGN})
  get_property(includes DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  list(POP_BACK includes discovery)
  set(name "${arg_TEST_PREFIX}${target}")
  set(properties "")
  foreach(property IN LISTS arg_PROPERTIES)
    string(APPEND properties " [==[${property}]==]")
  endforeach()
  set(guard "${CMAKE_CURRENT_BINARY_DIR}/${name}_32bit_guard.cmake")
  file(GENERATE OUTPUT "${guard}" CONTENT
"execute_process(COMMAND sh [==[${FTPCONFIG_CAN_RUN_32BIT}]==] [==[${CMAKE_BINARY_DIR}]==]
                RESULT_VARIABLE status OUTPUT_VARIABLE reason OUTPUT_STRIP_TRAILING_WHITESPACE)
if(status EQUAL 0)
  include([==[${discovery}]==])
else()
  if(NOT DEFINED ENV{FTPCONFIG_32BIT_SKIP_SAID})
    set(ENV{FTPCONFIG_32BIT_SKIP_SAID} 1)
    message(\"Tests of the 32-bit executables skipped: \${reason}\")
  endif()
  add_test([==[${name}]==] [==[${CMAKE_CROSSCOMPILING_EMULATOR}]==] [==[$<TARGET_FILE:${target}>]==])
  set_tests_properties([==[${name}]==] PROPERTIES${properties}
                       SKIP_RETURN_CODE 77 SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])
endif()
")
  list(APPEND includes "${guard}")
  set_property(DIRECTORY PROPERTY TEST_INCLUDE_FILES ${includes})
endfunction()
