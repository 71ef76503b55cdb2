// The source window's tool tip: built for the highlighted word, offered while the mouse
// rests on the word's rectangle (edges included) and the target is stopped.
#include "source/CodeBreakpoints.h"
#include "source/SourceDoc.h"
#include "source/SourceText.h"
#include "source/SourceView.h"

namespace {

bool onRectangle(const CRect& r, CPoint p) { return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom; }

}  // namespace

void CSourceView::BuildToolTipText(const CString& text) {
  m_bTipStale = false;
  CSourceDoc* doc = GetDocument();
  if (!doc) return m_strTipText.Empty();
  const SourceTipPlace place{doc->GetUnitName(), doc->GetFileName(), doc->GetTotalLines(), m_nTopLine + m_nCursorRow + 1};
  m_strTipText = BuildSourceTipText(s_pTipSources ? *s_pTipSources : ApplicationTipSources(), place, text);
}

void CSourceView::DrawHighlight(BOOL show) {
  if (!show) {
    m_bHighlight = FALSE;
    m_strTipText.Empty();
    m_strTipWord.Empty();
    m_strTipShown.Empty();
    m_toolTip.Pop();
  } else {
    int cells = 0;
    for (const SourceChar& c : SplitSourceChars(m_strHighlight.str(), CurrentSourceEncoding())) cells += c.width;
    const int x = m_xHighlight - m_cxChar * m_nFirstColumn, y = m_yHighlight - m_yScrollPos;
    m_rcTip = CRect(x, y, x + cells * m_cxChar, y + m_nLineHeight);
    m_strTipWord = m_strHighlight;
    BuildToolTipText(m_strTipWord);
  }
  Invalidate(FALSE);
}

void CSourceView::OfferToolTip(CPoint point) {
  m_toolTip.RelayEvent(WM_MOUSEMOVE, point);
  if (m_strTipWord.IsEmpty()) return;
  // While the target runs no tip is shown and nothing is read.
  if (TargetBlocked(App()) || !onRectangle(m_rcTip, point)) {
    m_bMouseInTip = false;
    m_strTipShown.Empty();
    m_toolTip.Pop();
    return;
  }
  // Coming onto the word, or after a redraw, the value is read again.
  if (!m_bMouseInTip || m_bTipStale) BuildToolTipText(m_strTipWord);
  m_bMouseInTip = true;
  m_strTipShown = m_strTipText;
  if (m_strTipShown.IsEmpty()) return m_toolTip.Pop();
  m_toolTip.Update();
}
