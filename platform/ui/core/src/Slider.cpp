/*
 * Keeps a slider's position inside its range: program changes clamp it and call Changed, while a
 * user's move clamps it, stores the code and notifies the owner.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSliderCtrl, CControl)

void CSliderCtrl::SetRange(int lower, int upper, BOOL) {
  // Reversed bounds are swapped, so std::clamp never gets a low above its high.
  m_nLower = std::min(lower, upper);
  m_nUpper = std::max(lower, upper);
  m_nPos = std::clamp(m_nPos, m_nLower, m_nUpper);
  Changed();
}

void CSliderCtrl::SetPos(int pos) {
  m_nPos = std::clamp(pos, m_nLower, m_nUpper);
  Changed();
}

void CSliderCtrl::OnUserMove(int pos, UINT code) {
  m_nPos = std::clamp(pos, m_nLower, m_nUpper);
  m_nLastCode = code;
  NotifyOwner(SLN_MOVED);
}
