/*
 * Runs the dialogs that ask for a search text and that show a search in progress. The find dialog
 * fills its list from the stored history and its check boxes from a Memory; either button stores
 * both again and ends the dialog, after which Request() gives the caller the search to run. The
 * progress dialog stops a search by clearing m_bFinding in the application.
 */
#include "source/CodeFindDialogs.h"

#include "platform/ui/DataExchange.h"
#include "shell/NqBaseApp.h"

namespace {

constexpr int kSearchTextLimit = 300;

}  // namespace

// Each dialog class has its own memory, so the options of a source search do not affect a
// disassembly search. They last until the program ends.
CCodeFindDialog::Memory CSrcFindDialog::s_memory;
CCodeFindDialog::Memory CDasmFindDialog::s_memory;

BEGIN_MESSAGE_MAP(CCodeFindDialog, CDialog)
  ON_BN_CLICKED(CCodeFindDialog::IDC_FIND_NEXT, OnFindNext)
  ON_BN_CLICKED(CCodeFindDialog::IDC_FIND_PREVIOUS, OnFindPrevious)
END_MESSAGE_MAP()

CCodeFindDialog::CCodeFindDialog(UINT templateId, const char* section, Memory& memory, CWnd* parent)
    : CDialog(templateId, parent), m_section(section), m_memory(memory) {
  m_bMatchCase = memory.bMatchCase;
  m_bWholeWord = memory.bWholeWord;
}

void CCodeFindDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_TEXT, m_comboText);
  DDX_CBString(pDX, IDC_TEXT, m_strText);
  DDX_Check(pDX, IDC_MATCH_CASE, m_bMatchCase);
  DDX_Check(pDX, IDC_WHOLE_WORD, m_bWholeWord);
}

BOOL CCodeFindDialog::OnInitDialog() {
  // The base class must run first: its data exchange attaches m_comboText to the control used
  // below.
  CDialog::OnInitDialog();
  m_comboText.LimitText(kSearchTextLimit);
  for (const CString& entry : ReadSearchHistory(m_section)) m_comboText.AddString(entry);
  // The newest search stands in the field.
  if (m_comboText.GetCount() > 0) m_comboText.SetCurSel(0);
  return TRUE;
}

void CCodeFindDialog::confirm(int direction) {
  // Copies the controls into the members, which the code below and Request() read.
  UpdateData(TRUE);
  // An empty text changes neither history nor options, yet the dialog still ends with IDOK, so a
  // caller can receive an empty request.
  if (!m_strText.IsEmpty()) {
    SaveSearchHistory();
    m_memory.bMatchCase = m_bMatchCase;
    m_memory.bWholeWord = m_bWholeWord;
    m_memory.nDirection = direction;
  }
  EndDialog(IDOK);
}

void CCodeFindDialog::OnFindNext() { confirm(1); }

void CCodeFindDialog::OnFindPrevious() { confirm(0); }

FindRequest CCodeFindDialog::Request() const {
  // The direction comes from the memory, where confirm() put it according to the button pressed.
  return FindRequest{m_strText, m_bWholeWord, m_bMatchCase, m_memory.nDirection};
}

void CCodeFindDialog::SaveSearchHistory() {
  std::vector<CString> entries = m_comboText.Items();
  PutOnTopOfHistory(entries, m_strText);
  // The list's own look-up ignores case; the history keeps entries that differ in it.
  m_comboText.ResetContent();
  for (const CString& entry : entries) m_comboText.AddString(entry);
  WriteSearchHistory(m_section, entries);
}

BEGIN_MESSAGE_MAP(CFindingDialog, CDialog)
  ON_BN_CLICKED(CFindingDialog::IDC_STOP, OnStop)
END_MESSAGE_MAP()

BOOL CFindingDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  return TRUE;
}

// Stopping by the button and closing by Escape do the same: the flag is cleared, then the window
// is destroyed, as a modeless dialog requires.
void CFindingDialog::OnStop() {
  GetNqBaseApp()->m_bFinding = 0;
  DestroyWindow();
}

void CFindingDialog::OnCancel() {
  GetNqBaseApp()->m_bFinding = 0;
  DestroyWindow();
}
