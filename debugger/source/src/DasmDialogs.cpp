/*
 * Backs two modal dialogs of the disassembly window: one turns typed text into a code address, the
 * other edits the display and PC trace options. Both leave their results in members that the view
 * reads once DoModal returns IDOK. Address text must parse and lie in range before its dialog
 * closes, while the options dialog works out again which boxes are enabled after each click on a
 * trace button.
 */
#include "source/DasmDialogs.h"

#include "memory/MemoryFieldChecks.h"
#include "resources/VexoStrings.h"
#include "shell/DclLimits.h"
#include "shell/NqBaseApp.h"

namespace {

CNqBaseApp& app() { return *GetNqBaseApp(); }

}  // namespace

// --- Jump to specified address.

BOOL CDasmJumpDialog::AcceptText(const CString& text, DWORD scope) {
  // Stored before any check, so the member holds the typed text even when it is refused.
  m_strAddress = text;
  DWORD linear = 0;
  if (!ReadAddressField(text, scope, &linear)) return FALSE;
  if (linear > DclLimits.codeEnd) return RefuseField(IDS_ADDRESS_OUT_OF_RANGE);
  // Bits 16 to 23 become the segment and the low 16 bits the offset: 0x12345 gives segment 1,
  // offset 0x2345.
  m_Address = CCodeAddress(static_cast<BYTE>(linear >> 16), linear & 0xFFFF);
  // Reached only by accepted input, so refused text never enters the history.
  app().AddAddressHistory(text);
  return TRUE;
}

void CDasmJumpDialog::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_ADDRESS, m_comboAddress); }

BOOL CDasmJumpDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  FillFieldList(m_comboAddress, HistoryKind::Address);
  // Cleared after the list is filled, so the dialog opens with an empty field.
  m_comboAddress.SetWindowText("");
  return TRUE;
}

void CDasmJumpDialog::OnOK() {
  if (AcceptText(m_comboAddress.GetWindowText(), ProgramCounterScope()))
    CDialog::OnOK();
  else
    GotoDlgCtrl(&m_comboAddress);
}

// --- Properties.

BEGIN_MESSAGE_MAP(CDasmPropertyDialog, CDialog)
  ON_BN_CLICKED(CDasmPropertyDialog::IDC_TRACE_ACTIVE, OnTraceModeChanged)
  ON_BN_CLICKED(CDasmPropertyDialog::IDC_TRACE_ALWAYS, OnTraceModeChanged)
  ON_BN_CLICKED(CDasmPropertyDialog::IDC_TRACE_NONE, OnTraceModeChanged)
END_MESSAGE_MAP()

bool CDasmPropertyDialog::AttributeEnabled() const { return app().m_nDebugMode == 0; }

void CDasmPropertyDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_ADDRESS, m_bShowAddress);
  DDX_Check(pDX, IDC_ATTRIBUTE, m_bShowAttribute);
  DDX_Check(pDX, IDC_CODE, m_bShowCode);
  DDX_Check(pDX, IDC_VECTOR, m_bVectorAsData);
  DDX_Radio(pDX, IDC_TRACE_ACTIVE, m_nPcTraceMode);
  DDX_Check(pDX, IDC_NO_TRACE_ON_BREAK, m_bNoTraceOnForceBreak);
}

void CDasmPropertyDialog::applyRules() {
  if (CWnd* attribute = GetDlgItem(IDC_ATTRIBUTE)) attribute->EnableWindow(AttributeEnabled());
  if (CWnd* noTrace = GetDlgItem(IDC_NO_TRACE_ON_BREAK)) noTrace->EnableWindow(NoTraceOnBreakEnabled());
}

BOOL CDasmPropertyDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  applyRules();
  return TRUE;
}

void CDasmPropertyDialog::OnTraceModeChanged() {
  // The members must take the clicked state before the rules run, or the rules would see the
  // choice from before the click.
  UpdateData(TRUE);
  applyRules();
  UpdateData(FALSE);
}
