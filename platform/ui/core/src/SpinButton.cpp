#include "platform/ui/SpinButton.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CControl)

void CSpinButtonCtrl::SetRange32(int lower, int upper) {
  m_nLower = lower;
  m_nUpper = upper;
  m_nPos = std::clamp(m_nPos, std::min(lower, upper), std::max(lower, upper));
  Changed();
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  lower = m_nLower;
  upper = m_nUpper;
}

int CSpinButtonCtrl::SetPos32(int pos) {
  int previous = m_nPos;
  m_nPos = std::clamp(pos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
  Changed();
  return previous;
}

void CSpinButtonCtrl::OnUserStep(int delta) {
  NMUPDOWN step;
  step.iPos = m_nPos;
  step.iDelta = delta;
  if (SendNotify(UDN_DELTAPOS, &step.hdr) != 0) return;  // refused
  SetPos32(step.iPos + step.iDelta);
}
