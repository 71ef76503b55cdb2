// The SFR window's document and view: painting, the cursor, scrolling, keys, clicks,
// commands, placement and the project record.
#include <algorithm>
#include <numeric>

#include "frame/ViewFrames.h"
#include "frame/ViewManagement.h"
#include "memory/FontMetrics.h"
#include "memory/SfrDialogs.h"
#include "memory/SfrViews.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuPopup.h"
#include "platform/ui/PagedScroll.h"
#include "project/ProjectFormat.h"
#include "resources/VexoStrings.h"
#include "shell/ProjectRecord.h"
#include "watch/WatchAddCDialog.h"
#include "watch/WatchItemNode.h"

IMPLEMENT_DYNCREATE(CSfrDoc, CDocument)
IMPLEMENT_DYNCREATE(CSfrView, CView)

namespace {

constexpr UINT kStopBox = MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr UINT kNoHelp = static_cast<UINT>(-1);
constexpr BYTE kRecordType = 0x13;
constexpr UINT kHeaderBarId = 101, kHeaderPaneId = 1471;
constexpr UINT kPopupMenu = 115;
constexpr UINT kKeyF10 = 0x79;
constexpr int kFrameWidth = 740, kFrameHeight = 404;
constexpr DWORD kDataAttribute = 1;  // "&Data" of the add-watch dialog
constexpr const char* kHeaderText =
    " SFR Name      bit7     bit6     bit5     bit4     bit3     bit2     bit1     bit0";

CNqBaseApp& app() { return *GetNqBaseApp(); }

CString blanks(int count) { return CString(std::string(static_cast<std::size_t>(std::max(0, count)), ' ')); }

}  // namespace

// --- The document.

CSfrDoc::CSfrDoc() : m_pSfrMem(app().m_pSfrMem), m_pPort(MakeApplicationSfrPort(app())) {
  m_pRows = std::make_unique<CSfrRows>(app(), *m_pPort);
  m_strTitle = "SFR";
  if (g_nSfrSerial != 0) m_strTitle += CString(std::to_string(g_nSfrSerial + 1));
}

void CSfrDoc::SetPort(std::unique_ptr<CSfrPort> port) {
  m_pPort = std::move(port);
  m_pRows = std::make_unique<CSfrRows>(app(), *m_pPort);
}

int CSfrDoc::FormatRow(int row, CString& name, CString& bitNames, CString& value, CString& bitValues) {
  SfrRowTexts texts;
  const int result = m_pRows->FormatRow(row, &texts);
  name = texts.name, bitNames = texts.bitNames, value = texts.value, bitValues = texts.bitValues;
  return result;
}

// --- The view.

CSfrView::CSfrView() = default;

CSfrView::~CSfrView() {
  if (g_nSfrWindows > 0) --g_nSfrWindows;
  if (g_nSfrWindows == 0) g_nSfrSerial = 0;
}

bool CSfrView::idle() const {
  const CNqBaseApp& a = app();
  return !a.m_bRunning && !a.m_bStepping && !a.m_bBusy;
}

void CSfrView::measure() {
  MeasureFont(m_font, &m_nCharWidth, &m_nLineHeight);
  m_nRowHeight = 2 * m_nLineHeight;
}

int CSfrView::OnCreate() {
  const LOGFONT lf = app().GetFontSfr();
  if (!m_font.CreateFontIndirect(&lf)) return -1;
  measure();
  m_nRowCount = GetSfrDocument() ? Rows().Count() : 0;
  m_nTotalHeight = m_nRowCount * m_nRowHeight;
  m_nVPos = 0;
  m_nPage = m_nTotalHeight > kFrameHeight ? kFrameHeight : 0;
  setScrollBar();
  if (auto* frame = dynamic_cast<CMDIChildWnd*>(GetParentFrame())) {
    frame->MoveWindow(RECT{0, 0, kFrameWidth, kFrameHeight});
    m_header = std::make_unique<CSfrStatusBar>();
    if (m_header->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kHeaderBarId)) {
      m_header->SetIndicators(&kHeaderPaneId, 1);
      m_header->SetPaneInfo(0, kHeaderPaneId, SBPS_NORMAL, 1000);
      m_header->SetFont(lf);
      m_header->SetPaneText(0, kHeaderText);
    }
  }
  return 0;
}

