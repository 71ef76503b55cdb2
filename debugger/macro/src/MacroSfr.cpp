#include "macrorun/MacroRegisters.h"

int ReadMacroSfr(const char* /*name*/, ULONGLONG& value) {
  value = 0;
  return 1;
}
