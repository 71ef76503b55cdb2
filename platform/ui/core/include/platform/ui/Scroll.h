// Scroll bars of a view: the record Set/GetScrollInfo exchange, the notification codes
// of OnVScroll and OnHScroll, and the clamping of a position to the range and page.
#pragma once

#include "platform/ui/WinTypes.h"

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;

constexpr UINT SB_LINEUP = 0;
constexpr UINT SB_LINELEFT = 0;
constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_LINERIGHT = 1;
constexpr UINT SB_PAGEUP = 2;
constexpr UINT SB_PAGELEFT = 2;
constexpr UINT SB_PAGEDOWN = 3;
constexpr UINT SB_PAGERIGHT = 3;
constexpr UINT SB_THUMBPOSITION = 4;
constexpr UINT SB_THUMBTRACK = 5;
constexpr UINT SB_TOP = 6;
constexpr UINT SB_BOTTOM = 7;
constexpr UINT SB_ENDSCROLL = 8;

constexpr UINT SIF_RANGE = 0x1;
constexpr UINT SIF_PAGE = 0x2;
constexpr UINT SIF_POS = 0x4;
constexpr UINT SIF_DISABLENOSCROLL = 0x8;
constexpr UINT SIF_TRACKPOS = 0x10;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};

// One bar's state. The position stays within nMin and the last position at which a full
// page still fits (nMax - nPage + 1, at least nMin); the track position is where the
// thumb is while it is dragged.
class CScrollBarState {
 public:
  // Takes the fields of the mask, then clamps the position.
  void Set(const SCROLLINFO& info);
  // The fields of the mask into info.
  void Get(SCROLLINFO* info, UINT mask) const;
  int SetPos(int pos);  // the previous position
  int GetPos() const { return m_info.nPos; }
  void SetTrackPos(int pos) { m_info.nTrackPos = ClampPos(pos); }
  int GetTrackPos() const { return m_info.nTrackPos; }
  int MaxPos() const;
  int ClampPos(int pos) const;
  const SCROLLINFO& Info() const { return m_info; }

 private:
  SCROLLINFO m_info;
};
