/*
 * Holds a position between two bounds and mirrors it as decimal text in an optional buddy window.
 * A read prefers a valid number found in the buddy over the stored position. A user's step starts
 * from that read, asks the owner through a notification, then stores the clamped result and writes
 * it back to the buddy.
 */
#include "platform/ui/SpinButton.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/ui/Edit.h"

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CControl)

void CSpinButtonCtrl::SetRange32(int lower, int upper) {
  m_nLower = lower;
  m_nUpper = upper;
  m_nPos = clamped(m_nPos);
  Changed();
  ShowInBuddy();
}

int CSpinButtonCtrl::clamped(int pos) const {
  // The bounds are stored as given, possibly reversed, so they are ordered here: with a range of
  // 100 to 0, 150 becomes 100.
  return std::clamp(pos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  lower = m_nLower;
  upper = m_nUpper;
}

int CSpinButtonCtrl::SetPos32(int pos) {
  int previous = m_nPos;
  m_nPos = clamped(pos);
  Changed();
  ShowInBuddy();
  return previous;
}

int CSpinButtonCtrl::GetPos32() const {
  if (!m_pBuddy) return m_nPos;
  const std::string text = m_pBuddy->GetWindowText().str();
  char* end = nullptr;
  long typed = text.empty() ? 0 : std::strtol(text.c_str(), &end, 10);
  // The empty test must come first, because end stays null for empty text. "12a" fails on *end,
  // and a number outside the range falls back to m_nPos.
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
  // With a range of 0 to 100, a read of 98 and a delta of 5 store 100.
  m_nPos = clamped(step.iPos + step.iDelta);
  Changed();
  // The user's step changes an edit buddy's text as typing would, so that its owner hears
  // the change (a page becomes modified); a buddy that takes no typing still shows it.
  auto* edit = dynamic_cast<CEdit*>(m_pBuddy);
  if (!edit || !edit->OnUserText(std::to_string(m_nPos).c_str())) ShowInBuddy();
}
