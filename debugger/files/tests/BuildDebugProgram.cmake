# Builds the debug information test's program: the C unit assembled with its C debug
# records, the assembler unit with its assembler debug records, linked with both.
# cmake -DSOURCES=dir -DFOLDER=out -DBIN=<tools> -DCHIPS=<device definitions> -P BuildDebugProgram.cmake
file(MAKE_DIRECTORY ${FOLDER})
file(COPY ${SOURCES}/aunit.asm ${SOURCES}/cunit.asm DESTINATION ${FOLDER})
set(ENV{DCL} ${CHIPS})

# Runs a tool in the folder with nothing on its standard input; any status but 0 stops
# the build with the tool's output. The command line stays one argument, ";" and all.
function(run_tool tool first)
  execute_process(COMMAND ${BIN}/${tool} "${first}" ${ARGN} WORKING_DIRECTORY ${FOLDER} INPUT_FILE /dev/null
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${tool} ${first} ended with ${status}:\n${output}")
  endif()
endfunction()

run_tool(Kasmo aunit.asm /D)
run_tool(Kasmo cunit.asm /SD)
run_tool(Trel "aunit.obj cunit.obj,dbg,dbg.map /D /SD;")
