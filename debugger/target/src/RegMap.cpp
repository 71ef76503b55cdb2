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

namespace {

// The evaluator ids that name a register of the windows, run by run: the first and last
// id, the RegisterId of the first, the low bits a change keeps, and whether Change value
// offers it (the coprocessor aliases 50 to 65 are read, never changed).
struct EvaluatorRun {
  int firstId, lastId, firstRegister, bitsWritten;
  bool changeable;
};
constexpr EvaluatorRun kEvaluatorRuns[] = {
    {2, 2, REGID_LR, 16, true},          {4, 4, REGID_CSR, 4, true},          {5, 5, REGID_LCSR, 4, true},
    {7, 7, REGID_PSW, 8, true},          {9, 9, REGID_SP, 16, true},          {10, 10, REGID_EA, 16, true},
    {20, 35, REGID_R0, 8, true},         {36, 43, REGID_ER0, 16, true},       {44, 47, REGID_XR0, 32, true},
    {48, 49, REGID_QR0, 64, true},       {50, 65, REGID_CR0, 8, false},       {100, 115, REGID_CR0, 8, true},
    {116, 123, REGID_CER0, 16, true},    {124, 127, REGID_CXR0, 32, true},    {128, 129, REGID_CQR0, 64, true},
    {130, 132, REGID_ELR1, 16, true},    {133, 135, REGID_ECSR1, 4, true},    {136, 138, REGID_EPSW1, 8, true},
    {139, 139, REGID_ER0 + 7, 16, true}, {140, 140, REGID_ER0 + 6, 16, true}, {141, 141, REGID_DSR, 8, true},
};

const EvaluatorRun* runOf(std::uint64_t id) {
  for (const EvaluatorRun& run : kEvaluatorRuns)
    if (id >= static_cast<std::uint64_t>(run.firstId) && id <= static_cast<std::uint64_t>(run.lastId)) return &run;
  return nullptr;
}

}  // namespace

int RegisterIdOfEvaluatorId(int id) {
  const EvaluatorRun* run = id >= 0 ? runOf(static_cast<std::uint64_t>(id)) : nullptr;
  return run ? run->firstRegister + id - run->firstId : -1;
}

bool FindChangeableRegister(std::uint64_t id, ChangeableRegister* out) {
  const EvaluatorRun* run = runOf(id);
  if (!run || !run->changeable) return false;
  out->registerId = run->firstRegister + static_cast<int>(id) - run->firstId;
  out->bitsWritten = run->bitsWritten;
  return true;
}
