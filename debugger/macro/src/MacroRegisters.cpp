#include "macrorun/MacroRegisters.h"

#include <string>

#include "shell/NqBaseApp.h"
#include "target/RegMap.h"
#include "target/RegisterCommand.h"

namespace {

// Kinds of the registers that depend on the exception level.
constexpr int kKindEpsw = 2, kKindElr = 7, kKindEcsr = 13;
constexpr int kKindCsr = 11, kKindEcsr3 = 16;

// One row per run of kinds that name registers of one family: the first kind's
// RegisterId, the family's name and width, and for numbered families the first number
// and the step between two (R0, R1 ...; ER0, ER2 ...).
struct Span {
  int firstKind, lastKind, firstId;
  const char* name;
  int bits, firstNumber, step;
};
constexpr int kSingle = -1;
constexpr Span kSpans[] = {
    {1, 1, REGID_PSW, "PSW", 8, kSingle, 0},       {2, 2, -1, "EPSW", 8, kSingle, 0},
    {3, 5, REGID_EPSW1, "EPSW", 8, 1, 1},          {6, 6, REGID_LR, "LR", 16, kSingle, 0},
    {7, 7, -1, "ELR", 16, kSingle, 0},             {8, 10, REGID_ELR1, "ELR", 16, 1, 1},
    {11, 11, REGID_CSR, "CSR", 8, kSingle, 0},     {12, 12, REGID_LCSR, "LCSR", 8, kSingle, 0},
    {13, 13, -1, "ECSR", 8, kSingle, 0},           {14, 16, REGID_ECSR1, "ECSR", 8, 1, 1},
    {17, 17, REGID_DSR, "DSR", 8, kSingle, 0},     {18, 18, REGID_EA, "EA", 16, kSingle, 0},
    {19, 34, REGID_R0, "R", 8, 0, 1},              {35, 42, REGID_ER0, "ER", 16, 0, 2},
    {43, 46, REGID_XR0, "XR", 32, 0, 4},           {47, 48, REGID_QR0, "QR", 64, 0, 8},
    {49, 64, REGID_CR0, "CR", 8, 0, 1},            {65, 72, REGID_CER0, "CER", 16, 0, 2},
    {73, 76, REGID_CXR0, "CXR", 32, 0, 4},         {77, 78, REGID_CQR0, "CQR", 64, 0, 8},
    {79, 79, REGID_SP, "SP", 16, kSingle, 0},
};

const Span* spanOf(int kind) {
  for (const Span& s : kSpans)
    if (kind >= s.firstKind && kind <= s.lastKind) return &s;
  return nullptr;
}

// The RegisterId of a kind that names one register, -1 otherwise.
int registerIdOfKind(int kind) {
  const Span* s = spanOf(kind);
  return s && s->firstId >= 0 ? s->firstId + (kind - s->firstKind) : -1;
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

// The RegisterId a kind stands for at the current exception level: EPSW, ELR and ECSR
// name the register of the level (at level 0 ELR and ECSR name LR and LCSR, EPSW none).
// kNoRegister when the kind names none, kPswUnread when the PSW could not be read.
constexpr int kNoRegister = -1, kPswUnread = -2;
int registerIdAtLevel(int kind) {
  if (kind != kKindEpsw && kind != kKindElr && kind != kKindEcsr) return registerIdOfKind(kind);
  ULONGLONG psw = 0;
  if (!readById(REGID_PSW, psw)) return kPswUnread;
  const int level = static_cast<int>(psw & 3);
  if (level == 0) return kind == kKindEpsw ? kNoRegister : kind == kKindElr ? REGID_LR : REGID_LCSR;
  const int first = kind == kKindEpsw ? REGID_EPSW1 : kind == kKindElr ? REGID_ELR1 : REGID_ECSR1;
  return first + level - 1;
}

}  // namespace

int ReadMacroRegister(int kind, ULONGLONG& value) {
  const int id = registerIdAtLevel(kind);
  if (id == kNoRegister && kind == kKindEpsw) {
    value = 0xFF;  // no EPSW at level 0
    return 1;
  }
  return id >= 0 && readById(id, value);
}

bool WriteMacroRegister(int kind, ULONGLONG value) {
  CRegisterCommand* regs = GetNqBaseApp()->m_pRegisterCmd;
  if (!regs) return false;
  const int id = registerIdAtLevel(kind);
  if (id == kNoRegister) return true;
  if (id < 0) return false;
  return regs->SetById(id, value).IsOk();
}

ULONGLONG MacroRegisterMaximum(int kind) {
  const Span* s = spanOf(kind);
  if (!s) return 0;
  // The code segment registers (CSR, LCSR, ECSR, ECSR1-3) hold a byte but take only the
  // sixteen segments.
  if (kind >= kKindCsr && kind <= kKindEcsr3) return 0xF;
  return s->bits >= 64 ? ~0ull : (1ull << s->bits) - 1;
}

std::string MacroRegisterName(int kind) {
  const Span* s = spanOf(kind);
  if (!s) return "";
  if (s->firstNumber == kSingle) return s->name;
  return s->name + std::to_string(s->firstNumber + (kind - s->firstKind) * s->step);
}

int MacroRegisterBits(int kind) {
  const Span* s = spanOf(kind);
  return s ? s->bits : 0;
}

bool IsMacroCoprocessorRegister(int kind) { return kind >= 49 && kind <= 78; }
