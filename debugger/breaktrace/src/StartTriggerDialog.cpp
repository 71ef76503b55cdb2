#include "breaktrace/StartTriggerDialog.h"

#include "breaktrace/BreakFieldChecks.h"
#include "memory/MemoryFieldChecks.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutionCommand.h"
#include "target/TraceMemoryCommand.h"

BEGIN_MESSAGE_MAP(CTraceModeSettingDialog, CDialog)
  ON_BN_CLICKED(CTraceModeSettingDialog::IDC_FREE_RUN, OnSwitchClicked)
  ON_BN_CLICKED(CTraceModeSettingDialog::IDC_PC_MATCH, OnSwitchClicked)
  ON_BN_CLICKED(CTraceModeSettingDialog::IDC_RAM_MATCH, OnSwitchClicked)
  ON_BN_CLICKED(CTraceModeSettingDialog::IDC_SPECIFY_DATA, OnSwitchClicked)
  ON_BN_CLICKED(CTraceModeSettingDialog::IDC_RAM_PASS, OnSwitchClicked)
  ON_CBN_SELCHANGE(CTraceModeSettingDialog::IDC_WIDTH, OnSwitchClicked)
  ON_CBN_EDITCHANGE(CTraceModeSettingDialog::IDC_PC_PASS_COUNT, OnSwitchClicked)
  ON_CBN_EDITCHANGE(CTraceModeSettingDialog::IDC_RAM_PASS_COUNT, OnSwitchClicked)
  ON_BN_CLICKED(CTraceModeSettingDialog::IDC_PC_SET, OnPcSet)
  ON_BN_CLICKED(CTraceModeSettingDialog::IDC_RAM_SET, OnRamSet)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kLargestCount = 0x10000;
// The controls each rule switches: the PC match's, the RAM match's frame, its data and
// its pass count's.
constexpr std::initializer_list<UINT> kPcControls = {1356, 1359, 1501, 1593, 1537, 1535, 1578, 1595};
constexpr std::initializer_list<UINT> kRamControls = {1553, 1560, 1084, 1357, 1548, 1550, 1555, 1586};
constexpr std::initializer_list<UINT> kDataControls = {1568, 1098, 1236, 1107, 1561, 1572, 1565, 1570};
constexpr std::initializer_list<UINT> kPassControls = {1545, 1547, 1543, 1576, 1590};

CNqBaseApp& app() { return *GetNqBaseApp(); }

template <class List>
auto* tailOf(List* list) {
  return list && !list->IsEmpty() ? &list->GetTail() : nullptr;
}

// The list holds the one record given from now on.
template <class List, class Node>
void replaceRecord(List* list, const Node& node) {
  if (!list) return;
  list->RemoveAll();
  list->AddTail(node);
}

}  // namespace

CTraceModeSettingDialog::CTraceModeSettingDialog(CWnd* parent) : CDialog(IDD, parent) { readRecords(); }

// The records as the dialog opens with them; empty lists leave free run on.
void CTraceModeSettingDialog::readRecords() {
  CNqBaseApp& a = app();
  if (const CTraceModeStatusNode* s = tailOf(CExecutionCommand::GetTraceModeConditionList())) {
    m_bFreeRun = s->m_bFreeRun == 1;
    m_bPcMatch = s->m_bPcMatch == 1;
    m_Ram.on = s->m_bRamMatch == 1;
    m_bStopOnOverflow = s->m_bStopOnOverflow == 1;
    m_Ram.passCount = s->m_bPassCount == 1;
    m_Ram.matchCount = CountText(s->m_dwMatchCount);
    m_Ram.countValue = DecimalText(s->m_dwCountValue);
  }
  if (const CTmpBrkPointNode* pc = tailOf(CExecutionCommand::GetTraceModeAddressList())) {
    m_strPcAddress = a.FormatCodeAddress(pc->m_Address);
    m_strPcPassCount = CountText(pc->m_dwPassCount);
    m_strPcCountValue = DecimalText(pc->m_dwCountValue);
  }
  if (const CRamDataMatchBrkNode* ram = tailOf(CExecutionCommand::GetTraceModeStatusList())) {
    ShowRamMatchRecord(*ram, &m_Ram);
    m_Ram.specifyData = ram->m_bSpecifyData == 1;
  }
}

void CTraceModeSettingDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_FREE_RUN, m_bFreeRun);
  DDX_Check(pDX, IDC_PC_MATCH, m_bPcMatch);
  DDX_Check(pDX, IDC_RAM_MATCH, m_Ram.on);
  DDX_Check(pDX, IDC_STOP_ON_OVERFLOW, m_bStopOnOverflow);
  DDX_Check(pDX, IDC_SPECIFY_DATA, m_Ram.specifyData);
  DDX_Check(pDX, IDC_RAM_PASS, m_Ram.passCount);
  DDX_Text(pDX, IDC_PC_ADDRESS, m_strPcAddress);
  DDX_Text(pDX, IDC_PC_PASS_COUNT, m_strPcPassCount);
  DDX_Text(pDX, IDC_PC_COUNT_VALUE, m_strPcCountValue);
  DDX_Text(pDX, IDC_RAM_ADDRESS, m_Ram.address);
  DDX_Text(pDX, IDC_RAM_MASK, m_Ram.addressMask);
  DDX_Text(pDX, IDC_RAM_DATA, m_Ram.data);
  DDX_Text(pDX, IDC_RAM_DATA_MASK, m_Ram.dataMask);
  DDX_Text(pDX, IDC_RAM_PASS_COUNT, m_Ram.matchCount);
  DDX_Text(pDX, IDC_RAM_COUNT_VALUE, m_Ram.countValue);
  DDX_CBIndex(pDX, IDC_ACCESS, m_Ram.access);
  DDX_CBIndex(pDX, IDC_WIDTH, m_Ram.width);
  DDX_CBIndex(pDX, IDC_COMPARE, m_Ram.compare);
}

BOOL CTraceModeSettingDialog::OnInitDialog() {
  auto fillList = [this](UINT id, std::initializer_list<const char*> items) {
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(id))))
      for (const char* item : items) combo->AddString(item);
  };
  fillList(IDC_ACCESS, {"Read", "Write", "Read/Write"});
  fillList(IDC_WIDTH, {"Byte", "Word"});
  fillList(IDC_COMPARE, {"Equal", "Not Equal"});
  for (auto [id, kind] : {std::pair{IDC_PC_ADDRESS, HistoryKind::Address}, {IDC_RAM_ADDRESS, HistoryKind::Address},
                          {IDC_PC_PASS_COUNT, HistoryKind::Value}, {IDC_RAM_MASK, HistoryKind::Value},
                          {IDC_RAM_DATA, HistoryKind::Value}, {IDC_RAM_DATA_MASK, HistoryKind::Value}})
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id))) FillFieldList(*combo, kind);
  CDialog::OnInitDialog();
  const CNqBaseApp& a = app();
  if (a.m_bRunning || a.m_bStepping) GetDlgItem(IDOK)->EnableWindow(FALSE);
  ApplyEnableRules();
  return TRUE;
}

void CTraceModeSettingDialog::enableAll(std::initializer_list<UINT> ids, bool on) {
  for (UINT id : ids)
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(on ? TRUE : FALSE);
}

bool CTraceModeSettingDialog::enabled(UINT id) const {
  const CWnd* control = GetDlgItem(static_cast<int>(id));
  return control && control->IsWindowEnabled();
}

// Every rule follows from the switches as they stand now; a count display that goes
// grey is cleared.
void CTraceModeSettingDialog::ApplyEnableRules() {
  const bool free = m_bFreeRun != 0;
  enableAll({IDC_PC_MATCH, IDC_RAM_MATCH}, !free);
  const bool pc = !free && m_bPcMatch;
  enableAll(kPcControls, pc);
  enableAll({IDC_PC_SET}, pc && !m_strPcPassCount.IsEmpty());
  const bool ram = !free && m_Ram.on;
  enableAll(kRamControls, ram);
  enableAll(kDataControls, ram && m_Ram.specifyData);
  const bool available = !m_Ram.specifyData || m_Ram.width == 0;
  enableAll({IDC_RAM_PASS}, ram && available);
  const bool pass = ram && available && m_Ram.passCount;
  enableAll(kPassControls, pass);
  enableAll({IDC_RAM_SET}, pass && !m_Ram.matchCount.IsEmpty());
  if (!pc) m_strPcCountValue.Empty();
  if (!pass) m_Ram.countValue.Empty();
  SetDlgItemText(IDC_PC_COUNT_VALUE, m_strPcCountValue);
  SetDlgItemText(IDC_RAM_COUNT_VALUE, m_Ram.countValue);
}

