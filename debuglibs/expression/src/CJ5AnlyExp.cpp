// The evaluator class: settings, the calling order of the Exp calls, and the one
// process-wide evaluation state they share.
#include "lumevo/CJ5AnlyExp.h"
#include "lumevo/OneLineAsm.h"

#include "ExpGrammar.h"
#include "ExpState.h"

namespace lumevo {

ExpState& expState() {
  static ExpState state;
  return state;
}

void resetParse(int mode, const CString& text, DWORD codeAddress) {
  ExpState& s = expState();
  s.text = text.str();
  s.pos = 0;
  s.mode = mode;
  s.modeSent = false;
  s.codeAddress = codeAddress;
  s.error = 0;
  s.result = 0;
  s.list.clear();
  s.watch = watchResult{};
  s.operands.clear();
  s.casts.clear();
  s.typedefs.clear();
}

bool runParse(int mode, const CString& text, DWORD codeAddress) {
  resetParse(mode, text, codeAddress);
  ExpState& s = expState();
  int outcome = expparse();
  if (outcome == 1) expFail(EXP_ERR_SYNTAX);
  if (outcome == 2) expFail(EXP_ERR_STACK);
  bool ok = outcome == 0 && s.error == 0;
  // Operands live only for one parse.
  s.operands.clear();
  s.casts.clear();
  s.typedefs.clear();
  return ok;
}

namespace {

// A C attempt, then the assembler attempt whose outcome stands.
// Every evaluation needs an object to call back; the caller serves when none is current.
void adopt(CJ5AnlyExp* caller) {
  if (!expState().evaluator) expState().evaluator = caller;
}

bool parseEither(int cMode, int asmMode, const CString& text, DWORD codeAddress) {
  return runParse(cMode, text, codeAddress) || runParse(asmMode, text, codeAddress);
}

}  // namespace
}  // namespace lumevo

using namespace lumevo;

CJ5AnlyExp::CJ5AnlyExp(CQuarn* store) {
  ExpState& s = expState();
  s.store = store;
  s.evaluator = this;
  m_results.RemoveAll();
}

CJ5AnlyExp::~CJ5AnlyExp() {
  ExpState& s = expState();
  s.operands.clear();
  s.casts.clear();
  // A library whose evaluator is gone calls nobody back; the next object that
  // evaluates becomes the current one.
  if (s.evaluator == this) s.evaluator = nullptr;
  m_results.RemoveAll();
}

int CJ5AnlyExp::ExpAddress(CString text, DWORD codeAddress) {
  adopt(this);
  bool ok = parseEither(MODE_C_ADDRESS, MODE_ASM_ADDRESS, text, codeAddress);
  m_errNo = static_cast<ExpJ5ErrCodeNumber>(expState().error);
  if (ok) m_address = expState().result;
  return ok ? 1 : 0;
}

int CJ5AnlyExp::ExpNumber(CString text, DWORD codeAddress) {
  adopt(this);
  bool ok = parseEither(MODE_C_NUMBER, MODE_ASM_NUMBER, text, codeAddress);
  m_errNo = static_cast<ExpJ5ErrCodeNumber>(expState().error);
  if (ok) m_number = expState().result;
  return ok ? 1 : 0;
}

int CJ5AnlyExp::ExpNumList(CString text, DWORD codeAddress) {
  adopt(this);
  bool ok = parseEither(MODE_C_LIST, MODE_ASM_LIST, text, codeAddress);
  m_errNo = static_cast<ExpJ5ErrCodeNumber>(expState().error);
  if (ok) {
    m_results.RemoveAll();
    for (DWORD v : expState().list) m_results.Add(v);
  }
  return ok ? 1 : 0;
}

int CJ5AnlyExp::ExpWatch(CString text, DWORD codeAddress, EXP_MODE mode) {
  adopt(this);
  ExpState& s = expState();
  s.watch = watchResult{};
  if (mode != EXP_MODE_ASM && mode != EXP_MODE_C) return 0;
  bool ok = runParse(mode == EXP_MODE_C ? MODE_C_WATCH : MODE_ASM_WATCH, text, codeAddress);
  m_errNo = static_cast<ExpJ5ErrCodeNumber>(s.error);
  if (ok) m_watch = &s.watch;
  return ok ? 1 : 0;
}

watchResult* CJ5AnlyExp::GetWatch() { return m_watch; }

int CJ5AnlyExp::ExpAssemble(CString line, DWORD codeAddress) {
  adopt(this);
  ExpState& s = expState();
  COneLineAsm assembler(s.store);
  int error = assembler.Assemble(line, codeAddress, m_radix, m_dotValue, m_results);
  m_errNo = static_cast<ExpJ5ErrCodeNumber>(error);
  return error == 0 ? 1 : 0;
}
