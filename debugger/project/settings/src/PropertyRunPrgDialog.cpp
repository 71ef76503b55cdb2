#include "settings/PropertyRunPrgDialog.h"

#include "shell/NqBaseApp.h"

IMPLEMENT_DYNAMIC(CPropertyRunPrgDialog, CPropertyPage)

BEGIN_MESSAGE_MAP(CPropertyRunPrgDialog, CPropertyPage)
  ON_BN_CLICKED(1363, OnChanged)
END_MESSAGE_MAP()

BOOL CPropertyRunPrgDialog::OnApply() {
  UpdateData(TRUE);
  GetNqBaseApp()->m_bClearTimerOnRun = m_bClearTimerOnRun;
  return CPropertyPage::OnApply();
}
