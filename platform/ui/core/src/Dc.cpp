#include "platform/ui/Dc.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

LONG pixelHeight(const LOGFONT& font) {
  LONG h = std::labs(font.lfHeight);
  return h ? h : 16;
}

}  // namespace

CSize CFixedMetricsSurface::MeasureText(const LOGFONT& font, const CString& text) {
  const LONG height = pixelHeight(font);
  return {text.GetLength() * (height / 2), height};
}

TEXTMETRIC CFixedMetricsSurface::Metrics(const LOGFONT& font) {
  TEXTMETRIC tm;
  tm.tmHeight = pixelHeight(font);
  tm.tmDescent = tm.tmHeight / 4;
  tm.tmAscent = tm.tmHeight - tm.tmDescent;
  tm.tmAveCharWidth = tm.tmMaxCharWidth = tm.tmHeight / 2;
  return tm;
}

std::string CDrawRecord::TextAtRow(LONG y) const {
  std::vector<const DrawnItem*> row;
  for (const DrawnItem& item : items)
    if (item.kind == DrawnItem::Kind::Text && item.at.y == y) row.push_back(&item);
  std::stable_sort(row.begin(), row.end(), [](const DrawnItem* a, const DrawnItem* b) { return a->at.x < b->at.x; });
  std::string text;
  for (const DrawnItem* item : row) text += item->text;
  return text;
}

std::vector<std::string> CDrawRecord::Texts() const {
  std::vector<std::string> texts;
  for (const DrawnItem& item : items)
    if (item.kind == DrawnItem::Kind::Text) texts.push_back(item.text);
  return texts;
}

CFont* StockFont() {
  static CFont font = [] {
    CFont f;
    LOGFONT lf;
    lf.lfHeight = -16;
    lf.lfPitchAndFamily = FIXED_PITCH;
    f.CreateFontIndirect(&lf);
    return f;
  }();
  return &font;
}

CPen* StockPen() {
  static CPen pen(PS_SOLID, 1, 0);
  return &pen;
}

CDC::CDC(CDCSurface* surface) : m_pSurface(surface), m_pFont(StockFont()), m_pPen(StockPen()) {}

CDCSurface& CDC::Surface() { return m_pSurface ? *m_pSurface : m_fixed; }

COLORREF CDC::SetTextColor(COLORREF color) { return std::exchange(m_textColor, color); }
COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(m_backColor, color); }
int CDC::SetBkMode(int mode) { return std::exchange(m_bkMode, mode); }

CFont* CDC::SelectObject(CFont* font) {
  if (!font || !font->IsMade()) return nullptr;
  return std::exchange(m_pFont, font);
}

CPen* CDC::SelectObject(CPen* pen) {
  if (!pen || !pen->IsMade()) return nullptr;
  return std::exchange(m_pPen, pen);
}

const LOGFONT& CDC::GetCurrentFont() const { return m_pFont->GetLogFont(); }

BOOL CDC::TextOut(int x, int y, const CString& text) {
  const bool opaque = m_bkMode == OPAQUE;
  Surface().DrawText({x, y}, text, GetCurrentFont(), m_textColor, m_backColor, opaque);
  if (m_pRecord) {
    DrawnItem item;
    item.at = {x, y};
    item.text = text.str();
    item.color = m_textColor;
    item.back = m_backColor;
    item.opaque = opaque;
    item.font = GetCurrentFont();
    m_pRecord->items.push_back(item);
  }
  return TRUE;
}

CSize CDC::GetTextExtent(const CString& text) { return Surface().MeasureText(GetCurrentFont(), text); }

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) {
  if (!metrics) return FALSE;
  *metrics = Surface().Metrics(GetCurrentFont());
  return TRUE;
}

void CDC::FillSolidRect(const RECT& rect, COLORREF color) {
  Surface().FillRect(rect, color);
  if (m_pRecord) {
    DrawnItem item;
    item.kind = DrawnItem::Kind::Fill;
    item.rect = rect;
    item.color = color;
    m_pRecord->items.push_back(item);
  }
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  FillSolidRect(RECT{x, y, x + cx, y + cy}, color);
}

CPoint CDC::MoveTo(int x, int y) { return std::exchange(m_pos, CPoint(x, y)); }

BOOL CDC::LineTo(int x, int y) {
  const CPoint from = std::exchange(m_pos, CPoint(x, y));
  Surface().DrawLine(from, m_pos, m_pPen->GetColor());
  if (m_pRecord) {
    DrawnItem item;
    item.kind = DrawnItem::Kind::Line;
    item.at = from;
    item.to = m_pos;
    item.color = m_pPen->GetColor();
    m_pRecord->items.push_back(item);
  }
  return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
  if (!icon) return FALSE;
  Surface().DrawIcon({x, y}, icon);
  if (m_pRecord) {
    DrawnItem item;
    item.kind = DrawnItem::Kind::Icon;
    item.at = {x, y};
    item.icon = icon;
    m_pRecord->items.push_back(item);
  }
  return TRUE;
}
