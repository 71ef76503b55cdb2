// A trace memory of the test's own records: the trace pointer is their count (or
// 0x3FFFF with the overflow flag for a full memory), a read at the last record reports
// status 1, and a record the test names fails with status 2.
#pragma once

#include <set>
#include <vector>

#include "breaktrace/TraceSource.h"

class FakeTraceMemory : public CTraceSource {
 public:
  std::vector<CTraceRecord> records;
  std::set<DWORD> failing;
  BOOL overflow = 0;
  DWORD current = 0;
  std::vector<DWORD> modes;   // every window mode set
  int reads = 0;
  int clears = 0;
  // The search's answer: a status and the record it leaves current.
  WORD searchStatus = 1;
  DWORD searchFound = 0;
  struct Search {
    WORD item;
    DWORD value;
    int direction;
    DWORD occurrence;
    DWORD mask;
  };
  std::vector<Search> searches;

  DWORD last() const { return records.empty() ? 0 : static_cast<DWORD>(records.size() - 1); }
  WORD SetRecord(DWORD index) override {
    if (records.empty() || index > last()) return 4;
    current = index;
    return 0;
  }
  WORD ReadNext(CTraceRecord* record) override {
    ++reads;
    if (failing.count(current) || records.empty()) return 2;
    *record = records[current];
    if (current == last()) return 1;
    ++current;
    return 0;
  }
  WORD GetPointer(DWORD* pointer, BOOL* wrapped) override {
    *pointer = overflow ? 0x3FFFF : static_cast<DWORD>(records.size());
    *wrapped = overflow;
    return 0;
  }
  WORD GetRecord(DWORD* index) override {
    *index = current;
    return 0;
  }
  WORD Search(WORD item, DWORD value, int direction, DWORD occurrence, DWORD mask) override {
    searches.push_back({item, value, direction, occurrence, mask});
    if (searchStatus == 0) current = searchFound;
    return searchStatus;
  }
  WORD Clear() override {
    ++clears;
    records.clear();
    overflow = 0;
    return 0;
  }
  void SetWindowMode(DWORD mode) override { modes.push_back(mode); }
};

// A J5 record: the first cycle of an instruction unless `fetch` is false.
inline CTraceRecord J5Record(DWORD pc, BYTE psw = 0, DWORD ram = 0, BYTE data = 0, BYTE probe = 0, bool fetch = true) {
  CTraceRecord r;
  r.m_dwPc = pc;
  r.m_nPsw = psw;
  r.m_dwRamAddress = ram;
  r.m_nData = data;
  r.m_nProbe = probe;
  r.m_nCycle = fetch ? 1 : 0;
  return r;
}

inline CTraceRecord J5Interrupt(DWORD pc) {
  CTraceRecord r = J5Record(pc);
  r.m_nAccess = 1;
  return r;
}

inline CTraceRecord W27Record(DWORD pc, WORD dataWord, BYTE form, BYTE psw = 0, DWORD ram = 0) {
  CTraceRecord r;
  r.m_dwPc = pc;
  r.m_nPsw = psw;
  r.m_dwRamAddress = ram;
  r.m_wDataWord = dataWord;
  r.m_nAccessForm = form;
  return r;
}
