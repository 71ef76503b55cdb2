// The target information check of start-up (and of a target brought back after a power
// event): the target information file, the on-chip values of kinds 5, 7 and 8, the ID
// register of debug mode 1, the Tool menu items of the target's functions and a new
// trace memory object for the target information read.
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "shell/VexoProfile.h"
#include "target/TraceMemoryCommand.h"

BOOL CNqBaseApp::CheckTargetInformation() {
  if (!ReadTargetInfoFile()) return FALSE;
  if ((m_nIceType == 5 || m_nIceType == 7 || m_nIceType == 8) && !ReadVamroTargetInfo()) return FALSE;
  if (m_nDebugMode != 0 && m_strIdRegister != m_strDebugId && m_strIdRegister != "XX") {
    ShowMessageId(IDS_INVALID_ID_REGISTER, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
    return FALSE;
  }
  AddTargetToolMenuItems();
  delete m_pTraceMemCmd;
  // Without trace memory the object reads nothing from the target.
  m_pTraceMemCmd = new CTraceMemoryCommand(m_bHasTrace ? m_bRunning : TRUE);
  if (m_bHasTrace && !m_bRunning && ReadSetting(*this, IntSetting::ExitOnEmulation) == 0) m_pTraceMemCmd->SetTraceMode();
  if (m_nIceType == 4) m_bHasExtBreak = 0;
  return TRUE;
}
