#include "breaktrace/BreakpointListDialog.h"

#include <functional>
#include <string>

#include "breaktrace/BreakpointAddDialog.h"
#include "breaktrace/CodePlace.h"
#include "frame/ViewFrames.h"
#include "platform/Text.h"
#include "platform/ui/Locale.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "source/CodeBreakpoints.h"
#include "source/DasmView.h"
#include "source/SourceView.h"
#include "target/ExecutionCommand.h"

BEGIN_MESSAGE_MAP(CBreakpointListDialog, CDialog)
  ON_BN_CLICKED(CBreakpointListDialog::IDC_ADD, OnAdd)
  ON_BN_CLICKED(CBreakpointListDialog::IDC_DELETE, OnDelete)
  ON_BN_CLICKED(CBreakpointListDialog::IDC_CLEAR, OnClear)
  ON_BN_CLICKED(CBreakpointListDialog::IDC_VALID_INVALID, OnValidInvalid)
  ON_BN_CLICKED(CBreakpointListDialog::IDC_JUMP, OnJump)
  ON_BN_CLICKED(CBreakpointListDialog::IDC_HELP, OnHelp)
  ON_NOTIFY(LVN_ITEMCHANGED, CBreakpointListDialog::IDC_LIST, OnItemChanged)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kBreakpointSymbols = 0x340001;
constexpr UINT kNoHelp = static_cast<UINT>(-1);

CNqBaseApp& app() { return *GetNqBaseApp(); }

struct ColumnDef {
  const char* heading;
  int margin;
};
constexpr ColumnDef kColumns[] = {{"Address", 110}, {"Source File", 50}, {"Line", 20}, {"Enable/Disable", 50},
                                  {"Type", 20}};

const char* enableText(const CPermBrkPointNode& r) { return r.m_bEnable == 1 ? "Enable" : "Disable"; }
const char* typeText(const CPermBrkPointNode& r) { return r.m_nType == 1 ? "HW" : "SW"; }

}  // namespace

CBreakpointListDialog::CBreakpointListDialog(CWnd* parent)
    : CDialog(IDD, parent),
      m_pBrkPoints(CExecutionCommand::GetPermBrkPoint()),
      m_pDbgInfo(&app().m_DbgInfo),
      m_nLimit(app().m_nHwBreakLimit) {}

CBreakpointListDialog::~CBreakpointListDialog() { freeRowRecords(); }

CString CBreakpointListDialog::AddressText(QuarnJ5& symbols, DWORD linear) {
  const unsigned segment = linear >> 16 & 0xFF, offset = linear & 0xFFFF;
  if (symbols.findFirstSymValue(linear, kBreakpointSymbols))
    return platform::format("%02X:%04XH (%s)", segment, offset, symbols.getSymValueInfo().name.GetString()).c_str();
  return platform::format("%02X:%04XH", segment, offset).c_str();
}

void CBreakpointListDialog::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_LIST, m_lcBreakpoints); }

// In a debug mode other than 0 every breakpoint that will be sent is listed, not only as
// many as the limit: a list that hid some would let the user lose track of them.
BOOL CBreakpointListDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  LOGFONT font;
  DescribeCodeListFont(font, IsJapaneseUserLocale() ? "ＭＳ ゴシック" : "Courier New");
  if (!m_Font.CreateFontIndirect(&font)) return TRUE;
  m_lcBreakpoints.SetFont(m_Font.GetLogFont());
  for (int i = 0; i < 5; ++i)
    m_lcBreakpoints.InsertColumn(i, kColumns[i].heading, LVCFMT_LEFT,
                                 m_lcBreakpoints.GetStringWidth(kColumns[i].heading) + kColumns[i].margin);
  m_nCount = 0;
  if (m_pBrkPoints)
    for (POSITION pos = m_pBrkPoints->GetHeadPosition(); pos;) {
      insertRow(m_pBrkPoints->GetNext(pos));
      ++m_nCount;
    }
  const CNqBaseApp& a = app();
  const bool free = !a.m_bRunning && !a.m_bStepping && !a.m_bBusy;
  for (int id : {IDC_JUMP, IDC_DELETE, IDC_VALID_INVALID}) enable(id, FALSE);
  if (!free || m_nCount == 0) enable(IDC_CLEAR, FALSE);
  // Add is refused at the limit from the start: one breakpoint over the hardware limit
  // would not be set on the target.
  if (!free || (m_nLimit != 0 && m_nCount >= m_nLimit && !UsesMixedBreakRule(a))) enable(IDC_ADD, FALSE);
  return TRUE;
}

