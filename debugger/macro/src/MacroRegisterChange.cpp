// C and CPC: a new value for one register, SFR or SFR bit, and a new program counter, each
// followed by the refresh of the windows that show what changed. A change that succeeds
// writes nothing to the log.
#include <cctype>
#include <string>

#include "frame/ViewFrames.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroAddressChecks.h"
#include "macrorun/MacroBodyFamilies.h"
#include "macrorun/MacroLog.h"
#include "macrorun/MacroRegisters.h"
#include "macrorun/MacroRun.h"
#include "macrorun/MacroVexo.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/RegisterCommand.h"

namespace {

constexpr int kCodeC = 201, kCodeCpc = 203;
constexpr int kKindName = 316;

CNqBaseApp& app() { return *GetNqBaseApp(); }


// Everything that shows a register, an SFR or a value derived from them.
void refreshAfterRegisterChange() {
  if (CRegisterCommand* regs = app().m_pRegisterCmd) regs->ReadPC();
  RedrawFirstViewsOf({g_pRegisterTemplate, g_pRegister2Template});
  UpdateDocumentsOf({g_pSfrTemplate, g_pWatchTemplate, g_pDataTemplate});
  UpdateStatusAll();
  RedrawFirstViewsOf({g_pDasmTemplate, g_pSourceTemplate});
  UpdateDocumentsOf({g_pStackTemplate});
}

void changeRegister(CMainFrame& frame, int kind, ULONGLONG value) {
  if (IsMacroCoprocessorRegister(kind) && !app().m_bHasCoprocessor) return MacroLogError(frame, IDS_INVALID_ID);
  // Compared before any narrowing: a value with bits above the register's is refused.
  if (value > MacroRegisterMaximum(kind)) return MacroLogError(frame, IDS_VALUE_OUT_OF_RANGE);
  if (WriteMacroRegister(kind, value)) refreshAfterRegisterChange();
}

void changeRegisterOrSfr(CMainFrame& frame, MacroInfo& info) {
  if (info.params.GetSize() == 0) return;
  const MacroParam target = info.params[0];
  const ULONGLONG value = info.params.GetSize() > 1 ? info.params[1].value : 0;
  if (target.kind >= 1 && target.kind <= 79) return changeRegister(frame, target.kind, value);
  if (target.kind != kKindName) return refreshAfterRegisterChange();
  const MacroSfrChange change = ChangeMacroSfr(target.text, value);
  MacroLogText(frame, change.log);
  // Whatever the change writes says why a name was not written.
  if (!change.log.empty()) MacroCommandError(frame, change.log);
  if (change.refresh) refreshAfterRegisterChange();
}

void changeProgramCounter(CMainFrame& frame, MacroInfo& info) {
  if (info.params.GetSize() == 0) return;
  const DWORD linear = static_cast<DWORD>(info.params[0].value) & 0xFFFFFF;
  const unsigned segment = linear >> 16, offset = linear & 0xFFFF;
  if (!IsMacroProgramCounterArea(linear))
    return MacroLogError(frame, platform::format("\r\n%02XH:%04XH : ", segment, offset), IDS_REGION_REFUSED);
  // The program counter is always even.
  frame.ApplyProgramCounter(CPcAddress(static_cast<WORD>(offset & ~1u), static_cast<BYTE>(segment)));
}

}  // namespace

void AddRegisterChangeBodies(MacroBodyTable& bodies) {
  bodies[kCodeC] = changeRegisterOrSfr;
  bodies[kCodeCpc] = changeProgramCounter;
}
