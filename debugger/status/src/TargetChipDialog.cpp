#include "status/TargetChipDialog.h"

#include "platform/Path.h"
#include "shell/NqBaseApp.h"
#include "status/ChipFileSearch.h"

namespace {

// The file name without its folder and extension.
std::string titleOf(const std::string& path) {
  std::string name = platform::fileNameOf(path);
  const std::size_t dot = platform::extensionDot(name);
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

void CTargetDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_CHIP, m_cbChip);
  if (pDX->m_bSaveAndValidate) DDX_CBString(pDX, IDC_CHIP, m_strChosenName);
}

BOOL CTargetDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const std::string& path : FindDeviceDefinitionFiles(GetNqBaseApp()->m_strProgramFolder.str()))
    m_cbChip.AddString(titleOf(path).c_str());
  const int entry = FindEntryBeginningWith(m_cbChip.Items(), m_strInitialName.str());
  const int chosen = entry >= 0 ? entry : (m_cbChip.GetCount() > 0 ? 0 : -1);
  m_cbChip.SetCurSel(chosen);
  return TRUE;
}