BOOL CBreakpointListDialog::DestroyWindow() {
  freeRowRecords();
  return CDialog::DestroyWindow();
}

CPermBrkPointNode* CBreakpointListDialog::RowRecord(int row) const {
  return reinterpret_cast<CPermBrkPointNode*>(m_lcBreakpoints.GetItemData(row));
}

// The rows stand in ascending order of their Address text, which begins with the
// segment and the offset in fixed-width hexadecimal.
void CBreakpointListDialog::insertRow(const CPermBrkPointNode& record) {
  const DWORD linear = record.m_Address.GetLinear();
  const CString address = AddressText(*m_pDbgInfo, linear);
  int at = 0;
  while (at < m_lcBreakpoints.GetItemCount() && m_lcBreakpoints.GetItemText(at, COL_ADDRESS).str() <= address.str())
    ++at;
  at = m_lcBreakpoints.InsertItem(at, address);
  m_lcBreakpoints.SetItemData(at, reinterpret_cast<DWORD_PTR>(new CPermBrkPointNode(record)));
  if (m_pDbgInfo->findLine(linear)) {
    const lineInfo line = m_pDbgInfo->getLine();
    m_lcBreakpoints.SetItemText(at, COL_FILE, line.fileName);
    m_lcBreakpoints.SetItemText(at, COL_LINE, std::to_string(line.lineNo).c_str());
  }
  m_lcBreakpoints.SetItemText(at, COL_ENABLE, enableText(record));
  m_lcBreakpoints.SetItemText(at, COL_TYPE, typeText(record));
  if (record.m_nType == 1) ++m_nHwCount;
}

void CBreakpointListDialog::freeRowRecords() {
  for (int i = 0; i < m_lcBreakpoints.GetItemCount(); ++i) delete RowRecord(i);
  m_lcBreakpoints.DeleteAllItems();
}

void CBreakpointListDialog::enable(int id, BOOL on) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
}

int CBreakpointListDialog::countSelected() const { return static_cast<int>(m_lcBreakpoints.GetSelectedCount()); }

void CBreakpointListDialog::OnAdd() {
  CBreakpointAddDialog dialog(this);
  if (dialog.DoModal() != IDOK) return;
  AddBreakpointAt(dialog.m_dwAddress);
}

void CBreakpointListDialog::AddBreakpointAt(DWORD linear) {
  if (!m_pBrkPoints) return;
  CWaitCursor wait;
  const CPermBrkPointNode record(CCodeAddress(linear), nullptr, 2, 1, 1);
  if (m_pBrkPoints->Find(record)) return;
  UsesMixedBreakRule(app()) ? addOnChip(record) : addPlain(record);
}

void CBreakpointListDialog::addPlain(CPermBrkPointNode record) {
  m_pBrkPoints->SetAt(record);
  insertRow(record);
  RedrawCodeWindows();
  enable(IDC_CLEAR, TRUE);
  ++m_nCount;
  if (m_nLimit != 0 && m_nCount >= m_nLimit) enable(IDC_ADD, FALSE);
}

// One hardware breakpoint, then software breakpoints when they are allowed.
void CBreakpointListDialog::addOnChip(CPermBrkPointNode record) {
  if (m_nHwCount >= 1) {
    if (app().m_bNoSoftwareBreak) {
      app().ShowMessageId(IDS_MACRO_HW_BREAK_LIMIT, MB_ICONEXCLAMATION, kNoHelp);
      return;
    }
    record.m_nType = 0;
  }
  m_pBrkPoints->SetAt(record);
  insertRow(record);
  RedrawCodeWindows();
  enable(IDC_CLEAR, TRUE);
}

