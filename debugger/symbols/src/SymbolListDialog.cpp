#include "symbols/SymbolListDialog.h"

#include <algorithm>
#include <cstring>

#include "frame/ViewFrames.h"
#include "memory/MemoryViews.h"
#include "platform/ui/Locale.h"
#include "resources/VexoStrings.h"
#include "shell/ManagedView.h"
#include "shell/NqBaseApp.h"
#include "symbols/SymbolEditDialogs.h"

namespace {

constexpr UINT kNoHelp = static_cast<UINT>(-1);
constexpr DWORD kMaskedKinds = 0x2F0000;  // every class but the reserved one

CNqBaseApp& app() { return *GetNqBaseApp(); }

bool everyUnit(const CString& unit) { return unit.IsEmpty() || unit == "*"; }

}  // namespace

SymbolListMemory& SymbolListSettings() {
  static SymbolListMemory memory;
  return memory;
}

const UINT CSymbolListDialog::kAttributeIds[kSymbolAttributes] = {1314, 1154, 1316, 1321, 1319, 1331, 1343, 1345, 1078};

BEGIN_MESSAGE_MAP(CSymbolListDialog, CDialog)
  ON_BN_CLICKED(CSymbolListDialog::IDC_ADD, OnAdd)
  ON_BN_CLICKED(CSymbolListDialog::IDC_CHANGE, OnChange)
  ON_BN_CLICKED(CSymbolListDialog::IDC_DELETE, OnDelete)
  ON_BN_CLICKED(CSymbolListDialog::IDC_CLEAR, OnClear)
  ON_BN_CLICKED(CSymbolListDialog::IDC_JUMP, OnJump)
  ON_BN_CLICKED(CSymbolListDialog::IDC_ADD_WATCH, OnAddWatch)
  ON_BN_CLICKED(CSymbolListDialog::IDC_MORE, OnMore)
  ON_BN_CLICKED(CSymbolListDialog::IDC_APPLY, OnApply)
  ON_BN_CLICKED(CSymbolListDialog::IDC_HELP, OnHelp)
  ON_BN_CLICKED(CSymbolListDialog::IDC_PUBLIC, OnKindChanged)
  ON_BN_CLICKED(CSymbolListDialog::IDC_LOCAL, OnKindChanged)
  ON_BN_CLICKED(CSymbolListDialog::IDC_RESERVED, OnKindChanged)
  ON_BN_CLICKED(CSymbolListDialog::IDC_SEGMENT, OnKindChanged)
  ON_BN_CLICKED(CSymbolListDialog::IDC_COMMUNAL, OnKindChanged)
  ON_BN_CLICKED(CSymbolListDialog::IDC_DECIMAL, OnFormatClicked)
  ON_BN_CLICKED(CSymbolListDialog::IDC_HEXADECIMAL, OnFormatClicked)
  ON_BN_CLICKED(1314, OnFilterEdited)
  ON_BN_CLICKED(1154, OnFilterEdited)
  ON_BN_CLICKED(1316, OnFilterEdited)
  ON_BN_CLICKED(1321, OnFilterEdited)
  ON_BN_CLICKED(1319, OnFilterEdited)
  ON_BN_CLICKED(1331, OnFilterEdited)
  ON_BN_CLICKED(1343, OnFilterEdited)
  ON_BN_CLICKED(1345, OnFilterEdited)
  ON_BN_CLICKED(1078, OnFilterEdited)
  ON_CBN_EDITCHANGE(CSymbolListDialog::IDC_NAME, OnFilterEdited)
  ON_CBN_SELCHANGE(CSymbolListDialog::IDC_NAME, OnFilterEdited)
  ON_CBN_EDITCHANGE(CSymbolListDialog::IDC_UNIT, OnFilterEdited)
  ON_CBN_SELCHANGE(CSymbolListDialog::IDC_UNIT, OnFilterEdited)
  ON_NOTIFY(NM_DBLCLK, CSymbolListDialog::IDC_LIST, OnDblClk)
  ON_NOTIFY(LVN_KEYDOWN, CSymbolListDialog::IDC_LIST, OnListKeyDown)
  ON_NOTIFY(LVN_COLUMNCLICK, CSymbolListDialog::IDC_LIST, OnColumnClick)
  ON_NOTIFY(LVN_ITEMCHANGED, CSymbolListDialog::IDC_LIST, OnItemChanged)
