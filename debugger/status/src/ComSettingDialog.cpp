#include "status/ComSettingDialog.h"

#include <cctype>

#include "files/ChipFileFolders.h"
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "shell/VexoProfile.h"
#include "status/ChipFileSearch.h"
#include "target/TargetConnection.h"

namespace {

constexpr WORD kSetupModeWord = 0x1000;
constexpr int kJ5Family = 4, kW27Family = 5;
constexpr int kPvIceIndex = 4, kSimulatorIndex = 3;

CNqBaseApp& app() { return *GetNqBaseApp(); }
CString text(UINT id) { return app().LoadResourceString(id); }

std::string digitsOf(const std::string& name) {
  std::string digits;
  for (char c : name)
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  return digits;
}

// The profile's chip in the form the device definitions give: a "K" name without the
// "v" of the part-number prefix gets it back, in the case of the name's first letter.
std::string withKvPrefix(std::string chip) {
  if (chip.size() < 2 || (chip[0] != 'K' && chip[0] != 'k') || chip[1] == 'v' || chip[1] == 'V') return chip;
  chip.insert(1, 1, chip[0] == 'K' ? 'V' : 'v');
  return chip;
}

// A value of the chip's target information as the dialog reads it: at most 99 characters.
std::string trgValue(const platform::IniFile& file, const char* section, const char* key, const char* fallback) {
  std::string value = file.value(section, key).value_or(fallback);
  if (value.size() > 99) value.resize(99);
  return value;
}

}  // namespace

BEGIN_MESSAGE_MAP(CComSettingDialog, CDialog)
  ON_CBN_SELCHANGE(CComSettingDialog::IDC_CHIP, OnSelChangeTargetChip)
  ON_CBN_SELCHANGE(CComSettingDialog::IDC_ICE, OnSelChangeTargetIce)
  ON_BN_CLICKED(CComSettingDialog::IDC_UPDATE, OnUpdate)
  ON_BN_CLICKED(CComSettingDialog::IDC_HELP, OnHelp)
END_MESSAGE_MAP()

TargetKindChoice TargetKindOfEntry(const CString& entry, BOOL ashling, const CString& currentName) {
  if (entry == text(IDS_ICE_PVICE)) return {ashling ? 3 : 2, currentName};
  if (entry == text(IDS_ICE_PVW27ICE)) return {8, currentName};
  if (entry == text(IDS_ICE_PVJ5ICE)) return {7, currentName};
  if (entry == text(IDS_ICE_VAMRO)) return {5, "Vamro"};
  if (entry == text(IDS_ICE_BELVORAN)) return {5, "Belvoran"};
  return {4, currentName};
}

CComSettingDialog::CComSettingDialog(CWnd* parent)
    : CDialog(IDD, parent), m_bShowNextTime(GetNqBaseApp()->m_bOpenComDialog) {}

void CComSettingDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_CHIP, m_cbChip);
  DDX_Control(pDX, IDC_ICE, m_cbIce);
  DDX_Check(pDX, IDC_SHOW_NEXT_TIME, m_bShowNextTime);
  // The chip is the list's: what it shows is read, never written back (a chip found
  // under its short name keeps its full name in the list).
  if (pDX->m_bSaveAndValidate) DDX_CBString(pDX, IDC_CHIP, m_strChipName);
}

BOOL CComSettingDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (app().m_wModeWord == kSetupModeWord) {
    GetDlgItem(IDC_CHIP)->EnableWindow(FALSE);
    GetDlgItem(IDC_CHIP_LABEL)->EnableWindow(FALSE);
  }
  m_bPrefixRemoved = 0;
  m_DclFiles = FindDeviceDefinitionFiles(app().m_strProgramFolder.str());
  FindTrgFolder();
  ListChips();
  PreselectChip();
  UpdateData(FALSE);
  OnSelChangeTargetChip();
  return TRUE;
}