// From the last row up, so that deleting a row leaves the rows still to visit in place.
void CBreakpointListDialog::forSelectedRows(const std::function<void(int row, CPermBrkPointNode& copy)>& action) {
  for (int row = m_lcBreakpoints.GetItemCount() - 1; row >= 0; --row)
    if (m_lcBreakpoints.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) action(row, *RowRecord(row));
}

void CBreakpointListDialog::OnDelete() {
  if (!m_pBrkPoints) return;
  CWaitCursor wait;
  forSelectedRows([this](int row, CPermBrkPointNode& copy) {
    if (!m_pBrkPoints->Remove(copy)) return;
    delete &copy;
    m_lcBreakpoints.DeleteItem(row);
  });
  RedrawCodeWindows();
  m_nHwCount = 0;
  for (POSITION pos = m_pBrkPoints->GetHeadPosition(); pos;)
    if (m_pBrkPoints->GetNext(pos).m_nType == 1) ++m_nHwCount;
  if (m_lcBreakpoints.GetItemCount() == 0)
    for (int id : {IDC_JUMP, IDC_VALID_INVALID, IDC_DELETE, IDC_CLEAR}) enable(id, FALSE);
  m_nCount = m_lcBreakpoints.GetItemCount();
  if (m_nLimit != 0 && m_nCount < m_nLimit) enable(IDC_ADD, TRUE);
}

void CBreakpointListDialog::OnClear() {
  CNqBaseApp& a = app();
  if (a.DoMessageBox(a.LoadResourceString(IDS_CLEAR_ALL_BREAKPOINTS), MB_OKCANCEL | MB_ICONQUESTION, kNoHelp) != IDOK)
    return;
  CWaitCursor wait;
  freeRowRecords();
  if (m_pBrkPoints) m_pBrkPoints->RemoveAll();
  m_nHwCount = 0;
  RedrawCodeWindows();
  for (int id : {IDC_JUMP, IDC_VALID_INVALID, IDC_DELETE, IDC_CLEAR}) enable(id, FALSE);
  m_nCount = 0;
  enable(IDC_ADD, TRUE);
}

void CBreakpointListDialog::OnValidInvalid() {
  if (!m_pBrkPoints) return;
  CWaitCursor wait;
  forSelectedRows([this](int row, CPermBrkPointNode& copy) {
    POSITION at = m_pBrkPoints->Find(copy);
    if (!at) return;
    copy.m_bEnable = copy.m_bEnable == 1 ? 0 : 1;
    CPermBrkPointNode node = m_pBrkPoints->GetAt(at);
    node.m_bEnable = copy.m_bEnable;
    m_pBrkPoints->SetAt(at, node);
    m_lcBreakpoints.SetItemText(row, COL_ENABLE, enableText(copy));
    m_lcBreakpoints.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    RedrawCodeWindows();
  });
  GotoDlgCtrl(&m_lcBreakpoints);
}

void CBreakpointListDialog::OnJump() {
  int row = -1;
  for (int next = m_lcBreakpoints.GetNextItem(-1, LVNI_SELECTED); next >= 0;
       next = m_lcBreakpoints.GetNextItem(next, LVNI_SELECTED))
    row = next;
  if (row < 0) return;
  ShowCodePlace(*m_pDbgInfo, RowRecord(row)->m_Address.GetLinear());
  GotoDlgCtrl(&m_lcBreakpoints);
}

void CBreakpointListDialog::OnItemChanged(NMHDR*, LRESULT* result) {
  if (result) *result = 0;
  const int selected = countSelected();
  if (selected > 0) {
    enable(IDC_DELETE, TRUE);
    enable(IDC_VALID_INVALID, TRUE);
  }
  enable(IDC_JUMP, selected == 1);
  if (selected == 0 || app().m_bRunning || app().m_bStepping)
    for (int id : {IDC_JUMP, IDC_DELETE, IDC_VALID_INVALID}) enable(id, FALSE);
}
