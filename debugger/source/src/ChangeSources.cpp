// The application's answers to Change value and the tool tip: the evaluator at the
// program counter, and the device's facts as the watch rows read them.
#include "shell/DclLimits.h"
#include "shell/NqBaseApp.h"
#include "source/ChangeSources.h"
#include "target/AnlyExpVexo.h"
#include "target/RegisterCommand.h"
#include "watch/AppWatchSources.h"

namespace {

class CApplicationEvaluations : public CChangeEvaluations {
 public:
  // On failure *pc stays as the caller set it: LocateCodeWindowText ignores the result and goes on
  // with its initial scope 0.
  bool ProgramCounter(DWORD* pc) override {
    CRegisterCommand* registers = GetNqBaseApp()->m_pRegisterCmd;
    if (!registers) return false;
    CPcAddress address;
    if (!registers->GetPC(address).IsOk()) return false;
    *pc = address.GetLinear();
    return true;
  }
  bool Address(const CString& text, DWORD scope, std::uint64_t* address) override {
    // The evaluator keeps the address of its last expression, so GetAddress has to follow this
    // call before anything else is evaluated.
    if (!g_pAnlyExp || !g_pAnlyExp->ExpAddress(text, scope)) return false;
    *address = g_pAnlyExp->GetAddress();
    return true;
  }
  bool Watch(const CString& text, DWORD scope, EXP_MODE mode, watchResult* result) override {
    return m_watch.Evaluate(text, scope, mode, result);
  }

 private:
  CAppWatchSources m_watch;
};

class CApplicationFacts : public CTargetFacts {
 public:
  int DebugMode() override { return GetNqBaseApp()->m_nDebugMode; }
  // Both limits belong to the area: with 0xF000 and 0xFFFF, either address itself gives true.
  bool InSfrArea(DWORD address) override { return DclLimits.sfrStart <= address && address <= DclLimits.sfrEnd; }
  bool SfrAccess(DWORD address, WORD* access) override { return m_watch.SfrAccess(address, access); }
  bool IsWordSfr(const CString& name) override { return m_watch.IsWordSfr(name); }
  bool BitSymbol(const CString& name, DWORD* bitAddress) override {
    // The lookup fills 64 bits, hence the local; the cast keeps the low 32, and a failed lookup
    // leaves *bitAddress alone.
    std::uint64_t bits = 0;
    if (!m_watch.FindBitSymbol(name, &bits)) return false;
    *bitAddress = static_cast<DWORD>(bits);
    return true;
  }

 private:
  CAppWatchSources m_watch;
};

}  // namespace

CChangeEvaluations& ApplicationEvaluations() {
  // Built at the first call and kept until the program exits; callers share this one object and
  // must not delete it.
  static CApplicationEvaluations evaluations;
  return evaluations;
}

CTargetFacts& ApplicationFacts() {
  static CApplicationFacts facts;
  return facts;
}
