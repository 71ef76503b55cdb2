// What the trace window reads of the target's trace memory: one record at a time from a
// current record that moves on after each read, the trace pointer with its overflow flag,
// and where the reader's cache window lies around the current record. The application's
// trace-memory object serves it; the tests give a memory of their own.
#pragma once

#include "target/TargetResources.h"

class CTraceSource {
 public:
  virtual ~CTraceSource() = default;
  // Each returns the target layer's status word (0 OK, 1 the last record reached).
  virtual WORD SetRecord(DWORD index) = 0;
  virtual WORD ReadNext(CTraceRecord* record) = 0;
  virtual WORD GetPointer(DWORD* pointer, BOOL* overflow) = 0;
  // The current record after a search.
  virtual WORD GetRecord(DWORD* index) = 0;
  // The occurrence-th record (from 1) whose field `item` (TraceSearchItem) ANDed with the
  // mask equals the value, looked for in the direction (TraceSearchDirection of
  // target/TraceMemoryCommand.h: the window's "New -> Old" passes TRACE_FROM_LAST, its
  // "Old -> New" TRACE_FROM_FIRST); status bit 0 when there is none, else the record
  // found is the current one.
  virtual WORD Search(WORD item, DWORD value, int direction, DWORD occurrence, DWORD mask) = 0;
  virtual WORD Clear() = 0;
  virtual void SetWindowMode(DWORD mode) = 0;
};

// A status that still delivers its record: OK, or bit 0 (the end of the trace reached).
inline bool IsReadable(WORD status) { return status == 0 || (status & 1) != 0; }

// The application's trace-memory object as a source, looked up at every call (a new
// target set-up replaces the object); status 4 while there is none.
CTraceSource& AppTraceSource();
