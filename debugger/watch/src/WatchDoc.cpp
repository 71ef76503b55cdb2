#include "watch/WatchDoc.h"

#include "platform/ui/Resources.h"
#include "resources/VexoStrings.h"

IMPLEMENT_DYNCREATE(CWatchDoc, CDocument)

void CWatchDoc::SetFileTitle(const CString& name) {
  m_strTitle = AfxLoadString(IDS_WATCH_TITLE) + " : " + name;
  ShowTitle();
}

void CWatchDoc::ShowTitle() {
  if (m_strTitle.IsEmpty()) m_strTitle = AfxLoadString(IDS_WATCH_TITLE);
  POSITION pos = GetFirstViewPosition();
  CView* view = pos ? GetNextView(pos) : nullptr;
  if (view && view->GetParentFrame()) view->GetParentFrame()->SetWindowText(m_strTitle);
}