void CComSettingDialog::FindTrgFolder() {
  const std::string& program = app().m_strProgramFolder.str();
  m_strTrgFolder = FindTargetInformationFolder(program);
  if (m_strTrgFolder.empty()) {
    const CString message = text(IDS_TRG_NOT_FOUND) + "\n" + (program + "../Trg/*.TRG").c_str();
    app().ShowMessage(message, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
  } else if (!platform::isFolderSeparator(m_strTrgFolder.back())) {
    m_strTrgFolder += '/';
  }
}

// Each device definition's chip (read into a name of the dialog's own, so that the
// application's chip stays as it is) with its target information file, or that file
// under the name without the "v" of the part-number prefix.
void CComSettingDialog::ListChips() {
  for (const std::string& path : m_DclFiles) {
    CString chip;
    if (!ReadDclChipName(CString(path), &chip)) continue;
    const std::string name = chip.str();
    const std::string shortName = WithoutKvPrefix(name);
    if (HasChipFile(m_strTrgFolder, name + ".TRG") ||
        (!shortName.empty() && HasChipFile(m_strTrgFolder, shortName + ".TRG")))
      m_cbChip.AddString(chip);
  }
}

void CComSettingDialog::PreselectChip() {
  const std::string& emulatorChip = g_astrIceInfo[1].str();
  for (int i = 0; !emulatorChip.empty() && i < m_cbChip.GetCount(); ++i)
    if (digitsOf(m_cbChip.Items()[i].str()) == emulatorChip) {
      m_cbChip.SetCurSel(i);
      return;
    }
  const std::string profileChip = withKvPrefix(ReadSetting(app(), TextSetting::TargetMCUName).str());
  const int entry = FindEntryBeginningWith(m_cbChip.Items(), profileChip);
  if (entry >= 0 || m_cbChip.GetCount() > 0) m_cbChip.SetCurSel(entry >= 0 ? entry : 0);
}

void CComSettingDialog::OnSelChangeTargetChip() {
  UpdateData(TRUE);
  if (m_strTrgFolder.empty()) return;
  std::string path = m_strTrgFolder + m_strChipName.str() + ".TRG";
  const std::string shortName = WithoutKvPrefix(m_strChipName.str());
  if (HasChipFile(m_strTrgFolder, m_strChipName.str() + ".TRG")) {
    m_bPrefixRemoved = 0;
  } else if (!shortName.empty()) {
    m_strChipName = shortName.c_str();
    path = m_strTrgFolder + shortName + ".TRG";
    m_bPrefixRemoved = 1;
  }
  ReadChipTargetInformation(path);
  FillKindList(KindListIndex());
  CString entry;
  if (m_cbIce.GetCurSel() >= 0) m_cbIce.GetLBText(m_cbIce.GetCurSel(), entry);
  GetDlgItem(IDC_UPDATE)->EnableWindow(entry != text(IDS_SIMULATOR_NAME) && entry != text(IDS_ICE_PVICE));
  UpdateData(FALSE);
}

// The Ashling flag, the chip's target ID (written at once as "PidInTrg") and its core
// family; a missing file gives the defaults.
void CComSettingDialog::ReadChipTargetInformation(const std::string& path) {
  std::optional<std::string> found = platform::findFileCaseBlind(path);
  const platform::IniFile file = found ? platform::IniFile::read(*found) : platform::IniFile();
  m_bAshling = trgValue(file, "ICE", "ASHLING", "DISABLE") == "ENABLE";
  CNqBaseApp& a = app();
  a.m_nPidInTrg = trgValue(file, "VAMRO", "TARGETID00", "").empty() ? 0 : 1;
  WriteSetting(a, IntSetting::PidInTrg, a.m_nPidInTrg);
  a.m_nCoreFamily = platform::toUpper(trgValue(file, "CORE", "FAMILY_ID", "")) == "W27" ? kW27Family : kJ5Family;
}

// The kind list's selection: the one the user made, else the one of the application's
// target kind; "Pv. ICE" is not offered for the W27 core.
int CComSettingDialog::KindListIndex() const {
  const CNqBaseApp& a = app();
  int index = m_cbIce.GetCurSel();
  if (index >= 0) return index == kPvIceIndex && a.m_nCoreFamily == kW27Family ? kSimulatorIndex : index;
  switch (a.m_nIceType) {
    case 7:
    case 8: return 0;
    case 5: return a.m_strIceName == "Belvoran" ? 2 : 1;
    case 2:
    case 3: return a.m_nCoreFamily == kJ5Family ? kPvIceIndex : kSimulatorIndex;
    default: return kSimulatorIndex;
  }
}

void CComSettingDialog::FillKindList(int index) {
  const bool w27 = app().m_nCoreFamily == kW27Family;
  m_cbIce.ResetContent();
  m_cbIce.AddString(text(w27 ? IDS_ICE_PVW27ICE : IDS_ICE_PVJ5ICE));
  m_cbIce.AddString(text(IDS_ICE_VAMRO));
  m_cbIce.AddString(text(IDS_ICE_BELVORAN));
  m_cbIce.AddString(text(IDS_SIMULATOR_NAME));
  if (!w27) m_cbIce.AddString(text(IDS_ICE_PVICE));
  m_cbIce.SetCurSel(index);
}

void CComSettingDialog::OnOK() {
  UpdateData(TRUE);
  CNqBaseApp& a = app();
  a.m_bOpenComDialog = m_bShowNextTime;
  CString entry;
  if (m_cbIce.GetCurSel() >= 0) m_cbIce.GetLBText(m_cbIce.GetCurSel(), entry);
  const TargetKindChoice choice = TargetKindOfEntry(entry, m_bAshling, a.m_strIceName);
  a.m_nIceType = choice.kind;
  a.m_strIceName = choice.name;
  a.m_nDebugMode = 0;
  WriteSetting(a, IntSetting::OpenComDialog, a.m_bOpenComDialog);
  WriteSetting(a, IntSetting::DebugMode, a.m_nDebugMode);
  WriteSetting(a, IntSetting::IceType, a.m_nIceType);
  WriteSetting(a, TextSetting::IceName, a.m_strIceName);
  EndDialog(IDOK);
}

void CComSettingDialog::OnUpdate() {
  m_bUpdateRequest = 1;
  OnOK();
}

void CComSettingDialog::OnHelp() { GetUiService().ShowHelpTopic(text(IDS_HELP_COM_SETTING)); }
