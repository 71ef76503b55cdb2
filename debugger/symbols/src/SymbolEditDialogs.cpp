/*
 * Runs the add and change dialogs as thin shells over AddUserSymbol and ChangeSymbolValue, which
 * check the input and edit the store. On OK a dialog reads its boxes and passes the texts on with
 * EvaluateSymbolValue as the evaluator. A refused edit goes through refuse and leaves the dialog
 * open, while an accepted one is entered in the histories before the dialog ends. Those histories
 * and the message box belong to the application or the whole program, so they are shared even when
 * a caller supplies its own store.
 */
#include "symbols/SymbolEditDialogs.h"

#include "frame/ProgramCounterScope.h"
#include "resources/VexoStrings.h"
#include "target/AnlyExpVexo.h"
#include "shell/NqBaseApp.h"

namespace {

constexpr UINT kErrorBox = MB_ICONSTOP | MB_SYSTEMMODAL, kNoHelp = static_cast<UINT>(-1);
constexpr int kFieldLimit = 300;

CNqBaseApp& app() { return *GetNqBaseApp(); }
// The dialogs keep this result as a reference, so a store passed in must outlive them.
CAsmDbgInfo& appStore(CAsmDbgInfo* given) { return given ? *given : app().m_DbgInfo; }

void fill(CComboBox& box, const CStringList& list) {
  for (POSITION pos = list.GetHeadPosition(); pos;) box.AddString(list.GetNext(pos));
}

CString fieldText(const CComboBox& box) { return box.GetWindowText(); }

// The message of a refused field, the focus to its box.
void refuse(CDialog& dialog, const SymbolEditResult& r, CWnd* nameBox, CWnd* valueBox) {
  // The message comes before the focus change, so the user returns from the box to the field at
  // fault. A caller that passes null boxes needs a result whose focus is None.
  if (r.message) app().ShowMessageId(r.message, kErrorBox, kNoHelp);
  if (r.focus == SymbolField::Name) dialog.GotoDlgCtrl(nameBox);
  if (r.focus == SymbolField::Value) dialog.GotoDlgCtrl(valueBox);
}

}  // namespace

CStringList& SymbolNameHistory() {
  static CStringList history;
  return history;
}

void RememberSymbolName(const CString& name) {
  CStringList& history = SymbolNameHistory();
  // A name already listed keeps its place: with B, A stored, adding A changes nothing, while
  // adding C gives C, B, A.
  if (!name.IsEmpty() && !history.Find(name)) history.AddHead(name);
}

bool EvaluateSymbolValue(const CString& text, DWORD* number, UINT* message) {
  // On failure only message is written and on success only number, so callers must test the return
  // value before using either.
  if (!g_pAnlyExp || !g_pAnlyExp->ExpNumber(text, ProgramCounterScope())) {
    *message = g_pAnlyExp ? static_cast<UINT>(g_pAnlyExp->GetErrNo()) : IDS_ITEM_NOT_OPTIONAL;
    return false;
  }
  *number = static_cast<DWORD>(g_pAnlyExp->GetNumber());
  return true;
}

BEGIN_MESSAGE_MAP(CSymbolAddDialog, CDialog)
  ON_BN_CLICKED(CSymbolAddDialog::IDC_HELP, OnHelp)
END_MESSAGE_MAP()

CSymbolAddDialog::CSymbolAddDialog(CWnd* parent, CAsmDbgInfo* store)
    : CDialog(IDD, parent), m_store(appStore(store)) {}

void CSymbolAddDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_NAME, m_comboName);
  DDX_Control(pDX, IDC_VALUE, m_comboValue);
  // The radio group yields a zero-based index in the add dialog's attribute order, so the third
  // button gives 2, DATA.
  DDX_Radio(pDX, IDC_FIRST_ATTRIBUTE, m_nAttribute);
  DDX_Text(pDX, IDC_NAME, m_strName);
}

BOOL CSymbolAddDialog::OnInitDialog() {
  // The base call must come first: its data exchange attaches the combo boxes that the following
  // lines use.
  CDialog::OnInitDialog();
  m_comboName.LimitText(kFieldLimit);
  m_comboValue.LimitText(kFieldLimit);
  fill(m_comboName, SymbolNameHistory());
  fill(m_comboValue, app().m_History[1]);
  return TRUE;
}

void CSymbolAddDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  const CString name = fieldText(m_comboName), value = fieldText(m_comboValue);
  const SymbolEditResult r = AddUserSymbol(m_store, name, value, m_nAttribute, EvaluateSymbolValue);
  if (!r.done) return refuse(*this, r, &m_comboName, &m_comboValue);
  RememberSymbolName(name);
  if (!name.IsEmpty()) app().AddAddressHistory(name);
  if (!value.IsEmpty()) app().AddValueHistory(value);
  EndDialog(IDOK);
}

BEGIN_MESSAGE_MAP(CSymbolChangeDialog, CDialog)
  ON_BN_CLICKED(CSymbolChangeDialog::IDC_HELP, OnHelp)
END_MESSAGE_MAP()

CSymbolChangeDialog::CSymbolChangeDialog(const CString& name, const CString& unit, int listKind, CWnd* parent,
                                         CAsmDbgInfo* store)
    : CDialog(IDD, parent), m_store(appStore(store)) {
  m_change.name = name;
  m_change.unit = unit;
  // The list index is not the store's number: Local, index 1, becomes 4 and Segment, index 3,
  // becomes 1.
  m_change.kindNumber = SymbolKindNumber(listKind);
}

void CSymbolChangeDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_VALUE, m_comboValue);
  DDX_Control(pDX, IDC_NAME, m_comboName);
}

BOOL CSymbolChangeDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_comboName.LimitText(kFieldLimit);
  m_comboValue.LimitText(kFieldLimit);
  fill(m_comboValue, app().m_History[1]);
  if (m_change.name.IsEmpty()) {
    fill(m_comboName, SymbolNameHistory());
    return TRUE;
  }
  m_comboName.SetWindowText(m_change.name);
  m_comboName.EnableWindow(FALSE);  // the list chose the symbol
  // If the symbol is not found, the dialog still opens, with the value box left empty.
  if (FindSymbolToChange(m_store, m_change)) m_comboValue.SetWindowText(SymbolChangeValueText(m_change.record));
  GotoDlgCtrl(&m_comboValue);
  // FALSE keeps the focus just set on the value box; TRUE would let the dialog manager choose the
  // control.
  return FALSE;
}

void CSymbolChangeDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  const CString name = fieldText(m_comboName), value = fieldText(m_comboValue);
  bool cancelled = false;
  const SymbolEditResult r = ChangeSymbolValue(m_store, m_change, name, value, EvaluateSymbolValue, &cancelled);
  // Tested before done because no other input could help for such a kind: the message is shown and
  // the dialog closes as cancelled, leaving the histories alone.
  if (cancelled) {
    refuse(*this, r, nullptr, nullptr);
    return EndDialog(IDCANCEL);
  }
  if (!r.done) return refuse(*this, r, &m_comboName, &m_comboValue);
  RememberSymbolName(name);
  if (!value.IsEmpty()) app().AddValueHistory(value);
  EndDialog(IDOK);
}
