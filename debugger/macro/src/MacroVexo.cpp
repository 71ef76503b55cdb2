// The two operations of the macro engine that read the target: a value parameter through
// the expression evaluator, and the IF test's operand against its comparand.
#include "macrorun/MacroVexo.h"

#include <algorithm>

#include "log/LogView.h"
#include "macrorun/MacroRegisters.h"
#include "shell/NqBaseApp.h"
#include "target/AnlyExpVexo.h"
#include "target/DataMemoryAccess.h"
#include "target/GeneralMemoryAccess.h"
#include "target/RegisterCommand.h"

namespace {

// Operand, operator and comparand kinds of an IF line.
constexpr int kKindPc = 250, kKindLastLine = 500, kKindLastLineWord = 501, kKindSfr = 502, kKindMemory = 503,
              kKindEqual = 504, kKindNotEqual = 505, kKindNumber = 506, kKindCVariable = 508;

// A status that is neither 0 nor one with bit 0 (the end of a range) is a failed read.
bool readFailed(const CTargetResult& result) { return !result.IsOk() && !result.TestStatusBit0(); }

// An operator that is neither equal nor not-equal counts as true.
int compare(int op, bool equal) {
  if (op == kKindEqual) return equal ? 1 : 0;
  if (op == kKindNotEqual) return equal ? 0 : 1;
  return 1;
}

// The operand loses its line ends first, since a log line may carry them and the comparand would
// then never match. A comparand without text is taken as empty.
int compareText(int op, CString operand, const MacroParam& comparand) {
  std::string text = operand.str();
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
  return compare(op, text == (comparand.text ? comparand.text : ""));
}

CLogView* logView() { return FirstLogView(); }


// Evaluates the name as C at the current PC and keeps the low 32 bits. On failure the value is
// left untouched.
bool readCVariable(const char* name, ULONGLONG& value) {
  if (!g_pAnlyExp || !name || !g_pAnlyExp->ExpWatch(name, MacroProgramCounter(), EXP_MODE_C)) return false;
  const watchResult* result = g_pAnlyExp->GetWatch();
  if (!result) return false;
  value = result->value & 0xFFFFFFFFu;
  return true;
}

}  // namespace

// Addresses below 10000H go through the data memory and the rest through the general memory, so
// FFFFH and 10000H take different paths. The value is written just on success.
bool ReadMacroMemoryByte(DWORD address, ULONGLONG& value) {
  CNqBaseApp& a = *GetNqBaseApp();
  if (address < 0x10000) {
    if (!a.m_pDataMem) return false;
    CByteCell cell;
    // Reaching the end of a range is not a failure here, so the last byte stays readable.
    if (readFailed(a.m_pDataMem->Seek(CDataAddress(address)))) return false;
    if (readFailed(a.m_pDataMem->ReadByte(cell))) return false;
    value = cell.m_nValue;
    return true;
  }
  if (!a.m_pGeneralMem) return false;
  CCodeByteCell cell;
  if (readFailed(a.m_pGeneralMem->Seek(CGeneralAddress(address)))) return false;
  if (readFailed(a.m_pGeneralMem->ReadByte(cell))) return false;
  value = cell.m_nValue;
  return true;
}

// Gives 0 when there is no register command, which callers cannot tell from a real PC of 0.
DWORD MacroProgramCounter() {
  CRegisterCommand* regs = GetNqBaseApp()->m_pRegisterCmd;
  if (!regs) return 0;
  CPcAddress pc;
  regs->GetPC(pc);
  return pc.GetLinear();
}

// Tries the readings in a fixed order: address, assembler watch, C watch, number. The first that
// succeeds wins, so a text that resolves as an address yields that address and not the contents.
// Returns 1 with the value set, or 0.
int CMacroVexo::EvaluateExpression(int /*kind*/, const char* text, ULONGLONG& value) {
  if (!g_pAnlyExp || !text) return 0;
  const DWORD pc = MacroProgramCounter();
  if (g_pAnlyExp->ExpAddress(text, pc)) {
    value = g_pAnlyExp->GetAddress();
    return 1;
  }
  for (EXP_MODE mode : {EXP_MODE_ASM, EXP_MODE_C}) {
    if (!g_pAnlyExp->ExpWatch(text, pc, mode)) continue;
    if (const watchResult* result = g_pAnlyExp->GetWatch()) {
      value = result->value;
      return 1;
    }
  }
  if (g_pAnlyExp->ExpNumber(text, pc)) {
    value = g_pAnlyExp->GetNumber();
    return 1;
  }
  return 0;
}

// Returns 1 when the IF test holds and 0 when it does not; too few parameters or an operand that
// cannot be read also give 0. The parameters are operand, operator and comparand, in that order.
int CMacroVexo::ResolveNames(MacroInfo& info) {
  if (info.params.GetSize() < 3) return 0;
  const MacroParam& operand = info.params[0];
  const int op = info.params[1].kind;
  const MacroParam& comparand = info.params[2];
  ULONGLONG value = 0;
  const int kind = operand.kind;
  // Kinds 1 to 79 are passed on unchanged as register numbers.
  if (kind >= 1 && kind <= 79) {
    if (!ReadMacroRegister(kind, value)) return 0;
  } else if (kind == kKindPc) {
    value = MacroProgramCounter();
  } else if (kind == kKindLastLine) {
    // The text operands return from their own branch, so the number check below does not apply to
    // them. Without a log view an empty text is compared.
    CLogView* view = logView();
    return compareText(op, view ? view->GetLastLine() : CString(), comparand);
  } else if (kind == kKindLastLineWord) {
    const int n = static_cast<int>(operand.value & 0xFFFFFFFFu);
    if (n == 0) return 0;
    CLogView* view = logView();
    return compareText(op, view ? view->GetLastLineWord(n) : CString(), comparand);
  } else if (kind == kKindSfr) {
    if (!ReadMacroSfr(operand.text, value)) return 0;
  } else if (kind == kKindMemory) {
    if (!ReadMacroMemoryByte(static_cast<DWORD>(operand.value), value)) return 0;
  } else if (kind == kKindCVariable) {
    if (!readCVariable(operand.text, value)) return 0;
  }
  // A numeric operand that was read counts as true when the comparand is not a number.
  if (comparand.kind != kKindNumber) return 1;
  // Just the low 32 bits count, so a sign-extended FFFFFFFFFFFFFFFFH equals FFFFFFFFH.
  return compare(op, (comparand.value & 0xFFFFFFFFu) == (value & 0xFFFFFFFFu));
}
