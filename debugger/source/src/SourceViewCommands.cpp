// The source view's commands that run a dialog.
#include <strings.h>

#include "source/SourceDoc.h"
#include "source/DasmDialogs.h"
#include "source/SourceView.h"
#include "source/SrcJumpDialog.h"
#include "source/SrcModuleSelectDialog.h"
#include "source/SrcPropertyDialog.h"

// Runs the view's dialogs and acts on their result only after OK, so cancelling a jump or the
// properties leaves the view as it was. Entered lines and addresses go to the view's jump methods,
// and changed properties go through ApplyProperties as one set.
void CSourceView::OnJumpToLine() {
  CSrcJumpDialog dialog;
  if (dialog.DoModal() == IDOK) JumpToEnteredLine(dialog.m_nLine);
}

// The code windows' address dialog; the entered address's line, or the message that none
// holds it.
void CSourceView::OnJumpToAddress() {
  CDasmJumpDialog dialog;
  if (dialog.DoModal() == IDOK) JumpToAddress(dialog.m_Address.GetLinear(), TRUE);
}

void CSourceView::OnMoveToFile() { CSrcModuleSelectDialog::Open(GetDocument()); }

void CSourceView::OnProperties() {
  const Properties now = GetProperties();
  CSrcPropertyDialog dialog;
  dialog.m_bShowLineNumber = now.showLineNumber;
  dialog.m_bShowAttribute = now.showAttribute;
  dialog.m_bShowAddress = now.showAddress;
  dialog.m_strFilePath = GetDocument()->GetFilePath();
  // A tab width other than 4 or 8 selects no entry here.
  if (now.tabWidth == 4) dialog.m_nTabWidthIndex = 0;
  else if (now.tabWidth == 8) dialog.m_nTabWidthIndex = 1;
  dialog.m_nPcTraceMode = now.traceMode;
  dialog.m_bNoTraceOnForceBreak = now.noTraceOnForceBreak;
  if (dialog.DoModal() != IDOK) return;
  // Starting from a copy carries over whatever the dialog does not set, including a tab width that
  // matches neither index.
  Properties changed = now;
  changed.showLineNumber = dialog.m_bShowLineNumber;
  changed.showAttribute = dialog.m_bShowAttribute;
  changed.showAddress = dialog.m_bShowAddress;
  if (dialog.m_nTabWidthIndex == 0) changed.tabWidth = 4;
  else if (dialog.m_nTabWidthIndex == 1) changed.tabWidth = 8;
  changed.traceMode = static_cast<BYTE>(dialog.m_nPcTraceMode);
  changed.noTraceOnForceBreak = dialog.m_bNoTraceOnForceBreak;
  ApplyProperties(changed);
}

int CSourceView::WatchExpressionMode() const {
  const CString name = GetDocument()->GetFileName();
  const std::string& file = name.str();
  // The length check keeps the pointer from falling before the start of a name shorter than the
  // extension.
  const bool assembler = file.size() >= 4 && strcasecmp(file.c_str() + file.size() - 4, ".asm") == 0;
  return !App().m_bCDebugInfo || assembler ? 3 : 4;
}
