# The breakpoint list, add-breakpoint, break-condition, sync-out and trace start trigger
# dialogs. Their checks run on
# plain values, so the tests need no display.
file(GLOB VEXO_BREAKPOINT_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/Break*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/CodePlace.cpp ${CMAKE_CURRENT_SOURCE_DIR}/src/SyncOut*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/StartTrigger*.cpp)
add_library(vexo_breakpoints STATIC ${VEXO_BREAKPOINT_SOURCES})
target_include_directories(vexo_breakpoints PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
target_link_libraries(vexo_breakpoints PUBLIC vexo_frame vexo_shell vexo_target vexo_resources vexo_memory
  vexo_source_window vexo_dasm)

file(GLOB VEXO_BREAKPOINT_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/Break*Test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/tests/SyncOut*Test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/StartTrigger*Test.cpp)
j5_add_gtest(vexo_breakpoint_tests SOURCES ${VEXO_BREAKPOINT_TESTS}
  ${CMAKE_SOURCE_DIR}/debugger/target/tests/TargetBench.cpp LIBS vexo_breakpoints j5_fakeice j5_ui_testing)
target_include_directories(vexo_breakpoint_tests PRIVATE ${CMAKE_SOURCE_DIR}/debugger/shell/tests
  ${CMAKE_SOURCE_DIR}/debugger/target/tests ${CMAKE_SOURCE_DIR}/debugger/source/tests)
