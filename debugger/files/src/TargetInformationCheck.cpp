// The target information check of start-up (and of a target brought back after a power
// event): the target information file, the on-chip values of kinds 5, 7 and 8, the ID
// register of debug mode 1 and the Tool menu items of the target's functions.
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

BOOL CNqBaseApp::CheckTargetInformation() {
  if (!ReadTargetInfoFile()) return FALSE;
  if ((m_nIceType == 5 || m_nIceType == 7 || m_nIceType == 8) && !ReadVamroTargetInfo()) return FALSE;
  if (m_nDebugMode != 0 && m_strIdRegister != m_strDebugId && m_strIdRegister != "XX") {
    ShowMessageId(IDS_INVALID_ID_REGISTER, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
    return FALSE;
  }
  AddTargetToolMenuItems();
  // The trace memory command is made here once the trace layer exists.
  if (m_nIceType == 4) m_bHasExtBreak = 0;
  return TRUE;
}
