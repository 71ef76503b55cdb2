// A target that an on-chip debug emulator reports powered anew, once start-up is done: the
// target information check and the chip identification again, then what start-up told
// the emulator about the target, its security ID (kind 5) and the data-segment register.
#include "files/DclInfo.h"
#include "files/TargetSetup.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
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

BOOL CNqBaseApp::ReinitialiseTarget() {
  if (!CheckTargetInformation()) return FALSE;
  DecodeChipInformation();  // an unreadable identification keeps the chip's fields
  SendTargetInformation(*this);
  const BOOL result = m_nIceType == 5 ? CheckSecurityId() : TRUE;
  SendDataSegmentInformation();
  return result;
}
