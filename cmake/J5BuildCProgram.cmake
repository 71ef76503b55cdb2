# Builds a C source as a user does for a debug session: Tarn at /Od with debug
# information, Kasmo and Trel with the run-time library; the program, its map and its
# listings go into FOLDER under the source's stem.
# cmake -DSOURCE=call.c -DFOLDER=out -DBIN=<tools> -DLIB=<run-time libraries> -DCHIPS=<chips> -P J5BuildCProgram.cmake
# -DLARGE=ON builds for M620 in the large model (/ML) instead of M610.
file(MAKE_DIRECTORY ${FOLDER})
file(COPY ${SOURCE} DESTINATION ${FOLDER})
get_filename_component(stem ${SOURCE} NAME_WE)
set(ENV{DCL} ${CHIPS})
if(LARGE)
  set(chip M620)
  set(model /ML)
  set(variant lw)
  set(romwin 6FFFH)
else()
  set(chip M610)
  set(model "")
  set(variant sw)
  set(romwin 7FFFH)
endif()
set(ENV{SORVI} ${LIB}/Zq-J5-100/${variant})

function(run_tool tool)
  execute_process(COMMAND ${BIN}/${tool} ${ARGN} WORKING_DIRECTORY ${FOLDER} INPUT_FILE /dev/null
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${tool} ${ARGN} ended with ${status}:\n${output}")
  endif()
endfunction()

run_tool(Tarn /T ${chip} ${model} /Od /SD ${stem}.c)
run_tool(Kasmo ${stem}.asm /SD)
# The ";" that ends Trel's command line is escaped: CMake would take it for a list separator.
run_tool(Trel "${stem}.obj,${stem},${stem}.map /CC /S /SD /ROMWIN(0,${romwin})\;")
