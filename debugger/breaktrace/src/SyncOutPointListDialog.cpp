#include <string>

#include "breaktrace/BreakpointListDialog.h"
#include "breaktrace/CodePlace.h"
#include "breaktrace/SyncOutDialogs.h"
#include "platform/ui/Locale.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/TargetSettingCommand.h"

BEGIN_MESSAGE_MAP(CSyncOutPointList1Dialog, CDialog)
  ON_BN_CLICKED(CSyncOutPointList1Dialog::IDC_ADD, OnAdd)
  ON_BN_CLICKED(CSyncOutPointList1Dialog::IDC_DELETE, OnDelete)
  ON_BN_CLICKED(CSyncOutPointList1Dialog::IDC_CLEAR, OnClear)
  ON_BN_CLICKED(CSyncOutPointList1Dialog::IDC_JUMP, OnJump)
  ON_BN_CLICKED(CSyncOutPointList1Dialog::IDC_HELP, OnHelp)
  ON_NOTIFY(LVN_ITEMCHANGED, CSyncOutPointList1Dialog::IDC_START_LIST, OnStartChanged)
  ON_NOTIFY(LVN_ITEMCHANGED, CSyncOutPointList1Dialog::IDC_END_LIST, OnEndChanged)
END_MESSAGE_MAP()

namespace {

struct ColumnDef {
  const char* heading;
  int margin;
};
constexpr ColumnDef kColumns[] = {{"Address", 150}, {"Source File", 50}, {"Line", 20}};

CNqBaseApp& app() { return *GetNqBaseApp(); }

CTriggerNode* rowRecord(const CListCtrl& rows, int row) {
  return reinterpret_cast<CTriggerNode*>(rows.GetItemData(row));
}

}  // namespace

CSyncOutPointList1Dialog::CSyncOutPointList1Dialog(CWnd* parent)
    : CDialog(IDD, parent),
      m_pStartPoints(CTargetSettingCommand::GetSyncOutTriggers1()),
      m_pEndPoints(CTargetSettingCommand::GetSyncOutTriggers2()),
      m_pDbgInfo(&app().m_DbgInfo) {}

CSyncOutPointList1Dialog::~CSyncOutPointList1Dialog() { FreeRowRecords(); }

void CSyncOutPointList1Dialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_START_LIST, m_lcStart);
  DDX_Control(pDX, IDC_END_LIST, m_lcEnd);
}

BOOL CSyncOutPointList1Dialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CWaitCursor wait;
  LOGFONT font;
  DescribeCodeListFont(font, "");
  if (!m_Font.CreateFontIndirect(&font)) return TRUE;
  CNqBaseApp& a = app();
  if (!a.m_bRunning) CTargetSettingCommand().GetSyncOutTriggers();
  for (int which = 0; which < 2; ++which) {
    CListCtrl& rows = list(which);
    rows.SetFont(m_Font.GetLogFont());
    insertColumns(rows);
    if (const CSyncOutTriggerCollection* points = which == 0 ? m_pStartPoints : m_pEndPoints)
      for (POSITION pos = points->GetHeadPosition(); pos;) insertRow(rows, points->GetNext(pos));
  }
  const bool free = !a.m_bRunning && !a.m_bStepping && !a.m_bBusy;
  for (int id : {IDC_JUMP, IDC_DELETE}) enable(id, FALSE);
  if (!free) enable(IDC_ADD, FALSE);
  if (!free || m_lcStart.GetItemCount() + m_lcEnd.GetItemCount() == 0) enable(IDC_CLEAR, FALSE);
  return TRUE;
}

BOOL CSyncOutPointList1Dialog::DestroyWindow() {
  FreeRowRecords();
  return CDialog::DestroyWindow();
}

void CSyncOutPointList1Dialog::insertColumns(CListCtrl& rows) {
  for (int i = 0; i < 3; ++i)
    rows.InsertColumn(i, kColumns[i].heading, LVCFMT_LEFT, rows.GetStringWidth(kColumns[i].heading) + kColumns[i].margin);
}

