// A spin button: a position inside a range, moved by the arrows. Each arrow asks the
// owner first (UDN_DELTAPOS): the handler may change the step or refuse it.
#pragma once

#include "platform/ui/Control.h"

constexpr UINT UDN_DELTAPOS = static_cast<UINT>(-722);

struct NMUPDOWN {
  NMHDR hdr;
  int iPos = 0;
  int iDelta = 0;
};

class CSpinButtonCtrl : public CControl {
  DECLARE_DYNAMIC(CSpinButtonCtrl)
 public:
  void SetRange(short lower, short upper) { SetRange32(lower, upper); }
  void SetRange32(int lower, int upper);
  void GetRange32(int& lower, int& upper) const;
  // The previous position; one outside the range is clamped into it.
  int SetPos32(int pos);
  int SetPos(int pos) { return SetPos32(pos); }
  int GetPos32() const;
  int GetPos() const { return GetPos32(); }
  // The user pressed an arrow: +1 up, -1 down. An edit buddy takes the new position as
  // text the user typed, so that its owner hears EN_CHANGE.
  void OnUserStep(int delta);
  // The buddy shows the position as a decimal number, which every change of the position
  // puts there; the position is read back from it (GetPos) when it holds a number in the
  // range, so typing into the buddy moves the position too.
  void SetBuddy(CWnd* buddy);
  CWnd* GetBuddy() const { return m_pBuddy; }

 private:
  int clamped(int pos) const;
  void ShowInBuddy();
  CWnd* m_pBuddy = nullptr;
  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nPos = 0;
};
