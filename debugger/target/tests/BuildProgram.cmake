# Builds a J5 program the way a user does: Kasmo, Trel, then Wyst's Intel HEX file.
# cmake -DSOURCE=prog.asm -DFOLDER=out -DBIN=<tools> -DCHIPS=<device definitions> -P BuildProgram.cmake
# Optional: -DKASMO_OPTIONS="/G /D", -DTREL_OPTIONS="/D /S" (added to the command line), and
# -DWYST_RUNS="out /D|out /S /D" (more Wyst runs over the absolute file, "|" between them).
get_filename_component(name ${SOURCE} NAME_WE)
file(MAKE_DIRECTORY ${FOLDER})
file(COPY ${SOURCE} DESTINATION ${FOLDER})
set(ENV{DCL} ${CHIPS})

# Runs a tool with its one argument (kept whole: the ";" that ends a command line is not
# a list separator here) in the folder, with nothing on its standard input; a status
# above `worst` (1: warnings) stops the build with the tool's output.
function(run_tool worst tool argument)
  execute_process(COMMAND ${BIN}/${tool} "${argument}" ${ARGN} WORKING_DIRECTORY ${FOLDER} INPUT_FILE /dev/null
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status MATCHES "^[0-9]+$" OR status GREATER ${worst})
    message(FATAL_ERROR "${tool} ${argument} ended with ${status}:\n${output}")
  endif()
endfunction()

separate_arguments(kasmo_options UNIX_COMMAND "${KASMO_OPTIONS}")
run_tool(1 Kasmo "${name}.asm" ${kasmo_options})
run_tool(1 Trel "${name}.obj,${name},${name}.map ${TREL_OPTIONS};")
run_tool(0 Wyst "${name}.abs;")
if(WYST_RUNS)
  string(REPLACE "|" ";" wyst_runs "${WYST_RUNS}")
  foreach(run IN LISTS wyst_runs)
    run_tool(0 Wyst "${name}.abs ${run};")
  endforeach()
endif()
