// One watch item: the expression, its five display settings and evaluation mode, and a
// copy of the evaluator's last result for it. Items pass by value between the watch tabs,
// the watch tab records of the application, the watch item file and the project file.
#pragma once

#include "lumevo/CJ5AnlyExp.h"
#include "platform/afx/CString.h"

// The most bytes an item's value shows, as the add dialog takes them.
constexpr DWORD kMostDisplayBytes = 128;

class CWatchItemNode {
 public:
  // Settings 0, empty expression, the result at its reset values, not valid.
  CWatchItemNode() = default;
  // With a result the item is valid and holds a copy of it.
  CWatchItemNode(const CString& expression, const watchResult* result, DWORD addressAttr, DWORD dataSize,
                 DWORD displayBytes, DWORD radix, DWORD reverse, DWORD expMode)
      : m_nRadix(radix),
        m_nAddressAttr(addressAttr),
        m_nDataSize(dataSize),
        m_nDisplayBytes(displayBytes),
        m_nExpMode(expMode),
        m_bReverse(reverse),
        m_strExpression(expression),
        m_result(result ? *result : watchResult()),
        m_bValid(result ? 1 : 0) {}

  DWORD m_nRadix = 0;         // 0 hexadecimal, 1 decimal, 2 binary (3 bits, -1 register bits)
  DWORD m_nAddressAttr = 0;   // 0 code, 1 data
  DWORD m_nDataSize = 0;      // 0 byte, 1 word, 2 double word (+3 for bit items)
  DWORD m_nDisplayBytes = 0;  // 1 to kMostDisplayBytes
  DWORD m_nExpMode = 0;       // EXP_MODE_ASM or EXP_MODE_C
  DWORD m_bReverse = 0;
  CString m_strExpression;
  watchResult m_result;
  DWORD m_bValid = 0;
};
