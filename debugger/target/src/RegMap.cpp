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

int RegisterIdOfEvaluatorId(int id) {
  struct Run {
    int firstId, lastId, firstRegister;
  };
  static constexpr Run kRuns[] = {
      {2, 2, REGID_LR},          {4, 4, REGID_CSR},         {5, 5, REGID_LCSR},        {7, 7, REGID_PSW},
      {9, 9, REGID_SP},          {10, 10, REGID_EA},        {20, 35, REGID_R0},        {36, 43, REGID_ER0},
      {44, 47, REGID_XR0},       {48, 49, REGID_QR0},       {50, 65, REGID_CR0},       {100, 115, REGID_CR0},
      {116, 123, REGID_CER0},    {124, 127, REGID_CXR0},    {128, 129, REGID_CQR0},    {130, 132, REGID_ELR1},
      {133, 135, REGID_ECSR1},   {136, 138, REGID_EPSW1},   {139, 139, REGID_ER0 + 7}, {140, 140, REGID_ER0 + 6},
      {141, 141, REGID_DSR},
  };
  for (const Run& run : kRuns)
    if (id >= run.firstId && id <= run.lastId) return run.firstRegister + id - run.firstId;
  return -1;
}
