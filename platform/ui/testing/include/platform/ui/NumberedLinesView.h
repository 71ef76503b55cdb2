// A view that draws itself, for the framework's own tests: 200 numbered lines in a
// fixed-pitch font under a heading bar, scrolled by the bar, the keys and the wheel (a
// notch moves three lines), a line selected by a click and copied by Ctrl+C, a pop-up
// menu whose Copy is greyed without a selection, and a tool tip that names the word under
// the mouse. Its model (top line, rows per page) is what the tests compare with.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/DocView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ToolTip.h"

class CDC;

class CNumberedLinesDoc : public CDocument {
  DECLARE_DYNCREATE(CNumberedLinesDoc)
};

class CNumberedLinesView : public CView {
  DECLARE_DYNCREATE(CNumberedLinesView)
 public:
  static constexpr int kLines = 200;
  static constexpr int kWheelLines = 3;
  static constexpr UINT kMenuId = 900;   // the pop-up menu resource
  static constexpr UINT kCopyId = 901;   // its items
  static constexpr UINT kMarkId = 902;
  // The font the next view is made with.
  static inline LOGFONT s_font = [] {
    LOGFONT lf;
    lf.lfHeight = -14;
    lf.lfPitchAndFamily = FIXED_PITCH;
    return lf;
  }();

  static std::string LineText(int line);

  int TopLine() const { return GetScrollPos(SB_VERT); }
  int RowsPerPage() const { return m_rowsPerPage; }
  int LineHeight() const { return m_lineHeight; }
  int CharWidth() const { return m_charWidth; }
  int Selected() const { return m_selected; }
  CStatusBar& Heading() { return m_heading; }
  CToolTipCtrl& ToolTip() { return m_toolTip; }
  // The items of the last pop-up menu shown, as "text" or "text (greyed)".
  const std::vector<std::string>& LastMenu() const { return m_lastMenu; }
  // The word of the line under the point, empty for none.
  CString WordAt(CPoint client) const;

  int OnCreate() override;
  void OnDraw(CDC* pDC) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  BOOL OnMouseWheel(UINT flags, short zDelta, CPoint point) override;
  void OnContextMenu(CWnd* wnd, CPoint point) override;
  void OnCopy();
  void OnMark() { m_marked = m_selected; }
  int Marked() const { return m_marked; }

  DECLARE_MESSAGE_MAP()

 private:
  void ScrollTo(int line);
  int LineAt(CPoint client) const;

  CFont m_font;
  CStatusBar m_heading;
  CToolTipCtrl m_toolTip;
  CWheelNotches m_wheel;
  int m_lineHeight = 16;
  int m_charWidth = 8;
  int m_rowsPerPage = 1;
  int m_clientHeight = 0;
  int m_selected = -1;
  int m_marked = -1;
  std::vector<std::string> m_lastMenu;
};
