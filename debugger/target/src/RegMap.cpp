#include "target/RegMap.h"

const WORD kBulkReadOrder[kBulkReadCountWithCoprocessor] = {
    EMUREG_PSW,      EMUREG_EPSW1,    EMUREG_EPSW1 + 1, EMUREG_EPSW1 + 2, EMUREG_LR,         EMUREG_ELR1,
    EMUREG_ELR1 + 1, EMUREG_ELR1 + 2, EMUREG_SP,        EMUREG_EA,        EMUREG_CSR,        EMUREG_LCSR,
    EMUREG_ECSR1,    EMUREG_ECSR1 + 1, EMUREG_ECSR1 + 2, EMUREG_DSR,
    // R0 to R15, then CR0 to CR15
    0x3100, 0x3101, 0x3102, 0x3103, 0x3104, 0x3105, 0x3106, 0x3107,
    0x3108, 0x3109, 0x310A, 0x310B, 0x310C, 0x310D, 0x310E, 0x310F,
    0x3700, 0x3701, 0x3702, 0x3703, 0x3704, 0x3705, 0x3706, 0x3707,
    0x3708, 0x3709, 0x370A, 0x370B, 0x370C, 0x370D, 0x370E, 0x370F,
};

WORD EmulatorCodeOfSimNumber(unsigned number) {
  if (number < sim::kRegPC) return static_cast<WORD>(EMUREG_R0 + number);
  if (number >= sim::kRegCR0 && number < sim::kRegisterCount) return static_cast<WORD>(EMUREG_CR0 + number - sim::kRegCR0);
  if (number >= sim::kRegLR && number < sim::kRegCSR) return static_cast<WORD>(EMUREG_LR + number - sim::kRegLR);
  if (number >= sim::kRegCSR && number < sim::kRegPSW) return static_cast<WORD>(EMUREG_CSR + number - sim::kRegCSR);
  if (number == sim::kRegPSW) return EMUREG_PSW;
  if (number >= sim::kRegEPSW1 && number < sim::kRegSP) return static_cast<WORD>(EMUREG_EPSW1 + number - sim::kRegEPSW1);
  if (number == sim::kRegSP) return EMUREG_SP;
  if (number == sim::kRegEA) return EMUREG_EA;
  return 0;
}
