# Builds a C source as a user does for a debug session: Tarn at /Od with debug
# information, Kasmo and Trel with the run-time library; the program, its map and its
# listings go into FOLDER under the source's stem.
# cmake -DSOURCE=call.c -DFOLDER=out -DBIN=<tools> -DLIB=<run-time libraries> -DCHIPS=<chips> -P J5BuildCProgram.cmake
file(MAKE_DIRECTORY ${FOLDER})
file(COPY ${SOURCE} DESTINATION ${FOLDER})
get_filename_component(stem ${SOURCE} NAME_WE)
set(ENV{DCL} ${CHIPS})
set(ENV{SORVI} ${LIB}/Zq-J5-100/sw)

function(run_tool tool)
  execute_process(COMMAND ${BIN}/${tool} ${ARGN} WORKING_DIRECTORY ${FOLDER} INPUT_FILE /dev/null
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${tool} ${ARGN} ended with ${status}:\n${output}")
  endif()
endfunction()

run_tool(Tarn /T M610 /Od /SD ${stem}.c)
run_tool(Kasmo ${stem}.asm /SD)
# The ";" that ends Trel's command line is escaped: CMake would take it for a list separator.
run_tool(Trel "${stem}.obj,${stem},${stem}.map /CC /S /SD /ROMWIN(0,7FFFH)\;")