void CSfrView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  m_nRowCount = Rows().Count();
  m_nTotalHeight = m_nRowCount * m_nRowHeight;
  if (CFrameWnd* frame = GetParentFrame()) frame->SetWindowText(GetSfrDocument()->m_strTitle);
}

void CSfrView::OnUpdate(CView*, LPARAM, CObject*) {
  m_bReadFailed = FALSE;
  RepaintNow(*this);
}

void CSfrView::setScrollBar() { SetPagedVerticalBar(*this, m_nTotalHeight, m_nPage, m_nVPos); }

void CSfrView::fitLastRow() {
  if (m_nRowCount <= 0) {
    m_nCursorRow = m_nCursorLine = 0;
    return;
  }
  m_nCursorRow = std::clamp(m_nCursorRow, 0, m_nRowCount - 1);
  m_nCursorLine = m_nCursorRow - m_nTopRow;
}

void CSfrView::OnDraw(CDC* pDC) {
  CNqBaseApp& a = app();
  pDC->SelectObject(&m_font);
  m_nVisibleRows = m_nClientHeight / m_nRowHeight;
  m_nTopRow = m_nVPos / m_nRowHeight;
  m_nRowCount = Rows().Count();
  if (m_nCursorLine > m_nVisibleRows) {
    m_nCursorLine = std::max(0, m_nVisibleRows - 1);
    m_nCursorRow = m_nTopRow + m_nCursorLine;
  }
  m_nVPos = m_nTopRow * m_nRowHeight;
  const int cw = m_nCharWidth, lh = m_nLineHeight;
  const CString tail = blanks(m_nClientWidth / cw);
  pDC->SetBkMode(OPAQUE);
  int y = 0;
  for (int r = m_nTopRow, k = 0; r <= m_nTopRow + m_nVisibleRows && r < m_nRowCount; ++r, ++k, y += m_nRowHeight) {
    CString name, bitNames, value, bitValues;
    if (m_bReadFailed) {
      name = "N/A           ", bitNames = "N/A       ", value = "N/A           ", bitValues = "N/A       ";
    } else if (!GetSfrDocument()->FormatRow(r, name, bitNames, value, bitValues)) {
      m_bReadFailed = TRUE;  // no more reads until the next update
    }
    pDC->SetTextColor(a.GetColorSfrValChar());
    pDC->SetBkColor(a.GetColorSfrValBack());
    pDC->TextOut(kSfrBitColumn * cw, y + lh, bitValues + tail);
    pDC->TextOut(0, y + lh, " ");
    pDC->TextOut(cw, y + lh, value);
    pDC->SetTextColor(a.GetColorSfrNameChar());
    pDC->TextOut(0, y, " ");
    pDC->SetBkColor(a.GetColorSfrNameBack());
    pDC->TextOut(cw, y, name);
    pDC->SetTextColor(a.GetColorSfrBitNameChar());
    pDC->TextOut(kSfrBitColumn * cw, y, bitNames + tail);
    if (r == m_nCursorRow) {
      pDC->SetTextColor(a.GetColorSfrCursor());
      pDC->SetBkColor(a.GetColorSfrValBack());
      pDC->TextOut(0, y, ">");
      m_nCursorLine = k;
    }
  }
  pDC->SetBkColor(a.GetColorSfrValBack());
  for (; y < m_nClientHeight; y += lh) pDC->TextOut(0, y, tail + " ");
}

void CSfrView::drawCursor(bool) {
  // The mark is part of every paint: a redraw shows it where the cursor is now.
  Invalidate();
}

void CSfrView::OnSize(UINT, int cx, int cy) {
  m_nClientWidth = cx;
  m_nClientHeight = cy;
  m_strTypeAhead.Empty();
  if (cy >= m_nTotalHeight) {
    m_nPage = 0;
    m_nVPos = 0;
  } else {
    m_nPage = (cy / m_nRowHeight) * m_nRowHeight;
    m_nVPos = std::min(m_nVPos, m_nTotalHeight - m_nPage);
  }
  setScrollBar();
}

