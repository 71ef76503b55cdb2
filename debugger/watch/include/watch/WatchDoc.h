// The watch window's document: it holds no watch data (the rows are the tab views', the
// saved items the application's tab records). Its title is "Watch", and after a watch
// item file was read or written "Watch : " and the file's name.
#pragma once

#include "platform/ui/DocView.h"

class CWatchDoc : public CDocument {
  DECLARE_DYNCREATE(CWatchDoc)
 public:
  // The title with the file's name (without its folder), shown by the window's frame.
  void SetFileTitle(const CString& name);
  const CString& GetTitle() const { return m_strTitle; }
  // The frame of the document's first view shows the title.
  void ShowTitle();

 private:
  CString m_strTitle;
};
