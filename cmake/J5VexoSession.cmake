# j5_add_vexo_session(name SCRIPT file CHECK file [SOURCE c-file] [TRACE] [STATUS n]): a debug session on the
# simulator without a display, as one CTest test. The C source (examples/c or the test's
# own) is built by Tarn, Kasmo and Trel at /SD into the simulator's program folder, which
# holds Vexo, the simulator's libraries and the M610 chip files; Vexo /NTD runs the script
# there, and its transcript (standard output) is checked with FileCheck against the CHECK
# file, whole lines. In the script and the check file, @start:SEGMENT@ and @last:SEGMENT@
# stand for the first and the last word's address of a segment of the program's map file
# (as "0XXXXH"), so that a script can name an address the link chose. With TRACE the
# chip's target information offers the simulator's trace memory. STATUS is Vexo's exit
# status the session ends with (0 unless given: 3 for a script that tries commands that
# fail on purpose).
set(J5_VEXO_SESSION_RUN ${CMAKE_CURRENT_LIST_DIR}/J5VexoSessionRun.cmake)
function(j5_add_vexo_session name)
  cmake_parse_arguments(S "TRACE" "SCRIPT;CHECK;SOURCE;STATUS" "" ${ARGN})
  if(NOT DEFINED S_STATUS)
    set(S_STATUS 0)
  endif()
  get_filename_component(script ${S_SCRIPT} ABSOLUTE)
  get_filename_component(check ${S_CHECK} ABSOLUTE)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -DSCRIPT=${script} -DCHECK=${check} -DSOURCE=${S_SOURCE} -DTRACE=${S_TRACE} -DSTATUS=${S_STATUS}
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${name} -DBIN=${CMAKE_BINARY_DIR}/bin -DLIB=${CMAKE_BINARY_DIR}/lib
    -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DFILECHECK=${J5_LLVM_BIN}/FileCheck -P ${J5_VEXO_SESSION_RUN})
  set_tests_properties(${name} PROPERTIES COST 10)
endfunction()
