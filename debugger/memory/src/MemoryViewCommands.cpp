// The memory views' commands and state: updates, the context menu and double click, the
// Jump, Change, Fill, Copy and Properties commands (their dialogs come from the dialogs'
// set), Replicate, the placement kept when a window closes and the project record.
#include <algorithm>
#include <cstdio>

#include "frame/ViewManagement.h"
#include "memory/MemoryDialogs.h"
#include "memory/MemoryViews.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MenuPopup.h"
#include "platform/ui/UiService.h"
#include "resources/VexoStrings.h"
#include "shell/ProjectRecord.h"
#include "target/AddressRanges.h"
#include "target/DataMemoryAccess.h"
#include "target/GeneralMemoryAccess.h"

// Carries out the memory views' commands and takes their state in and out. The message maps send
// commands to shared handlers, which branch on m_kind and call whichever dialog is set. A change
// of layout or segment goes into the row model first; totals, bars and header follow as needed,
// and a repaint comes last. A window's position, scroll state and layout leave through a placement
// or a project record and come back through restore. Counters for each kind of window are raised
// where a window is opened here and lowered in OnDestroy.
IMPLEMENT_DYNCREATE(CCodeView, CMemoryView)
IMPLEMENT_DYNCREATE(CDataView, CMemoryView)
IMPLEMENT_DYNCREATE(CGeneralView, CMemoryView)

BEGIN_MESSAGE_MAP(CCodeView, CMemoryView)
  ON_COMMAND(32855, OnJump)
  ON_COMMAND(32856, OnChange)
  ON_COMMAND(32857, OnFill)
  ON_COMMAND(32858, OnReplicate)
  ON_COMMAND(32820, OnReplicate)
  ON_UPDATE_COMMAND_UI(1471, OnUpdateHeaderPane)
  ON_COMMAND(32859, OnProperties)
  ON_COMMAND(57634, OnEditCopy)
  ON_UPDATE_COMMAND_UI(57634, OnUpdateEditCopy)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDataView, CMemoryView)
  ON_COMMAND(32862, OnJump)
  ON_COMMAND(32863, OnChange)
  ON_COMMAND(32864, OnFill)
  ON_COMMAND(32861, OnCopy)
  ON_COMMAND(32865, OnLoadRamData)
  ON_COMMAND(32866, OnSaveRamData)
  ON_COMMAND(32860, OnReplicate)
  ON_COMMAND(32820, OnReplicate)
  ON_UPDATE_COMMAND_UI(1471, OnUpdateHeaderPane)
  ON_COMMAND(32867, OnProperties)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CGeneralView, CMemoryView)
  ON_COMMAND(32868, OnJump)
  ON_COMMAND(32869, OnChange)
  ON_COMMAND(32870, OnFill)
  ON_COMMAND(32871, OnCopy)
  ON_COMMAND(32872, OnReplicate)
  ON_COMMAND(32820, OnReplicate)
  ON_UPDATE_COMMAND_UI(1471, OnUpdateHeaderPane)
  ON_COMMAND(32873, OnProperties)
END_MESSAGE_MAP()

namespace {

constexpr UINT kStopBox = MB_SYSTEMMODAL | MB_ICONSTOP;
constexpr UINT kNoHelp = static_cast<UINT>(-1);
// Indexed by the value of m_kind, as are the lengths below and the menu ids, so all three tables
// depend on the order code, data, general in MemoryKind.
constexpr BYTE kRecordTypes[3] = {0x0E, 0x0F, 0x10};
// Each length is 44 bytes of placement, three 4-byte values, the bytes of the kind and one byte
// for the zero sum. Code has 56 + 1 = 57, data adds the reverse byte for 58, and general adds the
// segment too for 59.
constexpr WORD kRecordLengths[3] = {57, 58, 59};

CNqBaseApp& app() { return *GetNqBaseApp(); }

CString segmentText(BYTE segment) {
  // Segment 1 gives #01. Two digits suffice for a byte, so the text fits the buffer.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X", segment);
  return text;
}

// Reads the low byte first: 34 12 00 00 gives 0x1234. The caller must make sure that four bytes
// follow from the given index. Each byte is widened to unsigned before the shift, so a high top
// byte does not overflow a signed int.
LONG readLong(const std::vector<BYTE>& body, std::size_t at) {
  return static_cast<LONG>(static_cast<DWORD>(body[at]) | static_cast<DWORD>(body[at + 1]) << 8 |
                           static_cast<DWORD>(body[at + 2]) << 16 | static_cast<DWORD>(body[at + 3]) << 24);
}

void moveBy10(WINDOWPLACEMENT& wp) {
  // All four edges move together, so the new window keeps its size and does not lie exactly on the
  // old one.
  RECT& r = wp.rcNormalPosition;
  r.left += 10, r.right += 10, r.top += 10, r.bottom += 10;
}

// The counterpart of readLong, with the same byte order. Change both or neither.
void appendLong(std::vector<BYTE>& payload, DWORD value) {
  for (int i = 0; i < 4; ++i) payload.push_back(static_cast<BYTE>(value >> (8 * i)));
}

}  // namespace