void CSfrView::scrollBy(int delta, bool redrawNow) {
  m_nVPos += delta;
  m_nTopRow = m_nVPos / m_nRowHeight;
  m_nVPos = m_nTopRow * m_nRowHeight;
  SetScrollPos(SB_VERT, m_nVPos);
  ScrollWindow(0, -delta);
  m_nCursorRow = std::min(m_nTopRow + m_nCursorLine, std::max(0, m_nRowCount - 1));
  if (redrawNow) UpdateWindow();
  drawCursor(true);
}

void CSfrView::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  if (!idle()) return;
  m_strTypeAhead.Empty();
  const int largest = largestPosition();
  int d = 0;
  switch (code) {
    case SB_LINEUP:
      if (m_nVPos <= 0) return;
      d = -std::min(m_nRowHeight, m_nVPos);
      break;
    case SB_LINEDOWN:
      d = std::min(m_nRowHeight, largest - m_nVPos);
      if (m_nVPos >= largest || d < m_nRowHeight) return;
      break;
    case SB_PAGEUP:
      if (m_nVPos <= 0) return;
      d = -std::min(m_nPage, m_nVPos);
      break;
    case SB_PAGEDOWN:
      d = std::min(m_nPage, largest - m_nVPos);
      if (m_nVPos >= largest || d < m_nRowHeight) return;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: d = static_cast<int>(pos) - m_nVPos; break;
    default: return;
  }
  scrollBy(d, code == SB_THUMBPOSITION || code == SB_THUMBTRACK);
}

BOOL CSfrView::OnMouseWheel(UINT, short zDelta, CPoint) {
  if (!idle()) return TRUE;
  m_strTypeAhead.Empty();
  if (m_nPage == 0) return TRUE;
  if (zDelta < 1) {
    if (m_nVPos >= largestPosition()) return TRUE;
    scrollBy(std::min(m_nRowHeight, largestPosition() - m_nVPos), true);
  } else {
    if (m_nVPos < 1) return TRUE;
    scrollBy(-std::min(m_nRowHeight, m_nVPos), true);
  }
  return TRUE;
}

void CSfrView::SelectRow(int row) {
  if (row < 0 || row >= std::max(1, m_nRowCount)) return;
  if (row >= m_nTopRow && row <= m_nTopRow + m_nVisibleRows) {
    m_nCursorRow = row;
    m_nCursorLine = row - m_nTopRow;
    drawCursor(true);
    return;
  }
  m_nVPos = std::min(row * m_nRowHeight, largestPosition());
  SetScrollPos(SB_VERT, m_nVPos);
  m_nCursorRow = row;
  m_nTopRow = m_nVPos / m_nRowHeight;
  m_nCursorLine = row - m_nTopRow;
  RepaintNow(*this);
}