END_MESSAGE_MAP()

CSymbolListDialog::CSymbolListDialog(CWnd* parent, CAsmDbgInfo* store)
    : CDialog(IDD, parent), m_store(store ? *store : app().m_DbgInfo), m_listing(m_store) {
  SymbolListMemory& memory = SymbolListSettings();
  std::copy(std::begin(memory.attributes), std::end(memory.attributes), m_bAttributes);
  m_nFormat = memory.format;
  m_strName = memory.pattern;
  memory.currentKind = memory.appliedKind;  // a kind clicked but not applied is forgotten
}

void CSymbolListDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_LIST, m_list);
  DDX_Control(pDX, IDC_NAME, m_comboName);
  DDX_Control(pDX, IDC_UNIT, m_comboUnit);
  DDX_Radio(pDX, IDC_PUBLIC, SymbolListSettings().currentKind);
  for (int i = 0; i < kSymbolAttributes; ++i) DDX_Check(pDX, static_cast<int>(kAttributeIds[i]), m_bAttributes[i]);
  DDX_Radio(pDX, IDC_DECIMAL, m_nFormat);
  DDX_Text(pDX, IDC_NAME, m_strName);
  DDX_Text(pDX, IDC_UNIT, m_strUnit);
}

BOOL CSymbolListDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  LOGFONT font{};
  font.lfHeight = -13;
  font.lfPitchAndFamily = FIXED_PITCH;
  if (IsJapaneseUserLocale()) font.lfCharSet = 128;  // Shift-JIS
  std::strncpy(font.lfFaceName, "Terminal", LF_FACESIZE - 1);
  if (m_font.CreateFontIndirect(&font)) m_list.SetFont(m_font.GetLogFont());
  const char* headings[] = {"Symbol Name", "Value", "Type"};
  const int extra[] = {170, 75, 40};
  for (int i = 0; i < 3; ++i) m_list.InsertColumn(i, headings[i], LVCFMT_LEFT, m_list.GetStringWidth(headings[i]) + extra[i]);
  m_strName = SymbolListSettings().pattern;
  m_strUnit = "";
  fillList();
  sortRows();
  for (POSITION pos = SymbolNameHistory().GetHeadPosition(); pos;) m_comboName.AddString(SymbolNameHistory().GetNext(pos));
  if (CStringList* units = m_store.getUnitAll(); units && !units->IsEmpty()) {
    m_comboUnit.AddString("*");
    for (POSITION pos = units->GetHeadPosition(); pos;) m_comboUnit.AddString(units->GetNext(pos));
    m_comboUnit.SetCurSel(0);
    m_strUnit = m_comboUnit.GetWindowText();
  }
  updateButtons();
  return TRUE;
}

const SymbolRow& CSymbolListDialog::RowRecord(int row) const {
  return *reinterpret_cast<const SymbolRow*>(m_list.GetItemData(row));
}

SymbolFilter CSymbolListDialog::filter() const {
  SymbolFilter f;
  f.kind = SymbolListSettings().currentKind;
  for (int i = 0; i < kSymbolAttributes; ++i) f.attributes[i] = m_bAttributes[i] != 0;
  f.name = m_strName;
  f.unit = m_strUnit;
  return f;
}

void CSymbolListDialog::fillList() {
  CWaitCursor wait;
  showPage(m_listing.First(filter()));
}

