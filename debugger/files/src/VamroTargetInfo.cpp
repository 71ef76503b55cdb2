// The values of the target information file for the on-chip emulator and the newer
// in-circuit emulators (target kinds 5, 7, 8): identification, breakpoint limit, target
// ID, the firmware the file needs, the read-only areas; and the checks made on them.
#include <cstdlib>
#include <utility>

#include "TrgSections.h"
#include "resources/VexoStrings.h"
#include "shell/VexoProfile.h"
#include "target/AreaLists.h"

namespace {

constexpr int kMaxTargetIdBits = 80;

// "digits.digits" as major and minor numbers; a missing part counts 0.
std::pair<long, long> versionNumbers(const CString& text) {
  const char* at = text.GetString();
  char* end = nullptr;
  long major = std::strtol(at, &end, 10);
  long minor = *end == '.' ? std::strtol(end + 1, nullptr, 10) : 0;
  return {major, minor};
}

}  // namespace

BOOL CNqBaseApp::ReadVamroTargetInfo() {
  CTrgValues trg(*this, m_strTrgFile.str());
  m_strIdRegister = trg.Text("VAMRO", "ICEID");
  m_nHwBreakLimit = static_cast<int>(trg.Integer("VAMRO", "BRKPOINTVAL", 0));
  m_nPidInTrg = trg.Text("VAMRO", "TARGETID00").IsEmpty() ? 0 : 1;
  WriteSetting(*this, IntSetting::PidInTrg, m_nPidInTrg);
  const char* idKeys[] = {"TARGETID00", "TARGETID32", "TARGETID64", "TARGETID96"};
  for (int i = 0; i < 4; ++i)
    if (!trg.Number("VAMRO", idKeys[i], m_dwTrgTargetId[i])) return FALSE;
  m_nTargetIdBits = static_cast<WORD>(trg.Integer("VAMRO", "TARGETID_BIT_NUM", 64));
  m_strTrgVersion = trg.Text("VAMRO", "VAMRO_VERSION", "1.02");

  DWORD count = 0;
  if (!trg.Count("VAMRO_READONLY_AREA", count)) return FALSE;
  m_bCheckWork = trg.Text("VAMRO_READONLY_AREA", "CHECKWORK", "ENABLE") != "DISABLE";
  delete m_pReadonlyRanges;
  m_pReadonlyRanges = new CReadonlyRangeCollection;
  for (unsigned i = 1; i <= count; ++i) {
    DWORD start = 0, end = 0;
    if (!trg.Range("VAMRO_READONLY_AREA", i, start, end)) return FALSE;
    m_pReadonlyRanges->AddRange(CReadonlyRangeNode(CGeneralAddress(start), CGeneralAddress(end)));
  }

  if (m_nIceType == 5 && versionNumbers(m_strTrgVersion) > versionNumbers(m_strFirmwareVersion)) {
    ShowMessage(InsertMessageValue(LoadResourceString(IDS_FIRMWARE_VERSION_DIFFERS), m_strFirmwareVersion),
                kStopStyle, 0);
    return FALSE;
  }
  if (m_nTargetIdBits > kMaxTargetIdBits) {
    // The program file carries no version resource here: the version text is empty.
    ShowMessage(InsertMessageValue(LoadResourceString(IDS_OLD_VEXO_VERSION), CString()), kStopStyle, 0);
    return FALSE;
  }
  if (m_nIceType == 5 && m_strIdRegister != m_strDebugId) {
    ShowMessageId(IDS_TRG_INVALID_FORMAT, kStopStyle, static_cast<UINT>(-1));
    return FALSE;
  }
  return TRUE;
}
