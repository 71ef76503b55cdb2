#include "settings/PropertyProjectDialog.h"

#include "shell/NqBaseApp.h"
#include "shell/VexoProfile.h"

IMPLEMENT_DYNAMIC(CPropertyProjectDialog, CPropertyPage)

BEGIN_MESSAGE_MAP(CPropertyProjectDialog, CPropertyPage)
  ON_BN_CLICKED(1267, OnChanged)
  ON_BN_CLICKED(1447, OnChanged)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kReloadProject = 0x08, kSaveProjectAtExit = 0x10;

}  // namespace

BOOL CPropertyProjectDialog::OnInitDialog() {
  const CNqBaseApp& app = *GetNqBaseApp();
  m_bReloadProject = (app.m_dwProjectFlags & kReloadProject) ? 1 : 0;
  m_bSaveProjectAtExit = (app.m_dwProjectFlags & kSaveProjectAtExit) ? 1 : 0;
  return CPropertyPage::OnInitDialog();
}

void CPropertyProjectDialog::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Check(pDX, 1267, m_bReloadProject);
  DDX_Check(pDX, 1447, m_bSaveProjectAtExit);
}

BOOL CPropertyProjectDialog::OnApply() {
  UpdateData(TRUE);
  CNqBaseApp& app = *GetNqBaseApp();
  WriteSetting(app, IntSetting::ReloadProject, m_bReloadProject == 1 ? 1 : 0);
  WriteSetting(app, IntSetting::SaveProjectAtExit, m_bSaveProjectAtExit == 1 ? 1 : 0);
  app.m_dwProjectFlags &= ~(kReloadProject | kSaveProjectAtExit);
  if (m_bReloadProject) app.m_dwProjectFlags |= kReloadProject;
  if (m_bSaveProjectAtExit) app.m_dwProjectFlags |= kSaveProjectAtExit;
  return CPropertyPage::OnApply();
}
