// A target that an on-chip debug emulator reports powered anew, once start-up is done: the
// target information check and the chip identification again, then what start-up told
// the emulator about the target, its security ID (kind 5) and the data-segment register.
#include "files/DclInfo.h"
#include "files/TargetSetup.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/FlashCommand.h"
#include "target/TargetSettingCommand.h"

void SendTargetInformation(const CNqBaseApp& app) {
  CTargetSettingCommand().SetTargetInfo(static_cast<WORD>(DclLimits.romWindowStart),
                                        static_cast<WORD>(app.m_nChipRamByte * 256 + 255), g_dwKeepAddress,
                                        static_cast<BYTE>(app.m_nHwBreakLimit + 1));
}

void SendDataSegmentInformation() {
  int index = -1;
  const SfrNameEntry* dsr = g_pDclInfo ? g_pDclInfo->sfrNames->FindSfrIndexByName("DSR", index) : nullptr;
  CTargetSettingCommand().SetDsrInfo(dsr ? 1 : 0, dsr ? dsr->address : 0);
}

// The security ID the project holds is sent, and the chip must then be unprotected. The
// user cannot enter another ID or erase the chip here: without that dialog a chip that
// stays protected ends the check as if the user gave up.
BOOL CNqBaseApp::CheckSecurityId() {
  CFlashCommand flash;
  if (m_nSecIdCount > 0) flash.SetSecurityId(m_nSecIdCount, m_awSecId);
  WORD state = 0;
  flash.CheckProtection(&state);
  if (flash.IsOk() && state != 1) return TRUE;
  if (m_nSecIdCount != 0) ShowMessageId(IDS_SECURITY_ID_INCORRECT, MB_ICONEXCLAMATION, static_cast<UINT>(-1));
  return FALSE;
}

BOOL CNqBaseApp::ReinitialiseTarget() {
  if (!CheckTargetInformation()) return FALSE;
  DecodeChipInformation();  // an unreadable identification keeps the chip's fields
  SendTargetInformation(*this);
  const BOOL result = m_nIceType == 5 ? CheckSecurityId() : TRUE;
  SendDataSegmentInformation();
  return result;
}
