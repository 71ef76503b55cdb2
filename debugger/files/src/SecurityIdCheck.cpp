// The security ID of a protected chip on the on-chip debug emulator: the project's ID is
// sent, and while the chip stays protected the user is asked for another one or for the
// erase of the flash and its security setting. The ID stays in memory (and in the
// project file); it is never written to a log.
#include <algorithm>
#include <iterator>

#include "files/ChipDialogs.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/FlashCommand.h"

namespace {

constexpr UINT kNoHelp = static_cast<UINT>(-1);

bool stillProtected(const CFlashCommand& flash, WORD state) { return !flash.IsOk() || state == 1; }

}  // namespace

BOOL CNqBaseApp::CheckSecurityId() {
  CFlashCommand flash;
  if (m_nSecIdCount > 0) flash.SetSecurityId(m_nSecIdCount, m_awSecId);
  WORD state = 0;
  flash.CheckProtection(&state);
  while (stillProtected(flash, state)) {
    // Without the dialog nobody can give another ID: the start ends with the reason.
    const bool canAsk = SecurityIdDialogAvailable();
    if (m_nSecIdCount != 0 || !canAsk) ShowMessageId(IDS_SECURITY_ID_INCORRECT, MB_ICONEXCLAMATION, kNoHelp);
    if (!canAsk) return FALSE;
    const SecurityIdAnswer answer = RunSecurityIdDialog();
    if (answer.result != IDOK) return FALSE;
    m_nSecIdCount = 0;
    std::fill(std::begin(m_awSecId), std::end(m_awSecId), WORD{0});
    if (answer.choice == 1) {
      CWaitCursor wait;
      if (flash.EraseChip().IsOk()) return TRUE;
      ShowMessageId(IDS_FLASH_ERASE_FAILED, MB_ICONEXCLAMATION, kNoHelp);
      continue;
    }
    m_nSecIdCount = static_cast<BYTE>(TakeSecurityIdWords(answer.texts, m_awSecId));
    if (m_nSecIdCount > 0 && flash.SetSecurityId(m_nSecIdCount, m_awSecId).IsOk()) flash.CheckProtection(&state);
  }
  return TRUE;
}
