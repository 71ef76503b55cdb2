# Helpers that every component uses to register its tests with CTest.
find_package(GTest REQUIRED)
include(GoogleTest)

find_program(J5_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT J5_PYTHON)
  find_program(J5_PYTHON NAMES python3 REQUIRED)
endif()
set(J5_LLVM_BIN /usr/lib/llvm-14/bin)
set(J5_LIT ${J5_PYTHON} /usr/lib/llvm-14/build/utils/lit/lit.py)

# j5_add_gtest(name SOURCES... LIBS...): one GoogleTest program, its cases discovered by CTest.
function(j5_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE J5_SOURCE_DIR="${CMAKE_SOURCE_DIR}" J5_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "J5_SOURCE_DIR=${CMAKE_SOURCE_DIR};J5_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()

# j5_add_lit(name DIR DEPENDS...): runs the lit suite in DIR once, with the build's bin folder on PATH.
function(j5_add_lit name dir)
  cmake_parse_arguments(T "" "" "DEPENDS" ${ARGN})
  add_test(NAME ${name}
    COMMAND ${J5_LIT} -sv --param j5_bin=${CMAKE_BINARY_DIR}/bin
            --param j5_source=${CMAKE_SOURCE_DIR}
            --param j5_work=${CMAKE_CURRENT_BINARY_DIR}/${name} ${dir})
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
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS gui ENVIRONMENT "J5_SOURCE_DIR=${CMAKE_SOURCE_DIR};J5_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()
