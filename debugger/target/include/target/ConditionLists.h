// The break conditions that are not plain breakpoints (the RAM data-match channels and
// the switches of the break-condition settings), the sync-out points of the emulator,
// and two plain lists others fill: the trace-mode records and the code address list.
#pragma once

#include "platform/afx/CList.h"
#include "target/TargetCommand.h"

// One channel of the RAM data-match comparator; equal when the linear addresses and the
// data widths are.
struct CRamDataMatchBrkNode {
  CRamDataMatchBrkNode() = default;
  CRamDataMatchBrkNode(const CDataAddress& address, DWORD addressMask, DWORD accessMethod, DWORD specifyData,
                       DWORD data, DWORD dataMask, DWORD dataWidth, DWORD equal)
      : m_Address(address), m_dwAddressMask(addressMask), m_nAccessMethod(accessMethod), m_bSpecifyData(specifyData),
        m_dwData(data), m_dwDataMask(dataMask), m_nDataWidth(dataWidth), m_bEqual(equal) {}
  friend bool operator==(const CRamDataMatchBrkNode& a, const CRamDataMatchBrkNode& b) {
    return a.m_Address.GetLinear() == b.m_Address.GetLinear() && a.m_nDataWidth == b.m_nDataWidth;
  }

  CDataAddress m_Address;
  DWORD m_dwAddressMask = 0;
  DWORD m_nAccessMethod = 0;  // 0 read, 1 write, 2 read/write (low 8 bits sent)
  DWORD m_bSpecifyData = 0;   // 0: the address alone matches
  DWORD m_dwData = 0;
  DWORD m_dwDataMask = 0;
  DWORD m_nDataWidth = 0;     // 0 byte, else word
  DWORD m_bEqual = 0;         // the compare mode (low 8 bits sent)
};

class CRamDataMatchBrkCollection : public CList<CRamDataMatchBrkNode> {
 public:
  // Appends the condition when a data map range that is not N/A holds its address, or a
  // general map range of a usable attribute does; else message 8515 and no change.
  void AddChecked(const CRamDataMatchBrkNode& condition);
  void Remove(const CRamDataMatchBrkNode& condition);
};

// The switches and pass counts of the break-condition settings; channel 1 first in the
// pairs. Equal when the first words are.
struct CDataMatchStatusNode {
  CDataMatchStatusNode() = default;
  CDataMatchStatusNode(DWORD pcMatch, DWORD ramMatch1, DWORD ramMatch2, DWORD matchCount1, DWORD countValue1,
                       DWORD passCount1, DWORD available1, DWORD bAnd)
      : CDataMatchStatusNode(pcMatch, ramMatch1, ramMatch2, matchCount1, 0, countValue1, 0, passCount1, 0, available1, 0,
                             bAnd) {}
  CDataMatchStatusNode(DWORD pcMatch, DWORD ramMatch1, DWORD ramMatch2, DWORD matchCount1, DWORD matchCount2,
                       DWORD countValue1, DWORD countValue2, DWORD passCount1, DWORD passCount2, DWORD available1,
                       DWORD available2, DWORD bAnd)
      : m_bPcMatch(pcMatch), m_bRamMatch1(ramMatch1), m_bRamMatch2(ramMatch2), m_dwMatchCount{matchCount1, matchCount2},
        m_dwCountValue{countValue1, countValue2}, m_bPassCount{passCount1, passCount2},
        m_bPassCountAvailable{available1, available2}, m_bAnd(bAnd) {}
  friend bool operator==(const CDataMatchStatusNode& a, const CDataMatchStatusNode& b) {
    return a.m_bPcMatch == b.m_bPcMatch;
  }

  DWORD m_bPcMatch = 0;
  DWORD m_bRamMatch1 = 0;
  DWORD m_bRamMatch2 = 0;
  DWORD m_dwMatchCount[2] = {};
  DWORD m_dwCountValue[2] = {};
  DWORD m_bPassCount[2] = {};
  DWORD m_bPassCountAvailable[2] = {};
  DWORD m_bAnd = 0;  // 0 "OR", 1 "AND"
};

class CDataMatchStatusCollection : public CList<CDataMatchStatusNode> {
 public:
  void Remove(const CDataMatchStatusNode& record);
};

// One sync-out point; the offset is made even when it is stored. Equal when the linear
// addresses and the sub-keys are.
struct CTriggerNode {
  CTriggerNode() = default;
  CTriggerNode(const CCodeAddress& address, DWORD subKey, DWORD enable)
      : m_Address(address), m_dwSubKey(subKey), m_bEnable(enable) {}
  friend bool operator==(const CTriggerNode& a, const CTriggerNode& b) {
    return a.m_Address.GetLinear() == b.m_Address.GetLinear() && a.m_dwSubKey == b.m_dwSubKey;
  }

  CCodeAddress m_Address;
  DWORD m_dwSubKey = 0;  // orders the points of one address; 0 for points read from the emulator
  DWORD m_bEnable = 1;   // only enabled points are sent
};

// Kept in ascending order of (linear address, sub-key), no two points equal.
class CSyncOutTriggerCollection : public CList<CTriggerNode> {
 public:
  // Inserts in order; an equal point is replaced.
  void AddSorted(CTriggerNode point);
  void Remove(CTriggerNode point);
  // Removes every point that lies in a map range from which no code runs; 1 when it
  // removed one.
  int RemoveOutsideCode();

  CTargetCommand m_Command;
};

// The switches of the trace start trigger.
struct CTraceModeStatusNode {
  DWORD m_bFreeRun = 0;
  DWORD m_bPcMatch = 0;
  DWORD m_bRamMatch = 0;
  DWORD m_dwMatchCount = 0;
  DWORD m_dwCountValue = 0;
  DWORD m_bPassCount = 0;
  DWORD m_bPassCountAvailable = 0;
  DWORD m_bStopOnOverflow = 0;
};
class CTraceModeStatusCollection : public CList<CTraceModeStatusNode> {};

// A code address and a length, kept by the step commands of the source window.
struct CCodeAdrsNode {
  CCodeAddress m_Address;
  DWORD m_dwLength = 0;
};
class CCodeAdrsCollection : public CList<CCodeAdrsNode> {};