void CSymbolListDialog::showPage(const SymbolPage& page) {
  for (const SymbolRow& row : page.rows) addRow(m_list.GetItemCount(), row);
  if (page.more) app().ShowMessageId(IDS_SYMBOLS_MORE_THAN_1000, MB_ICONEXCLAMATION, kNoHelp);
  enable(IDC_MORE, page.more);
  enable(IDC_UNIT, page.unitBoxEnabled);
  const int kind = SymbolListSettings().currentKind;
  enable(IDC_CLEAR, (SymbolKindClassBits(kind) & kMaskedKinds) && m_list.GetItemCount() > 0);
  const BOOL formats = kind != SYMKIND_SEGMENT && kind != SYMKIND_COMMUNAL;
  enable(IDC_DECIMAL, formats);
  enable(IDC_HEXADECIMAL, formats);
  enable(IDC_APPLY, FALSE);
}

void CSymbolListDialog::addRow(int index, const SymbolRow& row) {
  m_records.push_back(std::make_unique<SymbolRow>(row));
  const int item = m_list.InsertItem(index, row.Text());
  m_list.SetItemText(item, 1, SymbolValueText(row.symbol, SymbolListSettings().currentKind, m_nFormat));
  m_list.SetItemText(item, 2, SymbolAttributeName(row.symbol.type));
  m_list.SetItemData(item, reinterpret_cast<DWORD_PTR>(m_records.back().get()));
}

void CSymbolListDialog::deleteRow(int index) {
  const SymbolRow* record = &RowRecord(index);
  m_list.DeleteItem(index);
  std::erase_if(m_records, [record](const std::unique_ptr<SymbolRow>& r) { return r.get() == record; });
}

void CSymbolListDialog::deleteAllRows() {
  CWaitCursor wait;
  m_list.DeleteAllItems();
  m_records.clear();
}

int CSymbolListDialog::compareRows(LPARAM a, LPARAM b, LPARAM dialog) {
  const auto& self = *reinterpret_cast<const CSymbolListDialog*>(dialog);
  const int column = self.m_nSortColumn;
  return CompareSymbolRows(*reinterpret_cast<const SymbolRow*>(a), *reinterpret_cast<const SymbolRow*>(b), column,
                           SymbolListSettings().descending[column] != 0,
                           SymbolListSettings().currentKind == SYMKIND_LOCAL);
}

void CSymbolListDialog::sortRows() {
  CWaitCursor wait;
  m_list.SortItems(compareRows, reinterpret_cast<DWORD_PTR>(this));
}

// Apply's work after the exchange: the filters remembered, the list made again.
void CSymbolListDialog::applyFilters() {
  SymbolListMemory& memory = SymbolListSettings();
  std::copy(std::begin(m_bAttributes), std::end(m_bAttributes), memory.attributes);
  memory.format = m_nFormat;
  memory.appliedKind = memory.currentKind;
  deleteAllRows();
  fillList();
  sortRows();
  if (!m_strName.IsEmpty() && !SymbolNameHistory().Find(m_strName)) {
    RememberSymbolName(m_strName);
    m_comboName.AddString(m_strName);
  }
  memory.pattern = m_strName;
  enable(IDC_APPLY, FALSE);
}

void CSymbolListDialog::OnApply() {
  UpdateData(TRUE);
  applyFilters();
}

void CSymbolListDialog::OnKindChanged() {
  UpdateData(TRUE);
  if (SymbolListSettings().currentKind != SymbolListSettings().appliedKind) applyFilters();
  enable(IDC_APPLY, FALSE);
}

void CSymbolListDialog::OnFormatClicked() {
  UpdateData(TRUE);
  if (m_nFormat != SymbolListSettings().format) enable(IDC_APPLY, TRUE);
}

void CSymbolListDialog::OnFilterEdited() { enable(IDC_APPLY, TRUE); }

void CSymbolListDialog::OnMore() {
  deleteAllRows();
  const SymbolPage page = m_listing.More();
  showPage(page);
  if (!page.more) enable(IDC_APPLY, TRUE);
  sortRows();
}

void CSymbolListDialog::OnColumnClick(NMHDR* header, LRESULT*) {
  const int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
  if (column < 0 || column > 2) return;
  int& descending = SymbolListSettings().descending[column];
  if (column != m_nSortColumn) {
    descending = 0;
    m_nSortColumn = column;
  } else {
    descending = !descending;
  }
  sortRows();
}

