# One corpus test of j5_add_fuzz, run by CMake in script mode: the target over its seeds
# with a temporary folder of its own (TMPDIR), which must be as empty afterwards as it was
# before, so that no run of the suite leaves a work folder behind.
#   -DTARGET=program -DSEEDS=file|file|... -DTMP=folder
file(REMOVE_RECURSE ${TMP})
file(MAKE_DIRECTORY ${TMP})
string(REPLACE "|" ";" seeds "${SEEDS}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${TMP} ${TARGET} ${seeds} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TARGET} ended with ${status}")
endif()
file(GLOB left LIST_DIRECTORIES true ${TMP}/* ${TMP}/.*)
if(left)
  message(FATAL_ERROR "the run left in the temporary folder: ${left}")
endif()
file(REMOVE_RECURSE ${TMP})
