# Writes the debugger's segment-list file of the run-time libraries (cmake -P): every code
# segment that a routine of SOURCE's assembly files defines, so that Step in runs a call
# into the library whole when "C library is stepped over always" is set.
# -D SOURCE  toolchain/runtime
#    OUTPUT  the segment-list file
cmake_minimum_required(VERSION 3.25)
file(GLOB sources "${SOURCE}/*.asm")
list(SORT sources)
set(names)
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "^[$][$]J5_[^ \t]+[ \t]+SEGMENT[ \t]+CODE")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[ \t].*" "" name "${line}")
    list(APPEND names "${name}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES names)
list(LENGTH names count)
set(text "; The code segments of the C run-time library's routines, for the target information\n")
string(APPEND text "; files' STEPIN_SKIP_SEG.\n[EMULIB]\nNUMBER=${count}\n")
set(i 0)
foreach(name IN LISTS names)
  string(APPEND text "EMUSEG${i}=${name}\n")
  math(EXPR i "${i} + 1")
endforeach()
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
