// The register values of the target command layer: one small type per register (RegPSW,
// RegER0, RegC ...), each holding one unsigned value of the register's width (a PSW
// field right-aligned in a byte), and the register image, the one process-wide copy of
// every register that a bulk read fills.
//
// Every register but the PC is one row of VEXO_REGISTERS: its name, its width in bits,
// the image field it is read from, and how a write reaches the target:
// - REG_PLAIN: one register of the value's width (emulator code, simulator number);
// - REG_BYTES / REG_COPRO: consecutive byte registers of the general or coprocessor
//   bank, from register n, the least significant byte to the lowest-numbered one;
// - REG_DSR: emulator code 0x350B, on the simulator the data byte 0xF000;
// - REG_FIELD: a field of PSW (position, width), written as the whole PSW.
// The types here and the Get/Set operations of CRegisterCommand are generated from it.
#pragma once

#include <cstdint>
#include <type_traits>

#include "target/RegMap.h"
#include "target/TargetAddress.h"

enum RegisterKind : BYTE { REG_KIND_PLAIN, REG_KIND_BYTES, REG_KIND_DSR, REG_KIND_FIELD };

struct RegisterRow {
  RegisterKind kind;
  WORD code;   // emulator code of the first target register
  BYTE sim;    // simulator number of the first target register
  BYTE parts;  // target registers written
  BYTE shift = 0, bits = 0;  // REG_FIELD: place and width in PSW
};

#define REG_PLAIN(code, sim) (RegisterRow{REG_KIND_PLAIN, code, sim, 1})
#define REG_BYTES(n, parts) (RegisterRow{REG_KIND_BYTES, EMUREG_R0 + (n), sim::kRegR0 + (n), parts})
#define REG_COPRO(n, parts) (RegisterRow{REG_KIND_BYTES, EMUREG_CR0 + (n), sim::kRegCR0 + (n), parts})
#define REG_DSR (RegisterRow{REG_KIND_DSR, EMUREG_DSR, 0, 1})
#define REG_FIELD(shift, bits) (RegisterRow{REG_KIND_FIELD, EMUREG_PSW, sim::kRegPSW, 1, shift, bits})

