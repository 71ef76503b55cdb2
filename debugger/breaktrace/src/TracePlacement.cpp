// The trace window's placement: record 0x14 of the project file (the frame's placement,
// the top record, the scroll position and the display mode) and the same values kept by
// the application when the window closes.
#include "breaktrace/TraceView.h"
#include "shell/ProjectRecord.h"

namespace {

CNqBaseApp& app() { return *GetNqBaseApp(); }

}  // namespace

CNqBaseApp::traceWinPlacement CTraceView::Placement() const {
  CNqBaseApp::traceWinPlacement placement;
  if (CFrameWnd* frame = GetParentFrame()) frame->GetWindowPlacement(&placement.wp);
  placement.nTopRow = static_cast<LONG>(m_nFirstRecord);
  placement.nScrollPos = m_nScrollPos;
  placement.nDisplayMode = m_bDisassembly;
  return placement;
}

void CTraceView::RestorePlacement(CNqBaseApp::traceWinPlacement placement) {
  DrawCursor(0);
  if (CFrameWnd* frame = GetParentFrame()) frame->SetWindowPlacement(&placement.wp);
  m_nFirstRecord = static_cast<DWORD>(placement.nTopRow);
  m_nScrollPos = placement.nScrollPos;
  m_bDisassembly = placement.nDisplayMode != 0;
  SetScrollPos(SB_VERT, m_nScrollPos);
  UpdateHeader();
  repaint();
  DrawCursor(1);
}

int CTraceView::WriteProjectRecord(std::ostream& out) {
  const CNqBaseApp::traceWinPlacement placement = Placement();
  std::vector<BYTE> payload;
  AppendPlacementBlock(payload, placement.wp);
  for (LONG value : {placement.nTopRow, placement.nScrollPos, placement.nDisplayMode})
    for (int shift = 0; shift < 32; shift += 8) payload.push_back(static_cast<BYTE>(static_cast<DWORD>(value) >> shift));
  ::WriteProjectRecord(out, kRecordType, std::move(payload));
  return 1;
}

void CTraceView::OnDestroy() {
  CView::OnDestroy();
  app().m_WinPlacements.trace.RemoveAll();
  app().AddTraceWinPlacement(Placement());
}
