// Tool > Add watch item: the active watch tab's add-watch dialog with an empty
// expression, in C when the loaded program carries C debug information.
#include "frame/MainFrame.h"
#include "shell/NqBaseApp.h"

void CMainFrame::OnToolAddWatchItem() {
  if (!s_addWatchItem) return;
  const CNqBaseApp* a = GetNqBaseApp();
  s_addWatchItem(CString(), a && a->m_bCDebugInfo ? EXP_MODE_C : EXP_MODE_ASM);
}
