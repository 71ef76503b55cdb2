# The expression grammar's parse tables, generated from src/ExpGrammar.y at build time;
# any conflict the grammar does not resolve by precedence stops the build.
find_package(BISON 3.5 REQUIRED)
bison_target(LumevoExpGrammar ${CMAKE_CURRENT_SOURCE_DIR}/src/ExpGrammar.y ${CMAKE_CURRENT_BINARY_DIR}/ExpGrammar.cpp
             DEFINES_FILE ${CMAKE_CURRENT_BINARY_DIR}/ExpGrammar.h
             COMPILE_FLAGS "-Wall -Werror")
target_sources(Lumevo PRIVATE ${BISON_LumevoExpGrammar_OUTPUTS})
target_include_directories(Lumevo PRIVATE ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/src)

# The tests feed the stores through the debug-record loader of the C-level store's tests.
if(TARGET lumevo_tests)
  set(QUARN_TEST_DIR ${CMAKE_CURRENT_SOURCE_DIR}/../cdebuginfo/tests)
  target_sources(lumevo_tests PRIVATE ${QUARN_TEST_DIR}/DebugRecordLoader.cpp)
  target_include_directories(lumevo_tests PRIVATE ${QUARN_TEST_DIR})
endif()
