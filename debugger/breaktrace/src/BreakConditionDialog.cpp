// The single-channel dialog's trace count box keeps no history and takes any length.
#include "breaktrace/BreakConditionDialogs.h"

void CBreakConditionDialog::FillHistories() {
  constexpr int kAddress = 0, kCount = 5;
  fillHistory(IDC_BREAK_ADDRESS, kAddress);
  fillHistory(IDC_PASS_COUNT, kCount);
}