std::vector<int> CSymbolListDialog::selectedRows() const {
  std::vector<int> rows;
  for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_list.GetNextItem(i, LVNI_SELECTED))
    rows.push_back(i);
  return rows;
}

void CSymbolListDialog::nameAndUnit(int row, CString* name, CString* unit) const {
  const CString text = m_list.GetItemText(row, 0);
  if (SymbolListSettings().currentKind == SYMKIND_LOCAL && everyUnit(m_strUnit)) return SplitUnitName(text, unit, name);
  *name = text;
  *unit = m_strUnit;
}

void CSymbolListDialog::refreshViews() {
  RefreshSymbolViews();
  SymbolListSettings().appliedKind = SymbolListSettings().currentKind;
}

void CSymbolListDialog::OnAdd() {
  CSymbolAddDialog dialog(this, &m_store);
  if (dialog.DoModal() == IDOK) {
    deleteAllRows();
    fillList();
    sortRows();
    enable(IDC_CLEAR, m_list.GetItemCount() > 0);
    refreshViews();
    if (SymbolListSettings().currentKind != SYMKIND_PUBLIC)
      app().ShowMessageId(IDS_ADDED_TO_PUBLIC, MB_ICONINFORMATION | MB_SYSTEMMODAL, kNoHelp);
  }
  GotoDlgCtrl(&m_list);
}

// The change dialog on one row; after OK the row of the symbol shows its new value.
void CSymbolListDialog::changeRow(int row) {
  CString name, unit;
  nameAndUnit(row, &name, &unit);
  CSymbolChangeDialog dialog(name, unit, SymbolListSettings().currentKind, this, &m_store);
  if (dialog.DoModal() != IDOK) return;
  LVFINDINFO find;
  find.flags = LVFI_STRING;
  const CString symbolName = dialog.SymbolName();
  find.psz = symbolName.GetString();
  const int found = m_list.FindItem(&find);
  if (found >= 0) {
    const SymbolRow& selected = RowRecord(row);
    SymbolRow changed;
    changed.symbol.type = selected.symbol.type;
    changed.symbol.name = selected.symbol.name;
    changed.unit = selected.unit;
    StoreSymbolNumber(changed.symbol, dialog.NewNumber());
    m_list.SetItemText(found, 1, SymbolNumberText(selected.symbol.type, dialog.NewNumber(), m_nFormat));
    const SymbolRow* old = &RowRecord(found);
    m_records.push_back(std::make_unique<SymbolRow>(changed));
    m_list.SetItemData(found, reinterpret_cast<DWORD_PTR>(m_records.back().get()));
    std::erase_if(m_records, [old](const std::unique_ptr<SymbolRow>& r) { return r.get() == old; });
  }
  refreshViews();
}

void CSymbolListDialog::OnChange() {
  for (int row : selectedRows()) changeRow(row);
  GotoDlgCtrl(&m_list);
}

void CSymbolListDialog::OnDblClk(NMHDR*, LRESULT*) {
  if (targetBusy()) return;
  for (int row : selectedRows()) {
    const int kind = SymbolListSettings().appliedKind;
    const UINT refusal = kind == SYMKIND_RESERVED  ? IDS_CANNOT_REDEFINE_RESERVED
                         : kind == SYMKIND_SEGMENT  ? IDS_CANNOT_REDEFINE_SEGMENT
                         : kind == SYMKIND_COMMUNAL ? IDS_CANNOT_REDEFINE_COMMUNAL
                                                    : UINT{0};
    if (refusal) {
      app().ShowMessageId(refusal, MB_ICONEXCLAMATION, kNoHelp);
      return;
    }
    changeRow(row);
  }
}

// Insert and Delete in the list act as the Add and Delete buttons do, while those are
// enabled (not while the target runs, Delete not without a selected row).
void CSymbolListDialog::OnListKeyDown(NMHDR* hdr, LRESULT*) {
  const WORD key = reinterpret_cast<NMLVKEYDOWN*>(hdr)->wVKey;
  const UINT button = key == VK_INSERT ? IDC_ADD : key == VK_DELETE ? IDC_DELETE : 0;
  const CWnd* control = button ? GetDlgItem(static_cast<int>(button)) : nullptr;
  if (!control || !control->IsWindowEnabled()) return;
  if (button == IDC_ADD) OnAdd();
  else OnDelete();
}

