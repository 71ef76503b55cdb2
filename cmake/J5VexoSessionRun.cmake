# The steps of one j5_add_vexo_session test (J5VexoSession.cmake), run by CMake in script
# mode: the program folder, the program, the script with its map addresses, Vexo without
# a display, FileCheck.
set(prog ${WORK}/prog)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${prog} ${WORK}/config)
file(COPY ${BIN}/Vexo DESTINATION ${prog})
# The simulator finds its plug-ins beside the running program.
foreach(lib libSivro.so libSivroengine.so Fennet.so Grisk.so Harlo.so)
  file(CREATE_LINK ${BIN}/${lib} ${prog}/${lib} SYMBOLIC)
endforeach()
file(COPY_FILE ${SOURCE_DIR}/debugger/target/tests/data/regs.cs8 ${prog}/_default.cs8)
file(READ ${SOURCE_DIR}/debugger/app/tests/session/M610.TRG trg)
if(TRACE)
  string(REPLACE "[SIMFUNC]\nTRACE=DISABLE" "[SIMFUNC]\nTRACE=ENABLE" trg "${trg}")
endif()
file(WRITE ${prog}/M610.TRG "${trg}")
file(COPY_FILE ${SOURCE_DIR}/tests/chips/M610.dcl ${prog}/M610.DCL)
file(WRITE ${prog}/vexo.ini "[Settings]\nIceType=4\nTargetMCUName=M610\nOpenComDialog=0\n")

set(map "")
if(SOURCE)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${SOURCE} -DFOLDER=${prog} -DBIN=${BIN} -DLIB=${LIB}
                          -DCHIPS=${SOURCE_DIR}/tests/chips -P ${CMAKE_CURRENT_LIST_DIR}/J5BuildCProgram.cmake
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the program did not build")
  endif()
  get_filename_component(stem ${SOURCE} NAME_WE)
  file(READ ${prog}/${stem}.map map)
endif()

# An offset as the macro language writes a number: hexadecimal, H, a leading 0 before a letter.
function(macro_number value out)
  math(EXPR value "${value}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING ${value} 2 -1 digits)
  string(TOUPPER ${digits} digits)
  string(LENGTH ${digits} length)
  while(length LESS 4)
    string(PREPEND digits 0)
    math(EXPR length "${length} + 1")
  endwhile()
  if(digits MATCHES "^[A-F]")
    string(PREPEND digits 0)
  endif()
  set(${out} ${digits}H PARENT_SCOPE)
endfunction()

# The text with its @start:SEGMENT@ and @last:SEGMENT@ replaced from the map's synopsis.
function(map_addresses text out)
  string(REGEX MATCHALL "@(start|last):[^@\n]+@" places "${text}")
  list(REMOVE_DUPLICATES places)
  foreach(place IN LISTS places)
    string(REGEX REPLACE "^@(start|last):(.*)@$" "\\1" which "${place}")
    string(REGEX REPLACE "^@(start|last):(.*)@$" "\\2" segment "${place}")
    string(REPLACE "$" "[$]" pattern "${segment}")
    if(NOT map MATCHES "[0-9A-F][0-9A-F]:([0-9A-F]+) +[0-9A-F][0-9A-F]:([0-9A-F]+) +[0-9A-F]+\\([0-9]+\\) +${pattern}\n")
      message(FATAL_ERROR "the map has no segment ${segment}")
    endif()
    if(which STREQUAL "start")
      macro_number("0x${CMAKE_MATCH_1}" number)
    else()
      macro_number("0x${CMAKE_MATCH_2} - 1" number)
    endif()
    string(REPLACE "${place}" "${number}" text "${text}")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ ${SCRIPT} script)
map_addresses("${script}" script)
file(WRITE ${prog}/session.mcr "${script}")
file(READ ${CHECK} check)
map_addresses("${check}" check)
file(WRITE ${WORK}/check.txt "${check}")

execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY XDG_RUNTIME_DIR=${WORK}
                        XDG_CONFIG_HOME=${WORK}/config LD_LIBRARY_PATH=${BIN} TZ=UTC ${prog}/Vexo /NTD session.mcr
                WORKING_DIRECTORY ${prog} OUTPUT_FILE ${WORK}/transcript.txt ERROR_FILE ${WORK}/errors.txt
                RESULT_VARIABLE status)
if(NOT status EQUAL STATUS)
  file(READ ${WORK}/errors.txt errors)
  message(FATAL_ERROR "Vexo ended with ${status}, not ${STATUS}:\n${errors}")
endif()
execute_process(COMMAND ${FILECHECK} ${WORK}/check.txt --match-full-lines --input-file=${WORK}/transcript.txt
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the transcript ${WORK}/transcript.txt does not match ${CHECK}")
endif()