CMultiDocTemplate* CMemoryView::docTemplate() const {
  switch (m_kind) {
    case MemoryKind::Code: return g_pCodeTemplate;
    case MemoryKind::Data: return g_pDataTemplate;
    default: return g_pGeneralTemplate;
  }
}

// Gives the address of the global counter, so a change through it counts for all windows of the
// kind.
int32_t* CMemoryView::windowCount() const {
  switch (m_kind) {
    case MemoryKind::Code: return &g_nCodeWindows;
    case MemoryKind::Data: return &g_nDataWindows;
    default: return &g_nGeneralWindows;
  }
}

int32_t* CMemoryView::titleSerial() const {
  switch (m_kind) {
    case MemoryKind::Code: return &g_nCodeSerial;
    case MemoryKind::Data: return &g_nDataSerial;
    default: return &g_nGeneralSerial;
  }
}

UINT CMemoryView::menuId() const {
  static constexpr UINT kMenus[3] = {113, 120, 114};
  return kMenus[static_cast<int>(m_kind)];
}

// --- Updates.

void CMemoryView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  recomputeTotals();
  if (CMemoryDoc* doc = GetMemoryDocument()) doc->SetTitle(doc->m_strTitle);
  if (m_kind == MemoryKind::General) {
    m_nVPos = 0;
    showSegment(segment());
  }
}

// The shown segment appears in the model, the frame and the document's title, and this keeps the
// three in step. It neither repaints nor moves the view; the callers do that.
void CMemoryView::showSegment(BYTE shown) {
  m_pModel->segment = shown;
  if (auto* frame = dynamic_cast<CChildFrmGeneral*>(GetParentFrame())) frame->SetSegment(shown);
  if (auto* doc = dynamic_cast<CGeneralDoc*>(GetDocument())) doc->UpdateTitle(segmentText(shown));
}

void CMemoryView::OnUpdate(CView*, LPARAM, CObject*) {
  switch (m_kind) {
    case MemoryKind::Code:
      removeCaret();
      // The code area may have a new size, so the rows are counted again and the view starts at
      // the top.
      recomputeTotals();
      m_nVPos = 0;
      setVerticalBar();
      break;
    case MemoryKind::Data:
      if (auto* doc = dynamic_cast<CDataDoc*>(GetDocument()); doc && doc->m_pMemory) doc->m_pMemory->FlushChanges();
      break;
    case MemoryKind::General: {
      // The upper 16 bits of the last address are the highest segment: 0x1FFFF gives 1.
      const int highest = static_cast<int>(DclLimits.generalEnd >> 16);
      if (auto* frame = dynamic_cast<CChildFrmGeneral*>(GetParentFrame())) frame->FillSegmentList(highest);
      BYTE shown = segment();
      // The segment on show may no longer exist, as when 5 is shown and the highest is 1, which
      // then gives 1. After an update, segment 0 remains on show only where it is the only one.
      if (shown > highest) shown = static_cast<BYTE>(highest);
      if (shown == 0 && highest >= 1) shown = 1;
      showSegment(shown);
      if (auto* doc = dynamic_cast<CGeneralDoc*>(GetDocument()); doc && doc->m_pMemory) doc->m_pMemory->InvalidateCache();
      break;
    }
  }
  m_pModel->readFailed = false;
  Invalidate();
  UpdateWindow();
}

void CDataView::UpdateView() {
  // The cache is dropped before the repaint, where OnUpdate calls FlushChanges for the same view.
  if (auto* doc = dynamic_cast<CDataDoc*>(GetDocument()); doc && doc->m_pMemory) doc->m_pMemory->InvalidateCache();
  Invalidate();
  UpdateWindow();
}

