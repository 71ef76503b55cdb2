// The real-time RAM monitor's context menu (Jump, Property) and its project record.
#include "memory/MemoryCommandDialogs.h"
#include "memory/MemoryPropertyDialogs.h"
#include "memory/RealTimeRamView.h"
#include "platform/ui/MenuPopup.h"
#include "shell/ProjectRecord.h"

namespace {

CNqBaseApp& app() { return *GetNqBaseApp(); }

}  // namespace

// Only while the target neither runs nor steps and nothing else talks to it.
void CRealTimeRamView::OnContextMenu(CWnd*, CPoint point) {
  if (inputIgnored()) return;
  POINT at{point.x, point.y};
  if (point.x == -1 && point.y == -1) {
    at = {0, 0};
    ClientToScreen(&at);
  } else {
    POINT client = at;
    ScreenToClient(&client);
    if (client.x < 0 || client.y < 0 || client.x >= m_cx || client.y >= m_cy) return;
  }
  CMenu menu;
  if (!LoadPopupMenu(kPopupMenu, 0, &menu)) return;
  const UINT chosen = s_trackMenu ? s_trackMenu(menu, CPoint(at.x, at.y))
                                  : TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y);
  if (chosen) OnCmdMsg(chosen, CN_COMMAND, nullptr);
}

void CRealTimeRamView::OnJump() {
  CRealTimeRamJumpDialog dialog;
  if (dialog.DoModal() != IDOK) return;
  const int row = m_layout.RowOfOffset(dialog.m_dwAddress);
  m_list.EnsureVisible(row);
  setScrollBars();
  Invalidate();
}

void CRealTimeRamView::OnProperty() {
  CRealTimeRamPropertyDialog dialog(s_nBytesPerRow, m_layout.segment);
  if (dialog.DoModal() != IDOK) return;
  if (dialog.m_nWidth == s_nBytesPerRow && dialog.m_nSegment == m_layout.segment) return;
  s_nBytesPerRow = dialog.m_nWidth;
  m_layout.segment = static_cast<BYTE>(dialog.m_nSegment);
  buildColumns();
  UpdateList(TRUE);
}

int CRealTimeRamView::WriteProjectRecord(std::ostream& out) {
  ::WriteProjectRecord(out, kRealtimeRamRecordType, EncodeRealtimeRamRecord(State()));
  return 1;
}

BOOL CRealTimeRamView::RestoreFromRecord(const std::vector<BYTE>& payload) {
  std::optional<CNqBaseApp::realtimeDataWinPlacement> state = DecodeRealtimeRamRecord(payload);
  if (!state) return FALSE;
  if (!app().SetRealTimeRamSegment(state->nSegment)) {
    state->nSegment = 0;
    app().SetRealTimeRamSegment(0);
  }
  RestorePlacement(*state);
  return TRUE;
}