void CSfrView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!idle()) return;
  m_nRowCount = Rows().Count();
  const bool letterOrDigit = (nChar >= '0' && nChar <= '9') || (nChar >= 'A' && nChar <= 'Z') ||
                             (nChar >= 'a' && nChar <= 'z');
  const bool repeated = (nFlags & 0x4000) != 0;
  if (letterOrDigit && !repeated) {
    m_strTypeAhead += CString(std::string(1, static_cast<char>(nChar)));
    bool matched = false;
    const int row = Rows().TypeAheadRow(m_strTypeAhead, &matched);
    if (!matched) {
      m_strTypeAhead.Empty();
      return;
    }
    if (row >= 0) SelectRow(row);
    return;
  }
  if (!letterOrDigit) m_strTypeAhead.Empty();
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const int last = std::max(0, m_nRowCount - 1);
  switch (nChar) {
    case VK_RETURN: return OnChangeSfr();
    case VK_PRIOR:
      m_nCursorRow = std::max(0, m_nCursorRow - m_nVisibleRows);
      OnVScroll(SB_PAGEUP, 0, nullptr);
      break;
    case VK_NEXT:
      m_nCursorRow = std::min(last, m_nCursorRow + m_nVisibleRows);
      OnVScroll(SB_PAGEDOWN, 0, nullptr);
      break;
    case VK_END:
      if (!ctrl) return CView::OnKeyDown(nChar, nRepCnt, nFlags);
      m_nVPos = std::min(m_nRowCount * m_nRowHeight, largestPosition());
      m_nCursorRow = last;
      SetScrollPos(SB_VERT, m_nVPos);
      Invalidate();
      break;
    case VK_HOME:
      if (!ctrl) return CView::OnKeyDown(nChar, nRepCnt, nFlags);
      m_nVPos = 0;
      m_nCursorRow = 0;
      SetScrollPos(SB_VERT, m_nVPos);
      Invalidate();
      break;
    case VK_UP:
      if (m_nCursorRow > 0) --m_nCursorRow;
      if (m_nCursorRow < m_nTopRow) OnVScroll(SB_LINEUP, 0, nullptr);
      break;
    case VK_DOWN:
      if (m_nCursorRow < last) ++m_nCursorRow;
      if (m_nCursorRow > m_nTopRow + m_nVisibleRows - 1) OnVScroll(SB_LINEDOWN, 0, nullptr);
      break;
    case VK_APPS: return openPopupAtTopLeft();
    default: return CView::OnKeyDown(nChar, nRepCnt, nFlags);
  }
  m_nTopRow = m_nVPos / m_nRowHeight;
  m_nCursorLine = m_nCursorRow - m_nTopRow;
  drawCursor(true);
}

void CSfrView::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  m_strTypeAhead.Empty();
  if (nChar == kKeyF10 && (GetKeyState(VK_SHIFT) & 0x8000)) {
    if (idle()) openPopupAtTopLeft();
    return;
  }
  CView::OnSysKeyDown(nChar, nRepCnt, nFlags);
}

void CSfrView::selectAt(CPoint point) {
  const int row = (point.y + m_nVPos) / m_nRowHeight;
  if (row < 0 || row >= Rows().Count()) return;  // below the last row: nothing
  m_nCursorRow = row;
  m_nCursorLine = row - m_nTopRow;
  drawCursor(true);
}

void CSfrView::OnLButtonDown(UINT, CPoint point) {
  m_strTypeAhead.Empty();
  selectAt(point);
}

void CSfrView::OnRButtonDown(UINT, CPoint point) { selectAt(point); }

void CSfrView::OnLButtonDblClk(UINT, CPoint point) {
  if (!idle()) return;
  m_strTypeAhead.Empty();
  const int row = (point.y + m_nVPos) / m_nRowHeight;
  if (row < 0 || row >= Rows().Count()) return;
  selectAt(point);
  int bit = -1;
  const int bitsStart = kSfrBitColumn * m_nCharWidth;
  if (point.x >= bitsStart) {
    bit = 7 - (point.x - bitsStart) / (kSfrBitWidth * m_nCharWidth);
    if (bit < 0) return;  // right of bit 0
  }
  ChangeSfr(Rows(), row, bit);
}

void CSfrView::openPopupAtTopLeft() {
  POINT corner{0, 0};
  ClientToScreen(&corner);
  CMenu menu;
  if (!LoadPopupMenu(kPopupMenu, 0, &menu)) return;
  const UINT chosen = TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, corner.x, corner.y);
  if (chosen) OnCmdMsg(chosen, CN_COMMAND, nullptr);
}

void CSfrView::OnContextMenu(CWnd*, CPoint point) {
  m_strTypeAhead.Empty();
  if (!idle()) return;
  POINT client{point.x, point.y};
  if (point.x != -1 || point.y != -1) {
    ScreenToClient(&client);
    if (client.x < 0 || client.y < 0 || client.x >= m_nClientWidth || client.y >= m_nClientHeight) return;
  }
  CMenu menu;
  if (!LoadPopupMenu(kPopupMenu, 0, &menu)) return;
  const UINT chosen = TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y);
  if (chosen) OnCmdMsg(chosen, CN_COMMAND, nullptr);
}

