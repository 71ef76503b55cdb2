# Builds the run-time libraries of one core and variant with the project's own Kasmo and
# Sorvi (cmake -P). Every routine and helper is a module of its own, so that a link takes
# only what it calls: each is assembled from its family source through a one-line stub
# named after the module (the module name is the source file's name).
#
# -D KASMO, SORVI   the programs
#    SOURCE          toolchain/runtime
#    WORK            a folder for the stubs and objects of this variant
#    OUTPUT          the variant's library folder: longj5.lib, floatj5.lib, doublej5.lib
#                    and startup.obj land there
#    CORE            RTJ5 or RTZQ (the device file)
#    VARIANT         sw, sn, lw or ln
#    HELPERS         "module:source:lib" for the modules that are no routine of
#                    conventions.txt
cmake_minimum_required(VERSION 3.25)

string(SUBSTRING "${VARIANT}" 0 1 model)
string(SUBSTRING "${VARIANT}" 1 1 window)
set(large 0)
if(model STREQUAL "l")
  set(large 1)
endif()
set(nowindow 0)
if(window STREQUAL "n")
  set(nowindow 1)
endif()
set(zq 0)
if(CORE STREQUAL "RTZQ")
  set(zq 1)
endif()

file(MAKE_DIRECTORY "${WORK}" "${OUTPUT}")

# name:source:lib for every module, routines from the conventions table first.
set(modules)
file(STRINGS "${SOURCE}/conventions.txt" rows REGEX "^[0-9]")
foreach(row IN LISTS rows)
  string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
  list(GET fields 1 name)
  list(GET fields 2 source)
  list(GET fields 3 lib)
  list(APPEND modules "${name}:${source}:${lib}:routine")
endforeach()
foreach(helper IN LISTS HELPERS)
  list(APPEND modules "${helper}:helper")
endforeach()

set(long_objects)
set(float_objects)
foreach(entry IN LISTS modules)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 source)
  list(GET parts 2 lib)
  list(GET parts 3 kind)
  string(TOUPPER "${name}" upper)
  set(stub "${WORK}/${name}.asm")
  file(WRITE "${stub}.new" "        INCLUDE (${source}.asm)\n")
  file(COPY_FILE "${stub}.new" "${stub}" ONLY_IF_DIFFERENT)
  file(REMOVE "${stub}.new")
  set(object "${WORK}/${name}.obj")
  # The device files lie in SOURCE, where Kasmo looks first.
  execute_process(
    COMMAND "${KASMO}" "${stub}" "/I${SOURCE}" "/DEFZQCORE=${zq}" "/DEFLMODEL=${large}"
            "/DEFNOWINDOW=${nowindow}" "/DEFMODULE=M_${upper}" "/DEFNAME=__${name}j5${model}${window}"
            "/O${object}" /NPR
    WORKING_DIRECTORY "${SOURCE}"
    INPUT_FILE /dev/null
    OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE status)
  # The core "J5" is accepted with warning 41 on every module; nothing else may warn.
  string(REGEX REPLACE "[^\n]*Warning 41 [^\n]*" "" unexpected "${log}")
  if(NOT (status EQUAL 0 OR status EQUAL 1) OR unexpected MATCHES "(Error|Warning) [0-9]")
    message(FATAL_ERROR "Kasmo failed on module ${name} (${VARIANT}, ${CORE}):\n${log}")
  endif()
  if(lib STREQUAL "long")
    list(APPEND long_objects "+${object}")
  else()
    list(APPEND float_objects "+${object}")
  endif()
  if(name STREQUAL "startup")
    file(COPY_FILE "${object}" "${OUTPUT}/startup.obj")
  endif()
endforeach()

# Sorvi keeps the previous library as .lbk; a library built anew starts without one.
function(make_library file objects)
  set(library "${OUTPUT}/${file}")
  file(REMOVE "${library}" "${OUTPUT}/${file}.lbk")
  string(REPLACE ".lib" ".lst" listing "${WORK}/${file}")
  execute_process(
    COMMAND "${SORVI}" "${library}" ${objects} ",${listing};"
    INPUT_FILE /dev/null
    OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Sorvi failed on ${library}:\n${log}")
  endif()
endfunction()

make_library(longj5.lib "${long_objects}")
# FASTFLOAT programs search floatj5.lib: the same routines, so /Ff never changes a result.
make_library(floatj5.lib "${float_objects}")
make_library(doublej5.lib "${float_objects}")
