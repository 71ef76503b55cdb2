/*
 * Edits the settings of one source at a time through a single set of controls, working on the copy
 * in m_Settings. SetSources fills the copy before the dialog runs; LoadSource moves a record to
 * the controls, and OnChoiceClicked and StoreSource move it back. The switches are stored at each
 * click, while the typed numbers are checked and stored when the source changes or the dialog ends
 * by OK or Apply. The caller takes the copy after IDOK, so Cancel drops the edits.
 */
#include "interrupt/InterruptSettingDialog.h"

#include <algorithm>

#include "memory/MemoryFieldChecks.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

BEGIN_MESSAGE_MAP(CInterruptSettingDialog, CDialog)
  ON_CBN_SELCHANGE(CInterruptSettingDialog::IDC_SOURCE, OnSourceChanged)
  ON_BN_CLICKED(CInterruptSettingDialog::IDC_DISPLAY, OnChoiceClicked)
  ON_BN_CLICKED(CInterruptSettingDialog::IDC_AUTO, OnChoiceClicked)
  ON_BN_CLICKED(CInterruptSettingDialog::IDC_ONCE, OnChoiceClicked)
  ON_BN_CLICKED(CInterruptSettingDialog::IDC_REPEAT, OnChoiceClicked)
  ON_BN_CLICKED(CInterruptSettingDialog::IDC_AFTER_ADDRESS, OnChoiceClicked)
  ON_BN_CLICKED(CInterruptSettingDialog::IDC_AFTER_CYCLES, OnChoiceClicked)
  ON_BN_CLICKED(CInterruptSettingDialog::IDC_APPLY, OnApply)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kHighestCodeAddress = 0xFFFFF;

CString decimal(uint64_t value) {
  return CString(platform::format("%llu", static_cast<unsigned long long>(value)));
}

}  // namespace

void CInterruptSettingDialog::SetSources(int count, const INTERRUPTSETTING* settings) {
  m_nCount = std::clamp(count, 0, kSources);
  std::copy(settings, settings + m_nCount, m_Settings.begin());
}

void CInterruptSettingDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_SOURCE, m_cbSource);
  DDX_Check(pDX, IDC_DISPLAY, m_bDisplay);
  DDX_Check(pDX, IDC_AUTO, m_bAuto);
  DDX_Check(pDX, IDC_ONCE, m_bOnce);
  // 0 stands for the address button, 1 for the cycles button and -1 for neither.
  DDX_Radio(pDX, IDC_AFTER_ADDRESS, m_nTrigger);
  DDX_Check(pDX, IDC_REPEAT, m_bRepeat);
  DDX_Text(pDX, IDC_ADDRESS, m_strAddress);
  DDX_Text(pDX, IDC_CYCLES, m_strCycles);
  DDX_Text(pDX, IDC_FROM, m_strFrom);
  DDX_Text(pDX, IDC_TO, m_strTo);
}

BOOL CInterruptSettingDialog::OnInitDialog() {
  // The base call comes first because its data exchange attaches m_cbSource, which the next lines
  // fill.
  CDialog::OnInitDialog();
  for (const CString& name : m_Names) m_cbSource.AddString(name);
  m_cbSource.SetCurSel(m_nSource);
  LoadSource();
  m_bApply = FALSE;
  return TRUE;
}

void CInterruptSettingDialog::LoadSource() {
  if (m_nSource < 0 || m_nSource >= m_nCount) return;
  const INTERRUPTSETTING& s = m_Settings[m_nSource];
  m_bAuto = s.enabled != 0;
  m_bDisplay = s.unused1 != 0;
  m_bOnce = s.oneShotEnabled != 0;
  m_nTrigger = s.oneShotMode == 0 ? 0 : 1;
  // Only the field of the chosen trigger is filled; both are emptied first so that no text of the
  // previous source stays behind.
  m_strAddress.Empty();
  m_strCycles.Empty();
  if (m_bOnce && m_nTrigger == 1) m_strCycles = decimal(s.oneShotCycles);
  if (m_bOnce && m_nTrigger == 0) m_strAddress = platform::format("0x%x", s.oneShotAddress).c_str();
  m_bRepeat = s.randomEnabled != 0;
  m_strFrom = m_bRepeat ? decimal(s.smallestInterval) : CString();
  m_strTo = m_bRepeat && s.largestInterval != 0 ? decimal(s.largestInterval) : CString();
  UpdateData(FALSE);
  UpdateControls();
}