void CGeneralView::SetSegment(BYTE shown) {
  showSegment(shown);
  // The new segment is shown from its first row. The totals are left as they are.
  m_nVPos = 0;
  setVerticalBar();
  Invalidate();
  UpdateWindow();
}

// --- Context menu.

void CMemoryView::BuildContextMenu(CMenu& menu) const {
  // On failure the menu stays empty, which OnContextMenu recognises by its item count.
  if (!LoadPopupMenu(menuId(), 0, &menu)) return;
  const CNqBaseApp& a = app();
  auto grey = [&](UINT id) { menu.EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED); };
  switch (m_kind) {
    case MemoryKind::Code:
      // The ids are those of the message maps; this one is the code view's Fill.
      if (a.m_nIceType == 5) grey(32857);
      break;
    case MemoryKind::Data:
      // In a debug mode other than 0 the data view loses Fill, Copy and the loading and saving of
      // RAM data. Jump, Change, Replicate and Properties stay available.
      if (a.m_nDebugMode != 0)
        for (UINT id : {32864u, 32861u, 32865u, 32866u}) grey(id);
      break;
    case MemoryKind::General:
      // The debug mode greys Fill and Copy, the type test greys Fill alone.
      if (a.m_nDebugMode != 0) grey(32870), grey(32871);
      if (a.m_nIceType == 5) grey(32870);
      break;
  }
}

void CMemoryView::OnContextMenu(CWnd*, CPoint point) {
  if (inputIgnored()) return;
  const RECT rc{0, 0, m_nClientWidth, m_nClientHeight};
  POINT at{point.x, point.y};
  // A call from the keyboard has no mouse position, so the menu opens at the upper left corner of
  // the client area.
  if (point.x == -1 && point.y == -1) {
    at = {rc.left, rc.top};
    ClientToScreen(&at);
  } else {
    POINT client = at;
    ScreenToClient(&client);
    // A click on a scroll bar or border lies outside the client area and gets no menu. The right
    // and bottom edges themselves are already outside.
    if (client.x < rc.left || client.x >= rc.right || client.y < rc.top || client.y >= rc.bottom) return;
  }
  removeCaret();
  CMenu menu;
  BuildContextMenu(menu);
  if (menu.GetMenuItemCount() == 0) return;
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y);
}

// --- Double click, Change and Jump.

bool CMemoryView::askCodeChangeWarning() const {
  // True means go on. The question is left out for the data view, when the setting is off and when
  // no program path is set; otherwise only Cancel stops the change.
  if (m_kind == MemoryKind::Data || !app().m_bCodeChangeWarning || g_strProgramPath.IsEmpty()) return true;
  return app().ShowMessageId(IDS_CODE_CHANGE_WARNING, MB_OKCANCEL | MB_ICONQUESTION, kNoHelp) != IDCANCEL;
}

void CMemoryView::OnLButtonDblClk(UINT, CPoint point) {
  if (inputIgnored()) return;
  removeCaret();
  // Adding the horizontal position turns the window's x into a place in the whole line, so the
  // address columns are still recognised after scrolling. With 8-pixel characters, x = 20 at
  // position 40 is 60, beyond the 32 pixels that lead to a jump.
  const int docX = point.x + m_nHPos;
  if (docX < 4 * m_nCharWidth) return OnJump();
  const long long cell = m_pModel->HexCellAt(docX, point.y, m_nCharWidth, m_nLineHeight,
                                             m_nClientHeight / m_nLineHeight, m_nVPos / m_nLineHeight);
  // A negative cell means that no hex cell was hit.
  if (cell >= 0) openChangeAt(static_cast<DWORD>(cell));
}

