# Helpers that every component uses to register its tests with CTest.
find_package(GTest REQUIRED)
include(GoogleTest)

find_program(J5_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT J5_PYTHON)
  find_program(J5_PYTHON NAMES python3 REQUIRED)
endif()
set(J5_LLVM_BIN /usr/lib/llvm-14/bin)
set(J5_LIT ${J5_PYTHON} /usr/lib/llvm-14/build/utils/lit/lit.py)

# The test framework's headers, parsed once for all the test programs: they are four fifths
# of what a test source compiles. Every test program reuses the header compiled for
# j5_test_pch, a test program itself so that it has the same flags (-fPIE, not -fPIC).
add_executable(j5_test_pch ${CMAKE_CURRENT_LIST_DIR}/TestPch.cpp)
target_link_libraries(j5_test_pch PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
set_target_properties(j5_test_pch PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_compile_definitions(j5_test_pch PRIVATE J5_SOURCE_DIR="${CMAKE_SOURCE_DIR}" J5_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
target_precompile_headers(j5_test_pch PRIVATE
  <gtest/gtest.h> <gmock/gmock.h> ${J5_STD_PCH_HEADERS})

# j5_use_test_pch(target): the target's sources start from the test framework's headers.
# GCC (the release-flags build) shows its warnings in test code without failing on them:
# clang's -Werror in the sanitizer build is the tests' warning check, and GCC warns of
# gtest's assertions after an unbraced if and of string sums it cannot see through.
function(j5_use_test_pch target)
  target_precompile_headers(${target} REUSE_FROM j5_test_pch)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-error)
  endif()
endfunction()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(j5_test_pch PRIVATE -Wno-error)
endif()

# The test programs that the test script also builds and runs with the release flags
# (label "release", target j5_release_tests), so that a fault the sanitizers hide cannot
# hide there too: ASan keeps freed memory out of use, so code that mistakes a new object
# for a deleted one at the same address, or reads memory it never wrote, passes under it
# alone. These are the layers where objects are made, freed and made again around the
# emulator link and where raw memory, files and locks are handled, chosen for what they
# cost: about 2 of CI's minutes where all 55 unit test programs would take 10.
set(J5_RELEASE_TESTS vexo_target_tests platform_base_tests platform_system_tests gamtel_tests holvet_tests)

# j5_add_gtest(name SOURCES... LIBS...): one GoogleTest program, its cases discovered by CTest.
function(j5_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE J5_SOURCE_DIR="${CMAKE_SOURCE_DIR}" J5_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  j5_use_test_pch(${name})
  set(labels)
  if(name IN_LIST J5_RELEASE_TESTS)
    set(labels LABELS release)
  endif()
  # The labels go first: the list of the environment's entries is split into words.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ${labels} ENVIRONMENT "J5_SOURCE_DIR=${CMAKE_SOURCE_DIR};J5_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()

# j5_add_sim_gtest(name SOURCES... LIBS...): a debugger test program on the simulator. It
# runs itself in a folder of its own beside the simulator's libraries (the target layer's
# SimMain.cpp) and loads the target layer's register program (VEXO_REGS_HEX).
function(j5_add_sim_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${CMAKE_SOURCE_DIR}/debugger/target/tests/SimMain.cpp ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/debugger/shell/tests
    ${CMAKE_SOURCE_DIR}/debugger/target/tests)
  target_compile_definitions(${name} PRIVATE J5_SOURCE_DIR="${CMAKE_SOURCE_DIR}" J5_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    VEXO_SIM_TEST_DATA="${CMAKE_SOURCE_DIR}/debugger/target/tests/data"
    VEXO_REGS_HEX="${CMAKE_BINARY_DIR}/debugger/target/tests/regs/regs.hex")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_dependencies(${name} Sivro Sivroengine Fennet Grisk Harlo vexo_target_sim_program)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# j5_add_lit(name DIR): every test file of the lit suite in DIR is a CTest test of its own,
# named name/<file>, so that the files run in parallel and each has its own time-out. The
# list is lit's own (--show-tests reads the suite's lit.cfg.py), taken again whenever a
# file is added to or removed from DIR. Without timings of an earlier run CTest starts the
# tests of higher COST first: lit files take longer than most unit tests (COST n raises it
# for a suite of long ones), and starting them early keeps the last minutes parallel.
function(j5_add_lit name dir)
  cmake_parse_arguments(T "" "COST" "" ${ARGN})
  if(NOT T_COST)
    set(T_COST 10)
  endif()
  set(lit_params --param j5_bin=${CMAKE_BINARY_DIR}/bin --param j5_source=${CMAKE_SOURCE_DIR})
  file(GLOB_RECURSE suite_files CONFIGURE_DEPENDS ${dir}/*)
  execute_process(COMMAND ${J5_LIT} --show-tests ${lit_params} --param j5_work=${CMAKE_CURRENT_BINARY_DIR}/${name} ${dir}
    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lit cannot list the tests of ${dir}")
  endif()
  string(REGEX MATCHALL "::[ ]+[^\n]+" entries "${listing}")
  if(NOT entries)
    message(FATAL_ERROR "lit finds no test in ${dir}")
  endif()
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^::[ ]+" "" file "${entry}")
    # A folder of its own for each file: lit rewrites the timings file of the folder it
    # runs in at the end, and another lit reading it meanwhile would stop on a torn line.
    add_test(NAME ${name}/${file} COMMAND ${J5_LIT} -sv ${lit_params}
      --param j5_work=${CMAKE_CURRENT_BINARY_DIR}/${name}/${file} ${dir}/${file})
    set_tests_properties(${name}/${file} PROPERTIES COST ${T_COST})
  endforeach()
endfunction()

# j5_add_gui_test(name SOURCES... LIBS...): a smoke test of windows, labelled "gui"; each
# case runs on a display server of its own (scripts/xvfb-run-test), so that cases in
# parallel never share one.
function(j5_add_gui_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE J5_SOURCE_DIR="${CMAKE_SOURCE_DIR}" J5_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/xvfb-run-test)
  j5_use_test_pch(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS gui ENVIRONMENT "J5_SOURCE_DIR=${CMAKE_SOURCE_DIR};J5_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()
