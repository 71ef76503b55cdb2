// Run > Change program counter: the dialog asks for the new program counter; on OK it is
// written to the target and every window that shows it follows. Cancel changes nothing.
#include "frame/MainFrame.h"
#include "frame/PcChangeDialog.h"
#include "frame/ViewFrames.h"
#include "shell/NqBaseApp.h"
#include "target/RegisterCommand.h"

void CMainFrame::OnRunChangePc() {
  CPcChangeDialog dialog;
  GetNqBaseApp()->m_pRegisterCmd->GetPC(dialog.m_pc);
  if (dialog.DoModal() != IDOK) return;
  ApplyProgramCounter(dialog.m_pc);
}

// The disassembly windows show the new address with their cursor on it (they redraw at
// the program counter), the status windows their PC line.
void CMainFrame::ApplyProgramCounter(const CPcAddress& pc) {
  GetNqBaseApp()->m_pRegisterCmd->SetPC(pc);
  UpdateDocumentsOf({g_pSourceTemplate});
  RedrawFirstViewsOf({g_pDasmTemplate});
  UpdateStatusPc();
  UpdateDocumentsOf({g_pWatchTemplate});
  RedrawFirstViewsOf({g_pRegisterTemplate, g_pRegister2Template});
  UpdateDocumentsOf({g_pStackTemplate});
}