// Checks the address by the rules of its kind, reads the present value and opens the Change dialog
// filled with both. Each failed check returns before the memory is read.
void CMemoryView::openChangeAt(DWORD linear) {
  CNqBaseApp& a = app();
  CString start;
  switch (m_kind) {
    case MemoryKind::Code: {
      CCodeAddress address(linear);
      if (linear > DclLimits.codeEnd) return (void)a.ShowMessageId(IDS_ADDRESS_OUT_OF_RANGE, kStopBox, kNoHelp);
      // The area check must come before m_wKind is read, because it takes the address by pointer
      // and the kind is tested on its result.
      const bool area = a.CheckCodeArea(&address);
      const WORD attribute = address.m_wKind;
      if (!area || !(attribute == MAP_SYSTEM_CODE || attribute == MAP_USER_CODE || attribute == MAP_SYSTEM_CODE_TABLE ||
                     attribute == MAP_USER_CODE_TABLE || attribute == MAP_MASK_OPTION))
        return (void)a.ShowMessageId(IDS_REGION_REFUSED, kStopBox, kNoHelp);
      // Code asks before the read, and the general view only after a usable one. Both ask before
      // the dialog opens.
      if (!askCodeChangeWarning()) return;
      start = a.FormatCodeAddress(address);
      break;
    }
    case MemoryKind::Data: {
      CDataAddress address(linear);
      if (!a.CheckDataWriteArea(&address)) return;
      start = a.FormatDataAddress(address);
      break;
    }
    case MemoryKind::General: {
      CGeneralAddress address(linear);
      if (!a.CheckGeneralAddress(address)) return;
      if (!a.CheckGeneralArea(&address)) return (void)a.ShowMessageId(IDS_REGION_REFUSED, kStopBox, kNoHelp);
      const WORD attr = address.m_wKind;
      const bool data = attr == MAP_SYSTEM_DATA || attr == MAP_USER_DATA || attr == MAP_SYSTEM_CODE_DATA ||
                        attr == MAP_USER_CODE_DATA || attr == MAP_MASK_OPTION;
      const bool code = attr == MAP_SYSTEM_CODE || attr == MAP_USER_CODE || attr == MAP_SYSTEM_CODE_TABLE ||
                        attr == MAP_USER_CODE_TABLE;
      // The data kinds, with the mask option among them, pass in every debug mode; the code kinds
      // pass only in mode 0.
      if (!(data || (code && a.m_nDebugMode == 0))) return (void)a.ShowMessageId(IDS_REGION_REFUSED, kStopBox, kNoHelp);
      start = a.FormatGeneralAddress(address);
      break;
    }
  }
  CCodeByteCell cell(0xFF, 0x20);
  // The document is used without a test here, so the view must have one. Seek has to precede Read,
  // which takes no address of its own.
  CMemoryCellReader& reader = GetMemoryDocument()->Reader();
  reader.Seek(linear);
  const WORD status = reader.Read(cell);
  // A status other than TARGET_OK is still accepted when its lowest bit is set. Otherwise the
  // command ends without a message.
  if (status != TARGET_OK && !(status & 0x0001)) return;
  if (m_kind == MemoryKind::General && !askCodeChangeWarning()) return;
  char value[8];
  // A value of 10 becomes AH, and PrefixHexZero then works on that text.
  std::snprintf(value, sizeof value, "%XH", cell.m_nValue);
  if (auto& change = GetMemoryDialogs().change) change(m_kind, start, a.PrefixHexZero(value), segment());
}

void CMemoryView::OnChange() {
  if (!askCodeChangeWarning()) return;
  // No cell was picked, so the dialog starts with an empty address and value.
  if (auto& change = GetMemoryDialogs().change) change(m_kind, CString(), CString(), segment());
}

void CMemoryView::OnFill() {
  // The dialogs are optional: while none is set, the command does nothing. The same holds for
  // Copy, Change, Jump and Properties.
  if (auto& fill = GetMemoryDialogs().fill) fill(m_kind, segment());
}

void CMemoryView::OnCopy() {
  if (auto& copy = GetMemoryDialogs().copy) copy(m_kind, segment());
}

void CMemoryView::OnLoadRamData() {
  // The command is passed on to the main window under its own id and is dropped while there is no
  // main window.
  if (CWnd* main = app().m_pMainWnd) main->OnCmdMsg(32776, CN_COMMAND, nullptr);
}

void CMemoryView::OnSaveRamData() {
  if (CWnd* main = app().m_pMainWnd) main->OnCmdMsg(32777, CN_COMMAND, nullptr);
}