void CTraceModeSettingDialog::OnSwitchClicked() {
  UpdateData(TRUE);
  ApplyEnableRules();
}

BOOL CTraceModeSettingDialog::refuse(UINT control) {
  m_nRefused = control;
  if (CWnd* focus = GetDlgItem(static_cast<int>(control))) GotoDlgCtrl(focus);
  return FALSE;
}

BOOL CTraceModeSettingDialog::copyCount(CString& count, CString& display, UINT box) {
  UpdateData(TRUE);
  DWORD value = 0;
  if (count.IsEmpty()) return FALSE;
  if (!ReadCountText(count, 1, 1, kLargestCount, &value)) return refuse(box);
  display = count;
  UpdateData(FALSE);
  return TRUE;
}

void CTraceModeSettingDialog::OnPcSet() { copyCount(m_strPcPassCount, m_strPcCountValue, IDC_PC_PASS_COUNT); }

void CTraceModeSettingDialog::OnRamSet() { copyCount(m_Ram.matchCount, m_Ram.countValue, IDC_RAM_PASS_COUNT); }

// Every part is checked before any record is replaced.
BOOL CTraceModeSettingDialog::Accept() {
  m_nRefused = 0;
  const bool pcPart = m_bPcMatch && enabled(IDC_PC_MATCH);
  const bool ramPart = m_Ram.on && enabled(IDC_RAM_MATCH);
  CTmpBrkPointNode pc;
  if (pcPart) {
    DWORD linear = 0, passCount = 0, countValue = 0;
    if (!ReadAddressField(m_strPcAddress, ProgramCounterScope(), &linear)) return refuse(IDC_PC_ADDRESS);
    linear &= ~DWORD{1};
    if (!app().IsExecutableAddress(linear)) return RefuseField(IDS_REGION_REFUSED), refuse(IDC_PC_ADDRESS);
    if (linear > g_dwCodeEnd) return RefuseField(IDS_ADDRESS_OUT_OF_RANGE), refuse(IDC_PC_ADDRESS);
    if (!ReadCountText(m_strPcPassCount, 1, 1, kLargestCount, &passCount)) return refuse(IDC_PC_PASS_COUNT);
    if (!ReadCountValueText(m_strPcCountValue, &countValue)) return refuse(IDC_PC_COUNT_VALUE);
    pc = CTmpBrkPointNode(CCodeAddress(linear), passCount, countValue, 1);
  }
  // The RAM pass count is checked and kept whatever the boxes say: a count typed before
  // its box went grey is the one the next RAM match uses.
  DWORD matchCount = 0, countValue = 0;
  if (!ReadCountText(m_Ram.matchCount, 1, 1, kLargestCount, &matchCount)) return refuse(IDC_RAM_PASS_COUNT);
  if (!ReadCountValueText(m_Ram.countValue, &countValue)) return refuse(IDC_RAM_COUNT_VALUE);
  const CTraceModeStatusNode status{m_bFreeRun ? 1u : 0u,     pcPart ? 1u : 0u, ramPart ? 1u : 0u,
                                    matchCount,               countValue,       m_Ram.passCount ? 1u : 0u,
                                    enabled(IDC_RAM_PASS) ? 1u : 0u, m_bStopOnOverflow ? 1u : 0u};
  CRamDataMatchBrkNode ram;
  RamFieldPart refused = RamFieldPart::Address;
  if (ramPart && !CheckRamMatchFields(m_Ram, false, &ram, &refused)) {
    const UINT controls[] = {IDC_RAM_ADDRESS, IDC_RAM_MASK, IDC_RAM_DATA, IDC_RAM_DATA_MASK};
    return refuse(controls[static_cast<int>(refused)]);
  }
  if (pcPart) replaceRecord(CExecutionCommand::GetTraceModeAddressList(), pc);
  replaceRecord(CExecutionCommand::GetTraceModeConditionList(), status);
  if (ramPart) replaceRecord(CExecutionCommand::GetTraceModeStatusList(), ram);
  CNqBaseApp& a = app();
  if ((a.m_nIceType == 7 || a.m_nIceType == 8) && a.m_pTraceMemCmd) a.m_pTraceMemCmd->SetTraceMode();
  return TRUE;
}

void CTraceModeSettingDialog::OnOK() {
  UpdateData(TRUE);
  if (Accept()) CDialog::OnOK();
}

void OpenTraceTriggerDialog() {
  CTraceModeSettingDialog dialog;
  dialog.DoModal();
}