// X(name, bits, image field, row)
#define VEXO_REGISTERS(X)                                                                                  \
  X(PSW, 8, PSW, REG_PLAIN(EMUREG_PSW, sim::kRegPSW))                                                      \
  X(EPSW1, 8, EPSW[0], REG_PLAIN(EMUREG_EPSW1, sim::kRegEPSW1))                                            \
  X(EPSW2, 8, EPSW[1], REG_PLAIN(EMUREG_EPSW1 + 1, sim::kRegEPSW1 + 1))                                    \
  X(EPSW3, 8, EPSW[2], REG_PLAIN(EMUREG_EPSW1 + 2, sim::kRegEPSW1 + 2))                                    \
  X(C, 1, PSW, REG_FIELD(7, 1))                                                                            \
  X(Z, 1, PSW, REG_FIELD(6, 1))                                                                            \
  X(S, 1, PSW, REG_FIELD(5, 1))                                                                            \
  X(OV, 1, PSW, REG_FIELD(4, 1))                                                                           \
  X(MIE, 1, PSW, REG_FIELD(3, 1))                                                                          \
  X(HC, 1, PSW, REG_FIELD(2, 1))                                                                           \
  X(ELEVEL, 2, PSW, REG_FIELD(0, 2))                                                                       \
  X(LR, 16, LR, REG_PLAIN(EMUREG_LR, sim::kRegLR))                                                         \
  X(ELR1, 16, ELR[0], REG_PLAIN(EMUREG_ELR1, sim::kRegELR1))                                               \
  X(ELR2, 16, ELR[1], REG_PLAIN(EMUREG_ELR1 + 1, sim::kRegELR1 + 1))                                       \
  X(ELR3, 16, ELR[2], REG_PLAIN(EMUREG_ELR1 + 2, sim::kRegELR1 + 2))                                       \
  X(CSR, 8, CSR, REG_PLAIN(EMUREG_CSR, sim::kRegCSR))                                                      \
  X(LCSR, 8, LCSR, REG_PLAIN(EMUREG_LCSR, sim::kRegLCSR))                                                  \
  X(ECSR1, 8, ECSR[0], REG_PLAIN(EMUREG_ECSR1, sim::kRegECSR1))                                            \
  X(ECSR2, 8, ECSR[1], REG_PLAIN(EMUREG_ECSR1 + 1, sim::kRegECSR1 + 1))                                    \
  X(ECSR3, 8, ECSR[2], REG_PLAIN(EMUREG_ECSR1 + 2, sim::kRegECSR1 + 2))                                    \
  X(DSR, 8, DSR, REG_DSR)                                                                                  \
  X(SP, 16, SP, REG_PLAIN(EMUREG_SP, sim::kRegSP))                                                         \
  X(EA, 16, EA, REG_PLAIN(EMUREG_EA, sim::kRegEA))                                                         \
  X(R0, 8, R[0], REG_BYTES(0, 1)) X(R1, 8, R[1], REG_BYTES(1, 1))                                          \
  X(R2, 8, R[2], REG_BYTES(2, 1)) X(R3, 8, R[3], REG_BYTES(3, 1))                                          \
  X(R4, 8, R[4], REG_BYTES(4, 1)) X(R5, 8, R[5], REG_BYTES(5, 1))                                          \
  X(R6, 8, R[6], REG_BYTES(6, 1)) X(R7, 8, R[7], REG_BYTES(7, 1))                                          \
  X(R8, 8, R[8], REG_BYTES(8, 1)) X(R9, 8, R[9], REG_BYTES(9, 1))                                          \
  X(R10, 8, R[10], REG_BYTES(10, 1)) X(R11, 8, R[11], REG_BYTES(11, 1))                                    \
  X(R12, 8, R[12], REG_BYTES(12, 1)) X(R13, 8, R[13], REG_BYTES(13, 1))                                    \
  X(R14, 8, R[14], REG_BYTES(14, 1)) X(R15, 8, R[15], REG_BYTES(15, 1))                                    \
  X(ER0, 16, ER[0], REG_BYTES(0, 2)) X(ER2, 16, ER[1], REG_BYTES(2, 2))                                    \
  X(ER4, 16, ER[2], REG_BYTES(4, 2)) X(ER6, 16, ER[3], REG_BYTES(6, 2))                                    \
  X(ER8, 16, ER[4], REG_BYTES(8, 2)) X(ER10, 16, ER[5], REG_BYTES(10, 2))                                  \
  X(ER12, 16, ER[6], REG_BYTES(12, 2)) X(ER14, 16, ER[7], REG_BYTES(14, 2))                                \
  X(XR0, 32, XR[0], REG_BYTES(0, 4)) X(XR4, 32, XR[1], REG_BYTES(4, 4))                                    \
  X(XR8, 32, XR[2], REG_BYTES(8, 4)) X(XR12, 32, XR[3], REG_BYTES(12, 4))                                  \
  X(QR0, 64, QR[0], REG_BYTES(0, 8)) X(QR8, 64, QR[1], REG_BYTES(8, 8))                                    \
  X(BP, 16, BP, REG_BYTES(12, 2)) X(FP, 16, FP, REG_BYTES(14, 2))                                          \
  X(CR0, 8, CR[0], REG_COPRO(0, 1)) X(CR1, 8, CR[1], REG_COPRO(1, 1))                                      \
  X(CR2, 8, CR[2], REG_COPRO(2, 1)) X(CR3, 8, CR[3], REG_COPRO(3, 1))                                      \
  X(CR4, 8, CR[4], REG_COPRO(4, 1)) X(CR5, 8, CR[5], REG_COPRO(5, 1))                                      \
  X(CR6, 8, CR[6], REG_COPRO(6, 1)) X(CR7, 8, CR[7], REG_COPRO(7, 1))                                      \
  X(CR8, 8, CR[8], REG_COPRO(8, 1)) X(CR9, 8, CR[9], REG_COPRO(9, 1))                                      \
  X(CR10, 8, CR[10], REG_COPRO(10, 1)) X(CR11, 8, CR[11], REG_COPRO(11, 1))                                \
  X(CR12, 8, CR[12], REG_COPRO(12, 1)) X(CR13, 8, CR[13], REG_COPRO(13, 1))                                \
  X(CR14, 8, CR[14], REG_COPRO(14, 1)) X(CR15, 8, CR[15], REG_COPRO(15, 1))                                \
  X(CER0, 16, CER[0], REG_COPRO(0, 2)) X(CER2, 16, CER[1], REG_COPRO(2, 2))                                \
  X(CER4, 16, CER[2], REG_COPRO(4, 2)) X(CER6, 16, CER[3], REG_COPRO(6, 2))                                \
  X(CER8, 16, CER[4], REG_COPRO(8, 2)) X(CER10, 16, CER[5], REG_COPRO(10, 2))                              \
  X(CER12, 16, CER[6], REG_COPRO(12, 2)) X(CER14, 16, CER[7], REG_COPRO(14, 2))                            \
  X(CXR0, 32, CXR[0], REG_COPRO(0, 4)) X(CXR4, 32, CXR[1], REG_COPRO(4, 4))                                \
  X(CXR8, 32, CXR[2], REG_COPRO(8, 4)) X(CXR12, 32, CXR[3], REG_COPRO(12, 4))                              \
  X(CQR0, 64, CQR[0], REG_COPRO(0, 8)) X(CQR8, 64, CQR[1], REG_COPRO(8, 8))

// The unsigned type that holds a value of the width.
template <int Bits>
using RegisterStorage =
    std::conditional_t<(Bits <= 8), BYTE,
                       std::conditional_t<(Bits <= 16), WORD, std::conditional_t<(Bits <= 32), DWORD, ULONGLONG>>>;

#define VEXO_REGISTER_TYPE(name, bits, field, row)  \
  struct Reg##name {                                \
    using Value = RegisterStorage<bits>;            \
    explicit Reg##name(Value value = 0) : m_value(value) {} \
    Value m_value;                                  \
  };
VEXO_REGISTERS(VEXO_REGISTER_TYPE)
#undef VEXO_REGISTER_TYPE

// The register image. BP and FP copy ER12 and ER14, and the ER, XR, QR fields (and their
// coprocessor twins) are composed from the byte registers, at the end of each bulk read
// only; a register pair has its lower-numbered register in its less significant part.
struct RegisterImage {
  CPcAddress PC;  // read and written on its own, never by the bulk read
  BYTE PSW = 0;
  BYTE EPSW[3] = {};
  WORD EA = 0;
  WORD SP = 0;
  BYTE CSR = 0;
  BYTE LCSR = 0;
  BYTE ECSR[3] = {};
  BYTE DSR = 0;
  WORD BP = 0;
  WORD FP = 0;
  WORD LR = 0;
  WORD ELR[3] = {};
  BYTE R[16] = {};
  WORD ER[8] = {};
  DWORD XR[4] = {};
  ULONGLONG QR[2] = {};
  BYTE CR[16] = {};
  WORD CER[8] = {};
  DWORD CXR[4] = {};
  ULONGLONG CQR[2] = {};
};

extern RegisterImage g_RegisterImage;