void CMemoryView::OnJump() {
  DWORD linear = 0;
  auto& jump = GetMemoryDialogs().jump;
  if (!jump || !jump(m_kind, segment(), &linear)) return;
  // Bits 16 to 23 hold the segment: 0x20010 lies in segment 2. A target in the shown segment needs
  // no question.
  if (m_kind != MemoryKind::General || static_cast<BYTE>(linear >> 16) == segment()) return JumpToAddress(linear);
  const int answer = app().ShowMessageId(IDS_SWITCH_DISPLAY_SEGMENT, MB_YESNOCANCEL | MB_ICONQUESTION, kNoHelp);
  // Yes moves this window to the other segment, No opens a second one, and Cancel leaves
  // everything as it is.
  if (answer == IDYES) return JumpToAddress(linear);
  if (answer != IDNO) return;
  // A second window on the other segment, this one as it was.
  auto* view = dynamic_cast<CGeneralView*>(OpenTemplateWindow(app(), docTemplate()));
  if (!view) return;
  // The counters are raised only after the window was opened, to match the decrease in OnDestroy.
  ++*windowCount(), ++*titleSerial();
  CNqBaseApp::geneWinPlacement p;
  if (CFrameWnd* frame = GetParentFrame()) frame->GetWindowPlacement(&p.wp);
  moveBy10(p.wp);
  p.nDisplayMode = static_cast<LONG>(m_pModel->layout.LayoutWord());
  p.bReverse = m_pModel->layout.reverse ? 1 : 0;
  p.nSegment = static_cast<BYTE>(linear >> 16);
  // The order matters: restoring sets segment and scroll position and would undo a jump made
  // before it.
  view->RestorePlacement(p);
  view->JumpToAddress(linear);
}

void CMemoryView::JumpToAddress(DWORD linear) {
  // Rows of the general view count from the start of the segment, so only the lower 16 bits choose
  // the row. The caret below keeps the full address.
  const DWORD a = m_kind == MemoryKind::General ? linear & 0xFFFF : linear;
  if (m_nVPage != 0) {
    // Address 0x125 is 293; with 16 bytes a row it lies in row 18, which is position 288 for lines
    // of 16 pixels. The limit keeps the last page full. With page 0 all rows are in view and only
    // the caret is set.
    m_nVPos = std::min(static_cast<int>(a / static_cast<DWORD>(m_pModel->layout.bytesPerRow)) * m_nLineHeight,
                       m_nTotalHeight - m_nVPage);
    SetScrollPos(SB_VERT, m_nVPos);
    m_lastBars[1].nPos = m_nVPos;
    Invalidate();
    UpdateWindow();
  }
  m_CaretAddr = linear;
  DrawCaretCell(TRUE);
}

void CGeneralView::JumpToAddress(DWORD linear) {
  const BYTE target = static_cast<BYTE>(linear >> 16);
  // The segment has to change first, since the shared part looks up the row within the shown
  // segment.
  if (target != segment()) showSegment(target);
  CMemoryView::JumpToAddress(linear);
}

// --- Properties and Replicate.

void CMemoryView::OnProperties() {
  // The dialog works on a copy, so a cancelled one leaves the view's layout untouched.
  MemoryLayout layout = m_pModel->layout;
  auto& properties = GetMemoryDialogs().properties;
  if (properties && properties(m_kind, &layout)) ApplyLayout(layout);
}

void CMemoryView::ApplyLayout(const MemoryLayout& wanted) {
  MemoryLayout& layout = m_pModel->layout;
  if (wanted.bytesPerRow == layout.bytesPerRow && wanted.format == layout.format && wanted.reverse == layout.reverse)
    return;
  // Must be noted before the next line overwrites the old width.
  const bool rowWidthChanged = wanted.bytesPerRow != layout.bytesPerRow;
  // A row holds 1 to 32 bytes; a wish for 40 becomes 32.
  layout.bytesPerRow = std::clamp(wanted.bytesPerRow, 1, 32);
  layout.format = wanted.format;
  layout.reverse = m_kind != MemoryKind::Code && wanted.reverse;
  m_nHPos = 0;
  m_nCharsPerLine = layout.CharsPerLine();
  m_dwLayout = layout.LayoutWord();
  // The 40 extra pixels exceed the 5 in the total width, so the new line fits and the horizontal
  // range becomes empty. The frame gets the same width below.
  m_nHPage = m_nCharWidth * m_nCharsPerLine + 40;
  if (CFrameWnd* frame = GetParentFrame()) {
    WINDOWPLACEMENT wp;
    frame->GetWindowPlacement(&wp);
    wp.rcNormalPosition.right = wp.rcNormalPosition.left + m_nHPage;
    frame->SetWindowPlacement(&wp);
  }
  // Another row width changes the number of rows: 65536 bytes are 4096 rows of 16 but 2048 of 32.
  // The old vertical position would show other addresses, so the view returns to the top.
  if (rowWidthChanged) {
    recomputeTotals();
    m_nVPos = 0;
    setVerticalBar();
  }
  // A change of format alone skips recomputeTotals, yet it changes the length of a line.
  m_nTotalWidth = m_nCharWidth * m_nCharsPerLine + 5;
  m_nHPos = std::min(m_nHPos, std::max(0, m_nTotalWidth - m_nHPage));
  setHorizontalBar();
  UpdateHeader();
  Invalidate();
  UpdateWindow();
}

