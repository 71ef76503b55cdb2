#include "frame/BaseDocView.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CNqBaseDoc, CDocument)
IMPLEMENT_DYNCREATE(CNqBaseView, CView)
