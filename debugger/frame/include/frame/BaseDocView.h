// The base document template's classes, which show nothing: the plain child frame, the
// base document and the base view.
#pragma once

#include "platform/ui/DocView.h"

class CChildFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(CChildFrame)
};

class CNqBaseDoc : public CDocument {
  DECLARE_DYNCREATE(CNqBaseDoc)
 public:
  BOOL OnNewDocument() override { return CDocument::OnNewDocument(); }
};

class CNqBaseView : public CView {
  DECLARE_DYNCREATE(CNqBaseView)
};
