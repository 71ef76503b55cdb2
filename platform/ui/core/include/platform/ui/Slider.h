// A slider (trackbar): a position inside a range, moved by the user; each move tells the
// owner (SLN_MOVED), with TB_THUMBPOSITION once the thumb is let go.
#pragma once

#include "platform/ui/Control.h"

constexpr UINT SLN_MOVED = 0x0F01;
constexpr UINT TB_THUMBTRACK = 5;
constexpr UINT TB_THUMBPOSITION = 4;

class CSliderCtrl : public CControl {
  DECLARE_DYNAMIC(CSliderCtrl)
 public:
  void SetRange(int lower, int upper, BOOL redraw = FALSE);
  int GetRangeMin() const { return m_nLower; }
  int GetRangeMax() const { return m_nUpper; }
  // One outside the range is clamped into it.
  void SetPos(int pos);
  int GetPos() const { return m_nPos; }
  void SetLineSize(int size) { m_nLineSize = size; }
  int GetLineSize() const { return m_nLineSize; }
  void SetTicFreq(int frequency) { m_nTicFreq = frequency; Changed(); }
  int GetTicFreq() const { return m_nTicFreq; }
  // The code of the user's last move (TB_THUMBTRACK while dragging, TB_THUMBPOSITION when
  // the thumb was let go).
  UINT GetLastCode() const { return m_nLastCode; }
  // The user moved the thumb to the position.
  void OnUserMove(int pos, UINT code);

 private:
  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nPos = 0;
  int m_nLineSize = 1;
  int m_nTicFreq = 1;
  UINT m_nLastCode = TB_THUMBPOSITION;
};
