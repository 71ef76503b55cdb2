// The numberings by which the debugger names the J5 core's registers, and the
// conversions between them:
// - RegisterId, the register and SFR windows' numbering (0 to 75);
// - the emulator's 16-bit register codes, whose high byte names the group (0x31 the
//   general registers, 0x35 the control registers, 0x36 PSW and EPSW1-3, 0x37 the
//   coprocessor registers);
// - the simulator's register numbers 0 to 47 (sim::kReg... of SimRecords.h); DSR has none
//   and is the data byte sim::kDsrAddress (0xF000);
// - the order in which one bulk read asks the emulator for every register;
// - the evaluator's register ids 1 to 141 (the debug information's numbering).
#pragma once

#include <cstdint>

#include "platform/afx/AfxTypes.h"
#include "simulator/SimRecords.h"

enum RegisterId : int {
  REGID_PSW = 0,
  REGID_EPSW1 = 1,  // EPSW1 to EPSW3
  REGID_CSR = 4,
  REGID_LCSR = 5,
  REGID_ECSR1 = 6,  // ECSR1 to ECSR3
  REGID_DSR = 9,
  REGID_LR = 10,
  REGID_ELR1 = 11,  // ELR1 to ELR3
  REGID_EA = 14,
  REGID_SP = 15,
  REGID_R0 = 16,    // R0 to R15
  REGID_ER0 = 32,   // ER0, ER2, ... ER14 (ER12 is BP, ER14 FP)
  REGID_XR0 = 40,   // XR0, XR4, XR8, XR12
  REGID_QR0 = 44,   // QR0, QR8
  REGID_CR0 = 46,   // CR0 to CR15
  REGID_CER0 = 62,  // CER0, CER2, ... CER14
  REGID_CXR0 = 70,  // CXR0, CXR4, CXR8, CXR12
  REGID_CQR0 = 74,  // CQR0, CQR8
  REGID_COUNT = 76,
};

enum EmulatorRegisterCode : WORD {
  EMUREG_R0 = 0x3100,  // + n for Rn
  EMUREG_LR = 0x3500,
  EMUREG_ELR1 = 0x3501,  // ELR1 to ELR3
  EMUREG_CSR = 0x3505,
  EMUREG_LCSR = 0x3506,
  EMUREG_ECSR1 = 0x3507,  // ECSR1 to ECSR3
  EMUREG_DSR = 0x350B,
  EMUREG_SP = 0x350D,
  EMUREG_EA = 0x350E,
  EMUREG_PSW = 0x3600,
  EMUREG_EPSW1 = 0x3602,  // EPSW1 to EPSW3
  EMUREG_CR0 = 0x3700,    // + n for CRn
};

// The bulk read's request: 32 codes, then CR0 to CR15 when the target has a coprocessor.
constexpr int kBulkReadCount = 32;
constexpr int kBulkReadCountWithCoprocessor = 48;
extern const WORD kBulkReadOrder[kBulkReadCountWithCoprocessor];

// The emulator code of a simulator register number; 0 for the PC (16) and for numbers
// above 47.
WORD EmulatorCodeOfSimNumber(unsigned number);

// The evaluator's register ids that are not plain registers: the PC, the registers of
// the current exception level and the PSW fields.
enum EvaluatorRegisterId : int {
  EVALREG_PC = 1,
  EVALREG_LEVEL_LR = 3,
  EVALREG_LEVEL_CSR = 6,
  EVALREG_LEVEL_PSW = 8,
  EVALREG_ELEVEL = 11,
  EVALREG_HC = 12,  // to 17: HC, MIE, OV, S, Z, C
  EVALREG_C = 17,
};

// The RegisterId of an evaluator id, or -1 for the ids above and those that name no
// register.
int RegisterIdOfEvaluatorId(int id);
// What Change value does with an evaluator id: the register dialog of the RegisterId,
// and how many low bits of the new value it writes (CSR 4, PSW 8, FP the ER14 entry).
// FALSE for the ids it leaves alone: the PC, the registers of the current exception level,
// the PSW fields, the coprocessor aliases 50 to 65 and every id above 141.
struct ChangeableRegister {
  int registerId;
  int bitsWritten;
};
bool FindChangeableRegister(std::uint64_t id, ChangeableRegister* out);
// The evaluator ids of the coprocessor's registers.
constexpr bool IsCoprocessorEvaluatorId(int id) { return (id >= 50 && id <= 65) || (id >= 100 && id <= 129); }
