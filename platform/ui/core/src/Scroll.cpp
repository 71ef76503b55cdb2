#include "platform/ui/Scroll.h"

#include <algorithm>

int CScrollBarState::MaxPos() const {
  const int page = m_info.nPage ? static_cast<int>(m_info.nPage) - 1 : 0;
  return std::max(m_info.nMin, m_info.nMax - page);
}

int CScrollBarState::ClampPos(int pos) const { return std::clamp(pos, m_info.nMin, MaxPos()); }

void CScrollBarState::Set(const SCROLLINFO& info) {
  if (info.fMask & SIF_RANGE) {
    m_info.nMin = info.nMin;
    m_info.nMax = std::max(info.nMin, info.nMax);
  }
  if (info.fMask & SIF_PAGE) m_info.nPage = info.nPage;
  if (info.fMask & SIF_POS) m_info.nPos = info.nPos;
  m_info.nPos = ClampPos(m_info.nPos);
  m_info.nTrackPos = m_info.nPos;
}

void CScrollBarState::Get(SCROLLINFO* info, UINT mask) const {
  info->fMask = mask;
  if (mask & SIF_RANGE) {
    info->nMin = m_info.nMin;
    info->nMax = m_info.nMax;
  }
  if (mask & SIF_PAGE) info->nPage = m_info.nPage;
  if (mask & SIF_POS) info->nPos = m_info.nPos;
  if (mask & SIF_TRACKPOS) info->nTrackPos = m_info.nTrackPos;
}

int CScrollBarState::SetPos(int pos) {
  const int previous = m_info.nPos;
  m_info.nPos = m_info.nTrackPos = ClampPos(pos);
  return previous;
}