BOOL CSfrView::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  if (nID == kHeaderPaneId && nCode == CN_UPDATE_COMMAND_UI) {
    if (pCmdUI) pCmdUI->Enable(TRUE);  // the heading: a disabled pane shows no text
    return TRUE;
  }
  const bool ours = nID == ID_CHANGE || nID == ID_FIND || nID == ID_WATCH || nID == ID_REPLICATE ||
                    nID == ID_WINDOW_REPLICATE || nID == ID_EDIT_FIND;
  if (!ours) return CView::OnCmdMsg(nID, nCode, pCmdUI);
  if (nCode == CN_UPDATE_COMMAND_UI) {
    if (pCmdUI) pCmdUI->Enable(nID == ID_EDIT_FIND ? idle() : TRUE);
    return TRUE;
  }
  if (nCode != CN_COMMAND) return FALSE;
  switch (nID) {
    case ID_CHANGE: OnChangeSfr(); break;
    case ID_FIND:
    case ID_EDIT_FIND: OnFindSfr(); break;
    case ID_WATCH: OnWatch(); break;
    default: OnReplicateWindow(); break;
  }
  return TRUE;
}

// --- Commands.

void CSfrView::OnChangeSfr() {
  if (idle()) ChangeSfr(Rows(), m_nCursorRow, -1);
}

void CSfrView::OnFindSfr() {
  if (!idle()) return;
  CSfrSearchDialog dialog(this);
  if (GetSfrWindowDialogs().runFind(dialog) == IDOK) FindSfr(dialog.m_strName);
}

void CSfrView::FindSfr(const CString& name) {
  m_nRowCount = Rows().Count();
  const int row = Rows().FindRow(name);
  if (row >= 0) SelectRow(row);
}

void CSfrView::OnWatch() {
  const SfrNameEntry* entry = Rows().Entry(m_nCursorRow);
  const CSfrMapNode* access = entry ? Rows().Access(*entry) : nullptr;
  if (!access) return;
  const WORD flags = access->m_wValue;
  if (!(flags & (SFR_BYTE_READ | SFR_WORD_READ))) {
    app().ShowMessageId(IDS_WRITE_ONLY_SFR, kStopBox, kNoHelp);
    return;
  }
  CWatchAddCDialog dialog(EXP_MODE_ASM, 0);
  dialog.m_strExpression = entry->name;
  dialog.m_nAddressAttr = static_cast<int>(kDataAttribute);
  dialog.m_nDataSize = (flags & SFR_WORD_READ) ? 1 : 0;
  if (dialog.DoModal() != IDOK) return;
  CString text = dialog.m_strExpression;
  while (!text.IsEmpty() && text.GetString()[0] == ' ') text = CString(text.GetString() + 1);
  const DWORD size = static_cast<DWORD>(dialog.m_nDataSize) + (dialog.m_bBit ? 3 : 0);
  CWatchItemNode item(text, dialog.m_pResult, static_cast<DWORD>(dialog.m_nAddressAttr), size,
                      dialog.m_nDisplayBytes, static_cast<DWORD>(dialog.m_nRadix), static_cast<DWORD>(dialog.m_bReverse),
                      dialog.m_nExpMode);
  if (g_nWatchWindows == 0) app().OnViewWatch();
  POSITION pos = g_pWatchTemplate ? g_pWatchTemplate->GetFirstDocPosition() : nullptr;
  CDocument* doc = pos ? g_pWatchTemplate->GetNextDoc(pos) : nullptr;
  POSITION v = doc ? doc->GetFirstViewPosition() : nullptr;
  // Without a watch window the item is dropped.
  if (auto* watch = v ? dynamic_cast<CWatchItemSink*>(doc->GetNextView(v)) : nullptr) watch->AddWatchItemNode(item);
}

void CSfrView::OnReplicateWindow() {
  CView* view = OpenTemplateWindow(app(), g_pSfrTemplate);
  auto* copy = dynamic_cast<CSfrView*>(view);
  if (!copy) return;
  ++g_nSfrWindows;
  ++g_nSfrSerial;
  CNqBaseApp::sfrWinPlacement placement;
  if (CFrameWnd* frame = GetParentFrame(); !frame || !frame->GetWindowPlacement(&placement.wp)) return;
  RECT& r = placement.wp.rcNormalPosition;
  r.left += 10, r.top += 10, r.right += 10, r.bottom += 10;
  placement.nTopRow = m_nTopRow;
  placement.nSelectedRow = m_nCursorLine;
  placement.nScrollPos = m_nVPos;
  placement.nReserved = m_nReserved;
  copy->RestorePlacement(placement);
}