void CSymbolListDialog::OnDelete() {
  const std::vector<int> rows = selectedRows();
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const CString text = m_list.GetItemText(*it, 0);
    BOOL deleted = FALSE;
    switch (SymbolListSettings().currentKind) {
      case SYMKIND_PUBLIC: deleted = m_store.delPubSym(text) || m_store.delSymbol(text); break;
      case SYMKIND_LOCAL: {
        CString name, unit;
        nameAndUnit(*it, &name, &unit);
        deleted = m_store.delLocalSym(name, unit);
        break;
      }
      case SYMKIND_SEGMENT: deleted = m_store.delSegSym(text); break;
      case SYMKIND_COMMUNAL: deleted = m_store.delComSym(text); break;
      default: break;
    }
    if (deleted) deleteRow(*it);
  }
  if (m_list.GetItemCount() == 0) enable(IDC_CLEAR, FALSE);
  refreshViews();
  GotoDlgCtrl(&m_list);
}

void CSymbolListDialog::OnClear() {
  const int kind = SymbolListSettings().currentKind;
  if (m_list.GetItemCount() == 0 || kind == SYMKIND_RESERVED ||
      app().ShowMessageId(IDS_CLEAR_ALL_SYMBOLS, MB_OKCANCEL | MB_ICONQUESTION, kNoHelp) != IDOK) {
    GotoDlgCtrl(&m_list);
    return;
  }
  CWaitCursor wait;
  const CString pattern = m_strName.IsEmpty() ? CString("*") : m_strName;
  const DWORD mask = SymbolKindClassBits(kind) | kAllAttributeBits;
  // Every match deleted, the search made again after each; a symbol the store will not
  // delete ends the clear with its message (it would be found again for ever).
  auto clearIn = [&](const CString& unit) {
    while (m_store.findFirstSymName(pattern, mask, unit)) {
      const symInfo found = m_store.getSymNameInfo();
      BOOL deleted = FALSE;
      switch (kind) {
        case SYMKIND_PUBLIC: deleted = m_store.delPubSym(found.name) || m_store.delSymbol(found.name); break;
        case SYMKIND_LOCAL: deleted = m_store.delLocalSym(found.name, unit); break;
        case SYMKIND_SEGMENT: deleted = m_store.delSegSym(found.name); break;
        default: deleted = m_store.delComSym(found.name); break;
      }
      if (!deleted) {
        app().ShowMessageId(static_cast<UINT>(m_store.getErrorNo()), MB_ICONSTOP | MB_SYSTEMMODAL, kNoHelp);
        return false;
      }
    }
    return true;
  };
  bool whole = true;
  if (kind == SYMKIND_LOCAL && everyUnit(m_strUnit)) {
    std::vector<CString> units;
    if (CStringList* all = m_store.getUnitAll())
      for (POSITION pos = all->GetHeadPosition(); pos;) units.push_back(all->GetNext(pos));
    for (const CString& unit : units)
      if (!(whole = clearIn(unit))) break;
  } else {
    whole = clearIn(kind == SYMKIND_LOCAL ? m_strUnit : CString("*"));
  }
  deleteAllRows();
  if (!whole) {  // what is left stays listed
    fillList();
    sortRows();
  }
  enable(IDC_CLEAR, !whole && m_list.GetItemCount() > 0);
  refreshViews();
  GotoDlgCtrl(&m_list);
}

