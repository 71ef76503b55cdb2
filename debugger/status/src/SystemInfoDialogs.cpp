#include "status/SystemInfoDialogs.h"

#include "Gamtel.h"
#include "files/DclInfo.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

namespace {

constexpr WORD kSetupModeWord = 0x1000;

CNqBaseApp& app() { return *GetNqBaseApp(); }

// "COM1" to "COM9"; empty for any other port number.
CString serialPort(int port) { return port >= 1 && port <= 9 ? CString(platform::format("COM%d", port)) : CString(); }

CString baudRate() { return g_pGamtel ? CString(platform::format("%ld", static_cast<long>(g_pGamtel->GetBaudrate()))) : CString(); }

// The "Pv. ICE" emulators name their type.
CString iceType(const CString& name) {
  if (name == "Type-1" || name == "Type-2") return CString("Pv. ICE (" + name.str() + ")");
  return name;
}

}  // namespace

IMPLEMENT_DYNAMIC(CSystemInfoBase, CDialog)
IMPLEMENT_DYNAMIC(CSystemInfoVamroDialog, CSystemInfoBase)

void CSystemInfoBase::DoDataExchange(CDataExchange* pDX) {
  const std::pair<int, CString*> fields[] = {
      {IDC_CHIP, &m_strChip},          {IDC_ICE_TYPE, &m_strIceType},     {IDC_HW_VERSION, &m_strHwVersion},
      {IDC_FW_VERSION, &m_strFwVersion}, {IDC_TCD_FILE, &m_strTcdFile},   {IDC_TCD_VERSION, &m_strTcdVersion},
      {IDC_DCL_FILE, &m_strDclFile},   {IDC_DCL_VERSION, &m_strDclVersion}, {IDC_COMM_MODE, &m_strCommMode},
      {IDC_BAUD_RATE, &m_strBaudRate}, {IDC_SERIAL_PORT, &m_strSerialPort}, {IDC_ICE_ID, &m_strIceId},
      {IDC_QOV_VERSION, &m_strQovVersion}, {IDC_QOV_CORE, &m_strQovCore}, {IDC_PROJECT, &m_strProject}};
  for (const auto& [id, text] : fields)
    if (GetDlgItem(id)) DDX_Text(pDX, id, *text);
}

void CSystemInfoBase::ShowFiles() {
  CNqBaseApp& a = app();
  m_strDclFile = platform::toUpper(a.m_strTargetMcuName.str() + ".DCL").c_str();
  if (g_pDclInfo) {
    const DclVersion* version = g_pDclInfo->GetDclVersion();
    m_strDclVersion = platform::format("%d.%02d", version->major, version->minor).c_str();
  }
  m_strProject = a.m_strCurrentProjectFile;
}

void CSystemInfoBase::Disable(std::initializer_list<int> ids) {
  for (int id : ids)
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
}

BOOL CSystemInfoDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CNqBaseApp& a = app();
  if (a.m_nIceType == 4) {
    Disable({IDC_HW_VERSION, IDC_FW_VERSION, 1340, 1341, 1343, IDC_TCD_FILE, IDC_TCD_VERSION, 1325, IDC_COMM_MODE, 1326,
             IDC_BAUD_RATE, 1327, IDC_SERIAL_PORT});
    m_strIceType = a.m_strIceName;
  } else {
    m_strIceType = iceType(a.m_strIceName);
    m_strHwVersion = a.m_strHardwareVersion;
    m_strFwVersion = a.m_strFirmwareVersion;
    if (a.m_nIceType == 7 || a.m_nIceType == 8) {
      Disable({1343, IDC_TCD_FILE, IDC_TCD_VERSION});
    } else {
      m_strTcdFile = platform::toUpper(a.m_strTcdFile.str()).c_str();
      m_strTcdVersion = platform::format("%X.%02X", a.m_wTcdVersion >> 8, a.m_wTcdVersion & 0xFF).c_str();
    }
    if (a.m_nComMode == 1) {
      m_strCommMode = a.LoadResourceString(IDS_COMM_MODE_COM_PORT);
      m_strBaudRate = baudRate();
      m_strSerialPort = serialPort(a.m_nPort);
    } else {
      m_strCommMode = "USB";
      Disable({1326, IDC_BAUD_RATE, 1327, IDC_SERIAL_PORT});
    }
  }
  m_strChip = a.m_strTargetMcuName;
  if (a.m_wModeWord != kSetupModeWord && !a.m_bUpdateMode) ShowFiles();
  UpdateData(FALSE);
  return TRUE;
}

BOOL CSystemInfoQovDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CNqBaseApp& a = app();
  m_strBaudRate = baudRate();
  m_strSerialPort = serialPort(a.m_nPort);
  m_strChip = a.m_strTargetMcuName;
  m_strIceType = a.m_strIceName;
  m_strHwVersion = a.m_strHardwareVersion;
  m_strFwVersion = a.m_strFirmwareVersion;
  ShowFiles();
  m_strQovCore = a.m_strQovCore;
  m_strQovVersion = a.m_strQovVersion;
  m_strIceId = a.m_strDebugId;
  UpdateData(FALSE);
  return TRUE;
}

BOOL CSystemInfoVamroDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CNqBaseApp& a = app();
  m_strChip = a.m_strTargetMcuName;
  m_strIceType = a.m_strIceName;
  m_strHwVersion = a.m_strHardwareVersion;
  m_strFwVersion = a.m_strFirmwareVersion;
  m_strIceId = a.m_strDebugId;
  if (!a.m_bUpdateMode) ShowFiles();
  m_strCommMode = "USB";
  UpdateData(FALSE);
  return TRUE;
}

void OpenSystemInfoDialog() {
  const CNqBaseApp& a = app();
  if (a.m_nDebugMode != 0) {
    CSystemInfoQovDialog dialog;
    dialog.DoModal();
  } else if (a.m_nIceType == 5) {
    CSystemInfoVamroDialog dialog;
    dialog.DoModal();
  } else {
    CSystemInfoDialog dialog;
    dialog.DoModal();
  }
}
