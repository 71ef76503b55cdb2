# The shell of `toolprompt j5.sh`: the tool set's programs first on PATH, and the folders
# the tools would take anyway, named for programs and scripts that read the variables.
# toolprompt puts the program folder for %1, the C include folder for %2, the device
# definition folder for %3 and the library folder for %4. Trel takes each run-time library
# from the library folder's folder of the program's core and variant (Zq-J5-100/sw ...).
export PATH=%1:"$PATH"
export INCLJ5=%2 DCL=%3 SORVI=%4