void CInterruptSettingDialog::UpdateControls() {
  // Reads the controls back into the members, so that after a click the switches are current;
  // LoadSource therefore has to show its values before it calls this.
  UpdateData(TRUE);
  auto enable = [this](std::initializer_list<int> ids, bool on) {
    for (int id : ids)
      if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
  };
  const bool display = m_bDisplay, automatic = display && m_bAuto;
  enable({IDC_AUTO}, display);
  enable({IDC_ONCE, IDC_REPEAT, IDC_ONCE_GROUP, IDC_REPEAT_GROUP}, automatic);
  enable({IDC_AFTER_ADDRESS, IDC_AFTER_CYCLES, IDC_ADDRESS, IDC_CYCLES}, automatic && m_bOnce);
  enable({IDC_FROM, IDC_TO}, automatic && m_bRepeat);
}

// A click stores the switches of the current source at once.
void CInterruptSettingDialog::OnChoiceClicked() {
  UpdateControls();
  if (m_nSource < 0 || m_nSource >= m_nCount) return;
  INTERRUPTSETTING& s = m_Settings[m_nSource];
  // unused1 holds whether the source's button shows; the view builds its list from it.
  s.unused1 = m_bDisplay ? 1 : 0;
  s.enabled = m_bAuto ? 1 : 0;
  s.oneShotEnabled = m_bOnce ? 1 : 0;
  s.randomEnabled = m_bRepeat ? 1 : 0;
  if (m_nTrigger >= 0) s.oneShotMode = static_cast<uint32_t>(m_nTrigger);
}

BOOL CInterruptSettingDialog::refuse(UINT control) {
  m_nRefused = control;
  if (CWnd* focus = GetDlgItem(static_cast<int>(control))) GotoDlgCtrl(focus);
  return FALSE;
}

// A count of cycles: not empty, not 0, not written with a minus sign.
BOOL CInterruptSettingDialog::readCycles(const CString& text, UINT control, uint64_t* value) {
  if (!ReadWideNumberField(text, ProgramCounterScope(), value)) return refuse(control);
  // The value is unsigned and can't show a sign, so a leading minus is looked for in the text
  // itself.
  if (*value == 0 || text.str().rfind('-', 0) == 0) return RefuseField(IDS_VALUE_OUT_OF_RANGE), refuse(control);
  return TRUE;
}

int CInterruptSettingDialog::StoreSource(int index) {
  m_nRefused = 0;
  UpdateData(TRUE);
  // With automatic generation off nothing is checked, and the numbers stored earlier stay as they
  // are.
  if (index < 0 || index >= m_nCount || !m_bAuto) return 1;
  INTERRUPTSETTING& s = m_Settings[index];
  if (!m_bOnce && !m_bRepeat) return RefuseField(IDS_AUTO_INTERRUPT_UNSET), refuse(IDC_ONCE);
  if (m_bOnce && m_nTrigger == 1) {
    if (!readCycles(m_strCycles, IDC_CYCLES, &s.oneShotCycles)) return 0;
  } else if (m_bOnce) {
    DWORD address = 0;
    if (!ReadAddressField(m_strAddress, ProgramCounterScope(), &address)) return refuse(IDC_ADDRESS);
    if (address > kHighestCodeAddress) return RefuseField(IDS_ADDRESS_OUT_OF_RANGE), refuse(IDC_ADDRESS);
    s.oneShotAddress = address;
  }
  if (m_bRepeat) {
    uint64_t from = 0, to = 0;
    if (!readCycles(m_strFrom, IDC_FROM, &from)) return 0;
    s.smallestInterval = from;
    if (!m_strTo.IsEmpty()) {
      if (!readCycles(m_strTo, IDC_TO, &to)) return 0;
      // The upper bound must lie above the lower: 100 to 100 is refused, 100 to 101 passes. An
      // empty field leaves the bound at 0, which LoadSource shows as empty again.
      if (to <= from) return RefuseField(IDS_INTERVAL_REVERSED), refuse(IDC_TO);
    }
    s.largestInterval = to;
  }
  return 1;
}

void CInterruptSettingDialog::OnSourceChanged() {
  const int chosen = m_cbSource.GetCurSel();
  // The list already shows the new choice while the fields still belong to the old source, so
  // those are stored first, and a refusal puts the old choice back.
  if (!StoreSource(m_nSource)) {
    m_cbSource.SetCurSel(m_nSource);
    return;
  }
  m_nSource = chosen;
  LoadSource();
}

void CInterruptSettingDialog::OnOK() {
  if (StoreSource(m_nSource)) CDialog::OnOK();
}

void CInterruptSettingDialog::OnApply() {
  if (!StoreSource(m_nSource)) return;
  // Apply ends with IDOK just as OK does; this flag tells the caller to open the dialog again.
  m_bApply = TRUE;
  EndDialog(IDOK);
}