void CMemoryView::OnReplicate() {
  CView* view = OpenTemplateWindow(app(), docTemplate());
  if (!view) return;
  ++*windowCount(), ++*titleSerial();
  WINDOWPLACEMENT wp;
  if (CFrameWnd* frame = GetParentFrame()) frame->GetWindowPlacement(&wp);
  moveBy10(wp);
  const DWORD layout = m_pModel->layout.LayoutWord();
  const BYTE reverse = m_pModel->layout.reverse ? 1 : 0;
  // The template decides the type of the new view, so at most one of the three casts succeeds.
  // Unlike the second window of OnJump, the copy takes over the scroll position as well.
  if (auto* code = dynamic_cast<CCodeView*>(view)) code->RestorePlacement({wp, m_nFirstLine, m_nVPos, static_cast<LONG>(layout)});
  if (auto* data = dynamic_cast<CDataView*>(view))
    data->RestorePlacement({wp, m_nFirstLine, m_nVPos, static_cast<LONG>(layout), reverse});
  if (auto* general = dynamic_cast<CGeneralView*>(view))
    general->RestorePlacement({wp, m_nFirstLine, m_nVPos, static_cast<LONG>(layout), reverse, segment()});
}

// --- Placement and state.

void CMemoryView::restore(const WINDOWPLACEMENT& placement, LONG firstRow, LONG vpos, DWORD layoutWord, BYTE reverse,
                          BYTE shown) {
  // The frame is placed first, because a resize during it may adjust the scroll positions, and the
  // saved ones must be what remains.
  if (CFrameWnd* frame = GetParentFrame()) frame->SetWindowPlacement(&placement);
  MemoryLayout& layout = m_pModel->layout;
  const int keptFormat = m_kind == MemoryKind::Code ? 0 : layout.format;
  const MemoryLayout given = MemoryLayout::FromWord(layoutWord, keptFormat, reverse == 1);
  // A row width outside what the windows can show would leave no row to draw.
  if (given.bytesPerRow >= 1 && given.bytesPerRow <= 32) layout.bytesPerRow = given.bytesPerRow;
  layout.format = given.format;
  layout.reverse = m_kind != MemoryKind::Code && given.reverse;
  // Holds only until the next paint, when OnDraw works out the first row from m_nVPos.
  m_nFirstLine = firstRow;
  m_nVPos = vpos;
  if (m_kind == MemoryKind::General) showSegment(shown);
  recomputeTotals();
  // The code area may have fewer rows than when the state was saved; a first row beyond the end
  // sends the view back to the top.
  if (m_kind == MemoryKind::Code && m_nFirstLine > m_nTotalLines) m_nFirstLine = m_nVPos = 0;
  setVerticalBar();
  setHorizontalBar();
  UpdateHeader();
  Invalidate();
  UpdateWindow();
}

void CCodeView::RestorePlacement(CNqBaseApp::codeWinPlacement p) {
  // Code has neither reverse order nor segments, so both are passed as 0.
  restore(p.wp, p.nTopRow, p.nScrollPos, static_cast<DWORD>(p.nDisplayMode), 0, 0);
}
void CDataView::RestorePlacement(CNqBaseApp::dataWinPlacement p) {
  restore(p.wp, p.nTopRow, p.nScrollPos, static_cast<DWORD>(p.nDisplayMode), p.bReverse, 0);
}
void CGeneralView::RestorePlacement(CNqBaseApp::geneWinPlacement p) {
  restore(p.wp, p.nTopRow, p.nScrollPos, static_cast<DWORD>(p.nDisplayMode), p.bReverse, p.nSegment);
}