void CSfrView::RestorePlacement(CNqBaseApp::sfrWinPlacement placement) {
  if (CFrameWnd* frame = GetParentFrame()) frame->SetWindowPlacement(&placement.wp);
  m_nRowCount = Rows().Count();
  const int last = std::max(0, m_nRowCount - 1);
  // A state from a longer table is held to the last row.
  m_nTopRow = std::clamp(static_cast<int>(placement.nTopRow), 0, last);
  m_nCursorLine = std::max(0, static_cast<int>(placement.nSelectedRow));
  m_nCursorRow = std::min(m_nTopRow + m_nCursorLine, last);
  m_nCursorLine = m_nCursorRow - m_nTopRow;
  m_nVPos = std::clamp(static_cast<int>(placement.nScrollPos), 0, std::max(0, m_nTotalHeight));
  m_nReserved = placement.nReserved;
  SetScrollPos(SB_VERT, m_nVPos);
  RepaintNow(*this);
}

int CSfrView::WriteProjectRecord(std::ostream& out) {
  WINDOWPLACEMENT placement;
  CFrameWnd* frame = GetParentFrame();
  if (!frame || !frame->GetWindowPlacement(&placement)) return 1;
  std::vector<BYTE> payload;
  AppendPlacementBlock(payload, placement);
  for (LONG value : {static_cast<LONG>(m_nTopRow), static_cast<LONG>(m_nCursorLine), static_cast<LONG>(m_nVPos), m_nReserved})
    for (int shift = 0; shift < 32; shift += 8) payload.push_back(static_cast<BYTE>(static_cast<DWORD>(value) >> shift));
  ::WriteProjectRecord(out, kRecordType, std::move(payload));
  return 1;
}

void CSfrView::OnDestroy() {
  CNqBaseApp::sfrWinPlacement kept;
  if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetWindowPlacement(&kept.wp)) {
    kept.nTopRow = m_nTopRow;
    kept.nSelectedRow = m_nCursorLine;
    kept.nScrollPos = m_nVPos;
    kept.nReserved = m_nReserved;
    app().m_WinPlacements.sfr.RemoveAll();
    app().AddSfrWinPlacement(kept);
  }
  CView::OnDestroy();
}

void CSfrView::SetFrameRunning(BOOL running) { SetFrameRunningStyle(*this, running); }

void CSfrView::ApplyFont() {
  const LOGFONT lf = app().GetFontSfr();
  CFont font;
  if (!font.CreateFontIndirect(&lf)) return;
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
  measure();
  if (m_header) m_header->SetFont(lf);
  m_nCursorRow = m_nCursorLine = 0;
  m_nVPos = 0;
  m_nRowCount = Rows().Count();
  m_nTotalHeight = m_nRowCount * m_nRowHeight;
  m_nPage = m_nTotalHeight <= m_nClientHeight ? 0 : m_nClientHeight;
  setScrollBar();
  m_bReadFailed = FALSE;
  Invalidate();
}

// --- The project record.

BOOL OpenSfrWindowFromRecord(CNqBaseApp& a, const std::vector<BYTE>& body) {
  if (body.size() != 61 || std::accumulate(body.begin(), body.end(), 0u) % 256 != 0) return FALSE;
  project::RecordBody read(body);
  CNqBaseApp::sfrWinPlacement placement;
  for (LONG* field : PlacementBlockFields(placement.wp)) read.Long(*field);
  for (LONG* value : {&placement.nTopRow, &placement.nSelectedRow, &placement.nScrollPos, &placement.nReserved})
    read.Long(*value);
  auto* view = dynamic_cast<CSfrView*>(OpenTemplateWindow(a, g_pSfrTemplate));
  if (!view) return FALSE;
  ++g_nSfrWindows;
  ++g_nSfrSerial;
  view->RestorePlacement(placement);
  return TRUE;
}
