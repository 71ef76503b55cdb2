// Tool > Symbol list.
#include "frame/MainFrame.h"
#include "symbols/SymbolListDialog.h"

void CMainFrame::OnToolSymbolList() {
  CSymbolListDialog dialog(this);
  dialog.DoModal();
}
