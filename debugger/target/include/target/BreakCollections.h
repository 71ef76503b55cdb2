// The break model: the causes of the last stop, the user's breakpoints (sent to the
// target before a run and cleared after it) and the temporary address breaks that the
// execution control reads when it builds its break parameters.
#pragma once

#include "platform/afx/CList.h"
#include "target/ListEdits.h"
#include "target/TargetCommand.h"

// One cause of the last break; BreakCauseText gives what the status windows show.
struct CBrkStatNode {
  DWORD m_dwCause = 0;
  friend bool operator==(const CBrkStatNode& a, const CBrkStatNode& b) { return a.m_dwCause == b.m_dwCause; }
};
// "?????" for a code without a cause.
const char* BreakCauseText(DWORD cause);

class CBrkStatCollection : public CList<CBrkStatNode> {
 public:
  // Rebuilds the list from the target's break-status word, in bit order; a failed
  // exchange leaves it empty.
  void ReadFromTarget();
  CTargetCommand m_Command;
};

// One user breakpoint.
class CPermBrkPointNode {
 public:
  CPermBrkPointNode() = default;
  // The first four bytes of `saved` go to the target number's bytes.
  CPermBrkPointNode(const CCodeAddress& address, const BYTE* saved, WORD size, DWORD enable, DWORD type);

  bool IsEnabled() const { return m_bEnable == 1; }
  bool IsHardware() const { return m_nType == 1; }
  // The number the target gave the breakpoint when it was last set (low byte first).
  WORD GetTargetNumber() const { return static_cast<WORD>(m_abTargetNumber[0] | m_abTargetNumber[1] << 8); }
  void SetTargetNumber(WORD number);
  // Equal when the linear addresses and the sizes are.
  friend bool operator==(const CPermBrkPointNode& a, const CPermBrkPointNode& b) {
    return a.m_Address.GetLinear() == b.m_Address.GetLinear() && a.m_wSize == b.m_wSize;
  }

  CCodeAddress m_Address;
  WORD m_wSize = 2;  // the bytes the breakpoint covers: one code word
  BYTE m_abTargetNumber[5] = {};
  DWORD m_bEnable = 1;  // 1 "Enable", else "Disable"
  DWORD m_nType = 0;    // 1 "HW", else "SW"
};

class CPermBrkPointCollection : public CList<CPermBrkPointNode> {
 public:
  using CList::SetAt;
  // The offset made even; an equal breakpoint is replaced and the new one goes last.
  void SetAt(CPermBrkPointNode node);
  // The offset made even; TRUE when an equal breakpoint was removed.
  BOOL Remove(CPermBrkPointNode node);
  // Sets every enabled breakpoint on the target; each then holds the number the target
  // gave it, in list order.
  void SetAllToTarget();
  // The same for the enabled hardware breakpoints, on an emulator only.
  void SetAllToEmulator();
  // Clears every enabled breakpoint with the number the last set gave it.
  void ClearAllFromTarget();
  // Disables every enabled breakpoint that lies in a map range from which no code runs
  // (the user's breakpoints are kept); 1 when it disabled one.
  int RemoveOutsideCode();

  CTargetCommand m_Command;

 private:
  void setOnTarget(bool hardwareOnly);
};

// A temporary address break with its pass count; equal when the linear addresses are.
struct CTmpBrkPointNode {
  CTmpBrkPointNode() = default;
  CTmpBrkPointNode(const CCodeAddress& address, DWORD passCount, DWORD countValue, DWORD state)
      : m_Address(address), m_dwPassCount(passCount), m_dwCountValue(countValue), m_nState(state) {}
  friend bool operator==(const CTmpBrkPointNode& a, const CTmpBrkPointNode& b) {
    return a.m_Address.GetLinear() == b.m_Address.GetLinear();
  }

  CCodeAddress m_Address;
  DWORD m_dwPassCount = 1;   // the requested pass count (the execution control does not read it)
  DWORD m_dwCountValue = 1;  // sent with the next run, low 16 bits
  DWORD m_nState = 1;
};

class CTmpBrkPointCollection : public CList<CTmpBrkPointNode> {
 public:
  // Removes the first equal node.
  void Remove(const CTmpBrkPointNode& node);
};