void CMemoryView::OnDestroy() {
  WINDOWPLACEMENT wp;
  if (CFrameWnd* frame = GetParentFrame()) frame->GetWindowPlacement(&wp);
  // The state is taken while the model still exists and before the base class handles the
  // destruction.
  keepState(wp);
  int32_t* count = windowCount();
  // The title serial starts again once the last window of the kind has closed. The first test
  // keeps the counter from going below 0.
  if (*count > 0 && --*count == 0) *titleSerial() = 0;
  CView::OnDestroy();
}

void CCodeView::keepState(const WINDOWPLACEMENT& wp) {
  // Emptying the list first leaves one entry, that of the code window closed last.
  app().m_WinPlacements.code.RemoveAll();
  app().AddCodeWinPlacement({wp, m_nFirstLine, m_nVPos, static_cast<LONG>(m_pModel->layout.LayoutWord())});
}
void CDataView::keepState(const WINDOWPLACEMENT& wp) {
  app().m_WinPlacements.data.RemoveAll();
  app().AddDataWinPlacement({wp, m_nFirstLine, m_nVPos, static_cast<LONG>(m_pModel->layout.LayoutWord()),
                             static_cast<BYTE>(m_pModel->layout.reverse ? 1 : 0)});
}
void CGeneralView::keepState(const WINDOWPLACEMENT& wp) {
  app().m_WinPlacements.gene.RemoveAll();
  app().AddGeneWinPlacement({wp, m_nFirstLine, m_nVPos, static_cast<LONG>(m_pModel->layout.LayoutWord()),
                             static_cast<BYTE>(m_pModel->layout.reverse ? 1 : 0), segment()});
}

void CCodeView::OnUpdateEditCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

void CMemoryView::SetFrameRunning(BOOL running) { SetFrameRunningStyle(*this, running); }

// --- The project record.

int CMemoryView::WriteProjectRecord(std::ostream& out) {
  WINDOWPLACEMENT wp;
  if (CFrameWnd* frame = GetParentFrame()) frame->GetWindowPlacement(&wp);
  std::vector<BYTE> payload;
  // The order of the fields is the format: placement at 0, first row at 44, vertical position at
  // 48, layout at 52, then reverse at 56 and segment at 57 where the kind has them.
  // RestoreFromRecord reads at these fixed offsets, so both must change together.
  AppendPlacementBlock(payload, wp);
  appendLong(payload, static_cast<DWORD>(m_nFirstLine));
  appendLong(payload, static_cast<DWORD>(m_nVPos));
  appendLong(payload, m_pModel->layout.LayoutWord());
  if (m_kind != MemoryKind::Code) payload.push_back(m_pModel->layout.reverse ? 1 : 0);
  if (m_kind == MemoryKind::General) payload.push_back(segment());
  ::WriteProjectRecord(out, kRecordTypes[static_cast<int>(m_kind)], payload);
  return 1;
}

BOOL CMemoryView::RestoreFromRecord(const std::vector<BYTE>& body) {
  // The exact length is tested first, which makes the fixed offsets below valid for each kind.
  if (body.size() != kRecordLengths[static_cast<int>(m_kind)]) return FALSE;
  BYTE sum = 0;
  for (BYTE b : body) sum = static_cast<BYTE>(sum + b);
  // All bytes, the last included, must add up to 0 modulo 256: if the others give 0x3F, the last
  // has to be 0xC1. Up to here the view is unchanged, so a refused record leaves no trace.
  if (sum != 0) return FALSE;
  WINDOWPLACEMENT wp;
  std::size_t at = 0;
  for (LONG* field : PlacementBlockFields(wp)) *field = readLong(body, at), at += 4;
  const LONG first = readLong(body, 44), vpos = readLong(body, 48);
  const DWORD layout = static_cast<DWORD>(readLong(body, 52));
  // Offset 56 holds the reverse byte only for data and general; in a code record the last byte of
  // the sum stands there.
  const BYTE reverse = m_kind != MemoryKind::Code ? body[56] : 0;
  const BYTE shown = m_kind == MemoryKind::General ? body[57] : 0;
  restore(wp, first, vpos, layout, reverse, shown);
  return TRUE;
}
