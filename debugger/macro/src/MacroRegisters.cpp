#include "macrorun/MacroRegisters.h"

#include "shell/NqBaseApp.h"
#include "target/RegMap.h"
#include "target/RegisterCommand.h"

namespace {

// Kinds of the registers that depend on the exception level.
constexpr int kKindEpsw = 2, kKindElr = 7, kKindEcsr = 13;

// The RegisterId of a kind that names one register, -1 otherwise.
int registerIdOfKind(int kind) {
  struct Span {
    int firstKind, lastKind, firstId;
  };
  static constexpr Span kSpans[] = {
      {1, 1, REGID_PSW},     {3, 5, REGID_EPSW1}, {6, 6, REGID_LR},    {8, 10, REGID_ELR1}, {11, 11, REGID_CSR},
      {12, 12, REGID_LCSR},  {14, 16, REGID_ECSR1}, {17, 17, REGID_DSR}, {18, 18, REGID_EA}, {19, 34, REGID_R0},
      {35, 42, REGID_ER0},   {43, 46, REGID_XR0}, {47, 48, REGID_QR0}, {49, 64, REGID_CR0}, {65, 72, REGID_CER0},
      {73, 76, REGID_CXR0},  {77, 78, REGID_CQR0}, {79, 79, REGID_SP},
  };
  for (const Span& s : kSpans)
    if (kind >= s.firstKind && kind <= s.lastKind) return s.firstId + (kind - s.firstKind);
  return -1;
}

bool readById(int id, ULONGLONG& value) {
  CRegisterCommand* regs = GetNqBaseApp()->m_pRegisterCmd;
  if (!regs) return false;
  ULONGLONG read = 0;
  regs->GetById(id, &read);
  // Status 1 (end of range) still delivered the value.
  if (!regs->IsOk() && !regs->TestStatusBit0()) return false;
  value = read;
  return true;
}

}  // namespace

int ReadMacroRegister(int kind, ULONGLONG& value) {
  if (kind == kKindEpsw || kind == kKindElr || kind == kKindEcsr) {
    ULONGLONG psw = 0;
    if (!readById(REGID_PSW, psw)) return 0;
    const int level = static_cast<int>(psw & 3);
    if (level == 0) {
      if (kind == kKindEpsw) {
        value = 0xFF;
        return 1;
      }
      return readById(kind == kKindElr ? REGID_LR : REGID_LCSR, value);
    }
    const int first = kind == kKindEpsw ? REGID_EPSW1 : kind == kKindElr ? REGID_ELR1 : REGID_ECSR1;
    return readById(first + level - 1, value);
  }
  const int id = registerIdOfKind(kind);
  return id >= 0 && readById(id, value);
}
