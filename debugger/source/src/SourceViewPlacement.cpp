// The source window's placement: the record kept when the window closes, record 12 of the
// project file, applying a record, and Replicate window, which applies one to a new
// window. Fields are written one by one in the record's order, never as a structure.
#include <algorithm>
#include <ostream>

#include "source/SourceRecord.h"
#include "source/SourceDoc.h"
#include "source/SourceView.h"

CNqBaseApp::sourceWinPlacement CSourceView::MakePlacement() const {
  CNqBaseApp::sourceWinPlacement p;
  if (CFrameWnd* frame = GetParentFrame()) frame->GetWindowPlacement(&p.wp);
  if (const CSourceDoc* doc = GetDocument()) {
    p.strUnit = doc->GetUnitName();
    p.strFile = doc->GetFileName();
  }
  p.nTopLine = m_nTopLine;
  p.nCursorRow = m_nCursorRow;
  p.nScrollPos = m_yScrollPos;
  p.nPlacementIndex = m_nPlacementIndex;
  p.bShowLineNumber = m_bShowLineNumber ? 1 : 0;
  p.bShowAttribute = m_bShowAttribute ? 1 : 0;
  p.bShowAddress = m_bShowAddress ? 1 : 0;
  p.nTabWidth = m_nTabWidth;
  p.nTraceMode = m_nTraceMode;
  p.bNoTraceOnForceBreak = m_bNoTraceOnForceBreak ? 1 : 0;
  return p;
}

int CSourceView::WriteProjectRecord(std::ostream& out) {
  WriteSourceRecord(out, MakePlacement());
  return 1;
}

void CSourceView::RestorePlacement(CNqBaseApp::sourceWinPlacement p) {
  DrawCursor(FALSE);
  m_nPlacementIndex = p.nPlacementIndex;
  m_nTabWidth = p.nTabWidth;
  m_bShowLineNumber = p.bShowLineNumber == 1;
  m_bShowAttribute = p.bShowAttribute == 1;
  m_bShowAddress = p.bShowAddress == 1;
  m_nTraceMode = p.nTraceMode;
  m_bNoTraceOnForceBreak = p.bNoTraceOnForceBreak == 1;
  m_nTopLine = p.nTopLine;
  m_nCursorRow = p.nCursorRow;
  m_nCursorLine = m_nTopLine + m_nCursorRow;
  m_yScrollPos = p.nScrollPos;
  SetScrollPos(SB_VERT, m_yScrollPos);
  CSourceDoc* doc = GetDocument();
  if (!p.strUnit.IsEmpty() && !p.strFile.IsEmpty()) {
    doc->LoadSourceFile(p.strUnit, p.strFile, TRUE);
    if (CFrameWnd* frame = GetParentFrame()) frame->SetWindowText(doc->GetTitle());
  }
  if (m_nTopLine > doc->GetTotalLines()) m_nTopLine = m_nCursorLine = m_nCursorRow = m_yScrollPos = 0;
  m_nTotalLines = doc->GetTotalLines();
  m_nDocHeight = m_nTotalLines * m_nLineHeight;
  if (m_nDocHeight > m_nPageHeight) m_nPageHeight = m_nVisibleLines * m_nLineHeight;
  else m_nPageHeight = m_yScrollPos = 0;
  SetVerticalBar();
  LayoutColumns();
  SetColumnHeadings();
  DrawCursor(TRUE);
  if (CFrameWnd* frame = GetParentFrame()) frame->SetWindowPlacement(&p.wp);
}

void CSourceView::OnDestroy() {
  CNqBaseApp& app = App();
  app.m_WinPlacements.source.RemoveAll();
  app.AddSourceWinPlacement(MakePlacement());
}

CFrameWnd* OpenSourceWindow() {
  if (!g_pSourceTemplate) return nullptr;
  CDocument* doc = g_pSourceTemplate->CreateNewDocument();
  CFrameWnd* frame = doc ? g_pSourceTemplate->CreateNewFrame(doc) : nullptr;
  if (!frame || !frame->LoadFrame(static_cast<UINT>(GetNqBaseApp()->m_nFrameResourceId))) {
    delete frame;
    if (doc) g_pSourceTemplate->RemoveDocument(doc);
    return nullptr;
  }
  g_pSourceTemplate->InitialUpdateFrame(frame, doc);
  frame->ShowWindow(SW_SHOWNORMAL);
  ++g_nSourceWindows;
  return frame;
}

void CSourceView::OnReplicateWindow() {
  CFrameWnd* frame = OpenSourceWindow();
  if (!frame) return;
  CNqBaseApp::sourceWinPlacement p = MakePlacement();
  p.wp.rcNormalPosition.left += 10;
  p.wp.rcNormalPosition.right += 10;
  p.wp.rcNormalPosition.top += 10;
  p.wp.rcNormalPosition.bottom += 10;
  p.nTraceMode = 2;
  if (auto* view = dynamic_cast<CSourceView*>(frame->GetActiveView())) view->RestorePlacement(p);
}
