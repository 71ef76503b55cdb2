// The source view's moves between files and lines: go to a line, show the source of an
// address, switch the file, follow a program load, and the window commands built on them.
#include <algorithm>

#include "resources/VexoStrings.h"
#include "source/SourceDoc.h"
#include "source/SourceView.h"

namespace {

void showStop(UINT id) {
  GetNqBaseApp()->ShowMessageId(id, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
}

}  // namespace

void CSourceView::ScrollToLine(int line, BOOL bCentre, BOOL bSetCursor) {
  DrawHighlight(FALSE);
  const int i = line - 1;
  const int total = GetDocument() ? GetDocument()->GetTotalLines() : 0;
  const auto placeCursor = [&] {
    DrawCursor(FALSE);
    m_nCursorLine = i;
    m_nCursorRow = i - m_nTopLine;
    DrawCursor(TRUE);
    Redraw();
  };
  if (m_nVisibleLines >= total) {
    if (bSetCursor) placeCursor();
    return;
  }
  if (!bCentre && m_nTopLine <= i && i < m_nTopLine + m_nVisibleLines) {
    if (bSetCursor) placeCursor();
    return;
  }
  const int half = m_nVisibleLines / 2;
  int position = bCentre ? (line > half ? (line - 1 - half) * m_nLineHeight : 0) : (line - 1) * m_nLineHeight;
  position = std::max(0, std::min(position, m_nDocHeight - m_nPageHeight));
  m_yScrollPos = position;
  SetScrollPos(SB_VERT, position);
  m_nTopLine = position / m_nLineHeight;
  if (bSetCursor) {
    m_nCursorLine = i;
    m_nCursorRow = i - m_nTopLine;
  }
  Redraw();
}

// Height, range and position for the document's file as it now stands; the cursor stays
// where it was unless asked otherwise.
void CSourceView::ResetForNewFile(bool keepCursor) {
  CSourceDoc* doc = GetDocument();
  if (!keepCursor) m_nCursorLine = m_nCursorRow = 0;
  m_nTotalLines = doc->GetTotalLines();
  m_nDocHeight = m_nTotalLines * m_nLineHeight;
  m_yScrollPos = 0;
  if (m_nDocHeight <= m_nPageHeight) m_nPageHeight = 0;
  m_nTopLine = 0;
  SetVerticalBar();
  if (CFrameWnd* frame = GetParentFrame()) frame->SetWindowText(doc->GetTitle());
  Redraw();
}

BOOL CSourceView::JumpToAddress(DWORD address, BOOL bShowMessage) {
  DrawHighlight(FALSE);
  SourceLocation where;
  if (!FindSourceLine(DbgInfo(), address, &where)) {
    if (bShowMessage) showStop(IDS_NO_SOURCE_FOR_ADDRESS);
    return FALSE;
  }
  CSourceDoc* doc = GetDocument();
  if (where.file != doc->GetFileName() || where.unit != doc->GetUnitName()) {
    doc->LoadSourceFile(where.unit, where.file, TRUE);
    ResetForNewFile(true);
  }
  ScrollToLine(where.line, TRUE, TRUE);
  return TRUE;
}

void CSourceView::ShowFile(const CString& unit, const CString& file) {
  m_nFindColumn = -1;
  DrawHighlight(FALSE);
  GetDocument()->LoadSourceFile(unit, file, TRUE);
  ResetForNewFile(false);
}

void CSourceView::ReloadAfterProgramLoad() {
  CSourceDoc* doc = GetDocument();
  QuarnJ5& dbg = DbgInfo();
  bool found = false;
  if (CStringList* units = dbg.getUnitAll()) {
    for (POSITION u = units->GetHeadPosition(); u && !found;) {
      const CString& unit = units->GetNext(u);
      if (unit != doc->GetUnitName()) continue;
      if (CStringList* files = dbg.getFileAll(unit))
        for (POSITION f = files->GetHeadPosition(); f && !found;) found = files->GetNext(f) == doc->GetFileName();
    }
  }
  if (found) {
    doc->LoadSourceFile(doc->GetUnitName(), doc->GetFileName(), TRUE);
    m_nTotalLines = doc->GetTotalLines();
    m_nDocHeight = m_nTotalLines * m_nLineHeight;
    if (m_nDocHeight <= m_nPageHeight) m_nPageHeight = m_yScrollPos = 0;
    m_yScrollPos = std::min(m_yScrollPos, std::max(0, m_nDocHeight - m_nPageHeight));
    m_nTopLine = m_yScrollPos / m_nLineHeight;
    SetVerticalBar();
    if (m_nCursorLine >= m_nTotalLines && m_nTotalLines > 0) ScrollToLine(m_nTotalLines, TRUE, TRUE);
    Redraw();
    return;
  }
  CNqBaseApp& app = App();
  std::string text = app.LoadResourceString(IDS_FILE_NOT_IN_ABS).str();
  if (const size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, doc->GetFileName().str());
  app.ShowMessage(text.c_str(), MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
  DWORD address = 0;
  if (FindMainAddress(dbg, &address) && JumpToAddress(address, FALSE)) return;
  if (ReadPcLinear(m_pRegisterCmd, &address) && JumpToAddress(address, FALSE)) return;
  CStringList* units = dbg.getUnitAll();
  if (!units || units->IsEmpty()) return;
  const CString unit = units->GetHead();
  CStringList* files = dbg.getFileAll(unit);
  const CString file = files && !files->IsEmpty() ? files->GetHead() : g_strProgramName + ".c";
  doc->LoadSourceFile(unit, file, TRUE);
  ResetForNewFile(false);
}

void CSourceView::ApplyFont() {
  m_logFont = App().GetFontSource();
  CFont font;
  if (!font.CreateFontIndirect(&m_logFont)) return;
  m_font.CreateFontIndirect(&m_logFont);
  CDC dc;
  dc.SelectObject(&m_font);
  TEXTMETRIC tm;
  dc.GetTextMetrics(&tm);
  m_cxChar = static_cast<signed char>(std::max<LONG>(1, dc.GetTextExtent("a").cx));
  m_nLineHeight = m_nScrollStep = static_cast<int>(tm.tmHeight) + 1;
  if (m_pHeadingBar) m_pHeadingBar->SetFont(m_logFont);
  m_xScrollPos = m_yScrollPos = m_nFirstColumn = 0;
  m_nVisibleLines = m_cyClient / m_nLineHeight;
  m_nDocHeight = (GetDocument() ? GetDocument()->GetTotalLines() : 0) * m_nLineHeight;
  m_nPageHeight = m_nVisibleLines * m_nLineHeight;
  m_nCursorLine = m_nCursorRow = m_nTopLine = 0;
  SetVerticalBar();
  LayoutColumns();
  SetColumnHeadings();
  Redraw();
}

// --- Commands.

void CSourceView::OnJumpToPcLine() {
  DWORD pc = 0;
  if (!ReadPcLinear(m_pRegisterCmd, &pc)) return;
  JumpToAddress(pc, TRUE);
}

void CSourceView::JumpToEnteredLine(int line) {
  if (line >= 1 && line <= GetDocument()->GetTotalLines()) ScrollToLine(line, TRUE, TRUE);
  else showStop(IDS_VALUE_OUT_OF_RANGE);
}

CSourceView::Properties CSourceView::GetProperties() const {
  return {m_bShowLineNumber, m_bShowAttribute, m_bShowAddress, m_nTabWidth, m_nTraceMode, m_bNoTraceOnForceBreak};
}

void CSourceView::ApplyProperties(const Properties& p) {
  m_bShowLineNumber = p.showLineNumber;
  m_bShowAttribute = p.showAttribute;
  m_bShowAddress = p.showAddress;
  m_nTabWidth = p.tabWidth;
  m_nTraceMode = p.traceMode;
  m_bNoTraceOnForceBreak = p.noTraceOnForceBreak;
  LayoutColumns();
  SetColumnHeadings();
  Redraw();
}
