// The device context a view draws into. CDC keeps the state the views set (colours,
// background mode, the selected font and pen, the pen's position) and hands each drawing
// call to a surface: the toolkit's device context in the windowed program, a surface of
// fixed metrics in the tests. Any CDC can also keep a record of what it was asked to draw
// (texts with their place, colours and font; filled rectangles; lines; icons), so that a
// view's painting is checked without a display and a smoke test reads back what the real
// window drew.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/afx/CString.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// An icon of the program's set, by its resource id; 0 is none.
using HICON = UINT;

struct TEXTMETRIC {
  LONG tmHeight = 0;
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
};

// What a surface draws with: texts in the font given, rectangles, 1-pixel lines, icons.
class CDCSurface {
 public:
  virtual ~CDCSurface() = default;
  virtual void DrawText(POINT at, const CString& text, const LOGFONT& font, COLORREF color, COLORREF back,
                        bool opaque) = 0;
  virtual CSize MeasureText(const LOGFONT& font, const CString& text) = 0;
  virtual TEXTMETRIC Metrics(const LOGFONT& font) = 0;
  virtual void FillRect(const RECT& rect, COLORREF color) = 0;
  virtual void DrawLine(POINT from, POINT to, COLORREF color) = 0;
  virtual void DrawIcon(POINT at, HICON icon) = 0;
};

// A surface of fixed metrics that draws nothing: a character is half the font's pixel
// height wide (8 for the default height 16), a line the height high. For headless tests.
class CFixedMetricsSurface : public CDCSurface {
 public:
  void DrawText(POINT, const CString&, const LOGFONT&, COLORREF, COLORREF, bool) override {}
  CSize MeasureText(const LOGFONT& font, const CString& text) override;
  TEXTMETRIC Metrics(const LOGFONT& font) override;
  void FillRect(const RECT&, COLORREF) override {}
  void DrawLine(POINT, POINT, COLORREF) override {}
  void DrawIcon(POINT, HICON) override {}
};

struct DrawnItem {
  enum class Kind { Text, Fill, Line, Icon };
  Kind kind = Kind::Text;
  POINT at;        // the text's or icon's top-left corner, a line's start
  POINT to;        // a line's end
  RECT rect;       // a filled rectangle
  std::string text;
  COLORREF color = 0;  // text, fill or pen colour
  COLORREF back = 0;   // a text's background (opaque only)
  bool opaque = false;
  LOGFONT font;
  HICON icon = 0;
};

class CDrawRecord {
 public:
  std::vector<DrawnItem> items;
  void Clear() { items.clear(); }
  // The texts drawn with their top at y, left to right, joined without gaps.
  std::string TextAtRow(LONG y) const;
  // The texts drawn, one entry each, in drawing order.
  std::vector<std::string> Texts() const;
};

class CDC {
 public:
  // The surface stays the caller's; null draws nothing and measures as the fixed one.
  explicit CDC(CDCSurface* surface = nullptr);
  virtual ~CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // Everything drawn from now on is also put into the record (null stops it).
  void SetRecord(CDrawRecord* record) { m_pRecord = record; }

  COLORREF SetTextColor(COLORREF color);
  COLORREF SetBkColor(COLORREF color);
  int SetBkMode(int mode);
  COLORREF GetTextColor() const { return m_textColor; }
  COLORREF GetBkColor() const { return m_backColor; }
  int GetBkMode() const { return m_bkMode; }

  // The previous object of the kind; null (and nothing changes) for an object not made.
  CFont* SelectObject(CFont* font);
  CPen* SelectObject(CPen* pen);
  const LOGFONT& GetCurrentFont() const;

  BOOL TextOut(int x, int y, const CString& text);
  CSize GetTextExtent(const CString& text);
  BOOL GetTextMetrics(TEXTMETRIC* metrics);
  void FillSolidRect(const RECT& rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  CPoint MoveTo(int x, int y);
  BOOL LineTo(int x, int y);
  BOOL DrawIcon(int x, int y, HICON icon);

 private:
  CDCSurface& Surface();

  CDCSurface* m_pSurface;
  CFixedMetricsSurface m_fixed;
  CDrawRecord* m_pRecord = nullptr;
  COLORREF m_textColor = 0;
  COLORREF m_backColor = 0xFFFFFF;
  int m_bkMode = OPAQUE;
  CFont* m_pFont;
  CPen* m_pPen;
  CPoint m_pos;
};

// A device context over the fixed surface that records everything: what a test paints a
// view into.
class CRecordingDC : public CDC {
 public:
  CRecordingDC() : CDC(nullptr) { SetRecord(&m_record); }
  const CDrawRecord& Record() const { return m_record; }
  CDrawRecord& Record() { return m_record; }

 private:
  CDrawRecord m_record;
};

// The font and pen a device context starts with: the system's 16-pixel fixed font and a
// black pen.
CFont* StockFont();
CPen* StockPen();
