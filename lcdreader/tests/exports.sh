#!/bin/sh
# The dynamic symbols libJorvel defines, less the linker's own markers, must be the three
# reader functions.
set -eu
got=$(nm -D --defined-only "$1" | awk '{print $3}' | grep -v -x -E '_init|_fini|_edata|_end|__bss_start' | sort)
want=$(printf 'CloseMmfFile\nOpenMmfFile\nReadLcdData_Mmf\n')
if [ "$got" != "$want" ]; then
  echo "libJorvel exports:"; echo "$got"
  exit 1
fi
