#include "platform/ui/SpinButton.h"

#include <algorithm>
#include <cstdlib>
#include <string>

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CControl)

void CSpinButtonCtrl::SetRange32(int lower, int upper) {
  m_nLower = lower;
  m_nUpper = upper;
  m_nPos = std::clamp(m_nPos, std::min(lower, upper), std::max(lower, upper));
  Changed();
  ShowInBuddy();
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  lower = m_nLower;
  upper = m_nUpper;
}

int CSpinButtonCtrl::SetPos32(int pos) {
  int previous = m_nPos;
  m_nPos = std::clamp(pos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
  Changed();
  ShowInBuddy();
  return previous;
}

int CSpinButtonCtrl::GetPos32() const {
  if (!m_pBuddy) return m_nPos;
  const std::string text = m_pBuddy->GetWindowText().str();
  char* end = nullptr;
  long typed = text.empty() ? 0 : std::strtol(text.c_str(), &end, 10);
  bool inRange = !text.empty() && !*end && typed >= std::min(m_nLower, m_nUpper) && typed <= std::max(m_nLower, m_nUpper);
  return inRange ? static_cast<int>(typed) : m_nPos;
}

void CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
  m_pBuddy = buddy;
  ShowInBuddy();
}

void CSpinButtonCtrl::ShowInBuddy() {
  if (m_pBuddy) m_pBuddy->SetWindowText(std::to_string(m_nPos).c_str());
}

void CSpinButtonCtrl::OnUserStep(int delta) {
  NMUPDOWN step;
  step.iDelta = delta;
  step.iPos = GetPos32();
  if (SendNotify(UDN_DELTAPOS, &step.hdr) != 0) return;  // refused
  SetPos32(step.iPos + step.iDelta);
}