void CSymbolListDialog::OnJump() {
  for (int row : selectedRows()) {
    const SymbolPlace place = SymbolJumpPlace(RowRecord(row).symbol);
    if (place.window == SymbolWindow::None) continue;
    const bool segmentZero = (place.address >> 16 & 0xFF) == 0;
    CMultiDocTemplate* docTemplate =
        !segmentZero ? g_pGeneralTemplate : place.window == SymbolWindow::Code ? g_pCodeTemplate : g_pDataTemplate;
    if (!docTemplate) return;
    if (!docTemplate->GetFirstDocPosition()) {
      if (!segmentZero) app().OnViewGeneral();
      else if (place.window == SymbolWindow::Code) app().OnViewCode();
      else app().OnViewData();
    }
    POSITION pos = docTemplate->GetFirstDocPosition();
    if (!pos) return;
    CDocument* doc = docTemplate->GetNextDoc(pos);
    POSITION v = doc->GetFirstViewPosition();
    auto* view = v ? dynamic_cast<CMemoryView*>(doc->GetNextView(v)) : nullptr;
    if (!view) return;
    if (CFrameWnd* frame = view->GetParentFrame()) docTemplate->InitialUpdateFrame(frame, doc);
    view->JumpToAddress(place.address & 0xFFFFFF);
  }
  GotoDlgCtrl(&m_list);
}

void CSymbolListDialog::OnAddWatch() {
  const std::vector<int> rows = selectedRows();
  if (m_list.GetItemCount() > 0 && g_pWatchTemplate) {
    if (g_nWatchWindows == 0) app().OnViewWatch();
    const bool local = SymbolListSettings().currentKind == SYMKIND_LOCAL;
    for (POSITION pos = g_pWatchTemplate->GetFirstDocPosition(); pos;) {
      CDocument* doc = g_pWatchTemplate->GetNextDoc(pos);
      POSITION v = doc->GetFirstViewPosition();
      auto* watch = v ? dynamic_cast<CWatchItemSink*>(doc->GetNextView(v)) : nullptr;
      if (!watch) continue;
      for (int row : rows) {
        const SymbolRow& r = RowRecord(row);
        // A local is named with its unit: the row's, or the one the list was filtered by.
        const CString unit = r.unit.IsEmpty() ? m_strUnit : r.unit;
        watch->AddWatchItem(local ? unit + "::" + r.symbol.name : r.symbol.name, 3);
      }
    }
  }
  GotoDlgCtrl(&m_list);
}

bool CSymbolListDialog::targetBusy() const { return app().m_bRunning || app().m_bStepping; }

void CSymbolListDialog::enable(UINT id, BOOL on) {
  if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(on);
}

void CSymbolListDialog::updateButtons() {
  const bool busy = targetBusy();
  enable(IDC_ADD, !busy);
  enable(IDC_CLEAR, !busy && SymbolListSettings().currentKind != SYMKIND_RESERVED && m_list.GetItemCount() > 0);
  for (UINT id : {IDC_DELETE, IDC_CHANGE, IDC_ADD_WATCH, IDC_JUMP}) enable(id, FALSE);
}

void CSymbolListDialog::OnItemChanged(NMHDR*, LRESULT*) {
  const std::vector<int> rows = selectedRows();
  if (rows.empty()) {
    for (UINT id : {IDC_DELETE, IDC_CHANGE, IDC_ADD_WATCH, IDC_JUMP}) enable(id, FALSE);
    return;
  }
  const int kind = SymbolListSettings().currentKind;
  const SymbolPlace place = SymbolJumpPlace(RowRecord(rows.back()).symbol);
  const bool codeInSegmentZero = place.window == SymbolWindow::Code && (place.address >> 16 & 0xFF) == 0;
  const BOOL jump = !(codeInSegmentZero && app().m_nDebugMode != 0);
  if (targetBusy()) {
    for (UINT id : {IDC_JUMP, IDC_ADD_WATCH, IDC_DELETE, IDC_CHANGE, IDC_CLEAR, IDC_ADD}) enable(id, FALSE);
    return;
  }
  enable(IDC_CHANGE, kind == SYMKIND_PUBLIC || kind == SYMKIND_LOCAL);
  enable(IDC_DELETE, kind != SYMKIND_RESERVED);
  enable(IDC_CLEAR, kind != SYMKIND_RESERVED);
  enable(IDC_JUMP, jump);
  enable(IDC_ADD_WATCH, jump);
  enable(IDC_ADD, TRUE);
}