// Rows stand in ascending order of their Address text (segment and offset first).
void CSyncOutPointList1Dialog::insertRow(CListCtrl& rows, const CTriggerNode& point) {
  const DWORD linear = point.m_Address.GetLinear();
  const CString address = CBreakpointListDialog::AddressText(*m_pDbgInfo, linear);
  int at = 0;
  while (at < rows.GetItemCount() && rows.GetItemText(at, 0).str() <= address.str()) ++at;
  at = rows.InsertItem(at, address);
  rows.SetItemData(at, reinterpret_cast<DWORD_PTR>(new CTriggerNode(point.m_Address, 0, 1)));
  if (m_pDbgInfo->findLine(linear)) {
    const lineInfo line = m_pDbgInfo->getLine();
    rows.SetItemText(at, 1, line.fileName);
    rows.SetItemText(at, 2, std::to_string(line.lineNo).c_str());
  }
}

void CSyncOutPointList1Dialog::FreeRowRecords() {
  for (CListCtrl* rows : {&m_lcStart, &m_lcEnd}) {
    for (int i = 0; i < rows->GetItemCount(); ++i) delete rowRecord(*rows, i);
    rows->DeleteAllItems();
  }
}

void CSyncOutPointList1Dialog::enable(int id, BOOL on) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
}

void CSyncOutPointList1Dialog::sendLists() { CTargetSettingCommand().SetSyncOutTriggers(); }

void CSyncOutPointList1Dialog::OnAdd() {
  CSyncOutPointAddDialog dialog(this);
  if (dialog.DoModal() != IDOK) return;
  CWaitCursor wait;
  const WORD limit = CTargetSettingCommand().GetSyncOutTriggerCount();
  MergeSyncOutPoints(dialog, limit, [this](int which, const CTriggerNode& point) {
    insertRow(list(which), point);
    enable(IDC_CLEAR, TRUE);
  });
  sendLists();
}

void CSyncOutPointList1Dialog::OnDelete() {
  CWaitCursor wait;
  for (int which = 0; which < 2; ++which) {
    CListCtrl& rows = list(which);
    CSyncOutTriggerCollection* points = which == 0 ? m_pStartPoints : m_pEndPoints;
    for (int row = rows.GetItemCount() - 1; row >= 0; --row) {
      if (!(rows.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) continue;
      CTriggerNode* record = rowRecord(rows, row);
      if (points) points->Remove(*record);
      delete record;
      rows.DeleteItem(row);
    }
  }
  if (m_lcStart.GetItemCount() + m_lcEnd.GetItemCount() == 0)
    for (int id : {IDC_JUMP, IDC_DELETE, IDC_CLEAR}) enable(id, FALSE);
  sendLists();
}

void CSyncOutPointList1Dialog::OnClear() {
  CNqBaseApp& a = app();
  if (a.DoMessageBox(a.LoadResourceString(IDS_CLEAR_SYNC_OUT_QUESTION), MB_OKCANCEL | MB_ICONQUESTION,
                     static_cast<UINT>(-1)) != IDOK)
    return;
  CWaitCursor wait;
  FreeRowRecords();
  for (CSyncOutTriggerCollection* points : {m_pStartPoints, m_pEndPoints})
    if (points) points->RemoveAll();
  for (int id : {IDC_JUMP, IDC_DELETE, IDC_CLEAR}) enable(id, FALSE);
  sendLists();
}

void CSyncOutPointList1Dialog::OnJump() {
  CListCtrl& rows = list(m_nActiveList);
  const int row = rows.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  ShowCodePlace(*m_pDbgInfo, rowRecord(rows, row)->m_Address.GetLinear());
  GotoDlgCtrl(&rows);
}

void CSyncOutPointList1Dialog::OnHelp() {
  GetUiService().ShowHelpTopic(app().LoadResourceString(IDS_HELP_SYNCOUT_LIST));
}

// A row chosen in one list makes it the list Jump acts on, and the other list gives up
// its selection, as when that list got the focus.
void CSyncOutPointList1Dialog::OnListChanged(int which, LRESULT* result) {
  if (result) *result = 0;
  CListCtrl& rows = list(which);
  const int selected = static_cast<int>(rows.GetSelectedCount());
  if (selected > 0 && m_nActiveList != which) {
    m_nActiveList = which;
    CListCtrl& other = list(1 - which);
    for (int row = other.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = other.GetNextItem(row, LVNI_SELECTED))
      other.SetItemState(row, 0, LVIS_SELECTED);
  }
  if (which != m_nActiveList) return;
  const CNqBaseApp& a = app();
  const bool usable = selected > 0 && !a.m_bRunning && !a.m_bStepping;
  enable(IDC_DELETE, usable);
  enable(IDC_JUMP, usable && selected == 1);
}

void OpenSyncOutPointList() {
  CSyncOutPointList1Dialog dialog;
  dialog.DoModal();
}
