// The reader of the target's trace memory (0x40000 records: the emulator's trace memory
// or the simulator's trace ring). It keeps a current record index and reads records one
// after the other: on the emulator through a window of records cached in the trace buffer
// of the target resources, on the simulator record by record. It searches the trace,
// reads and clears the trace pointer, reads and sets the trace-overflow setting and sends
// the trace start trigger to the newer in-circuit emulators (kinds 7 and 8).
//
// Records are numbered from the oldest (0) to the newest (the last record). A trace
// pointer p without a wrap means p records were written: the last record is p - 1, and
// the slot at the pointer, which the target has not written, is never delivered. After a
// wrap every slot holds a record and the last is 0x3FFFF; kinds 7 and 8 then number the
// records from the raw pointer on.
//
// The cache is rebuilt lazily: while g_bTraceCacheStale is set, the first operation that
// refreshes reads the pointer again and drops every cached record (never while the target
// runs or steps). Without a trace buffer (a debug mode other than 0) every operation on
// the buffer gives status 4 and leaves it alone.
#pragma once

#include "target/CacheMarks.h"
#include "target/TargetCommand.h"
#include "target/TargetResources.h"

struct EmuTraceRecord;

extern DWORD g_dwTracePointer;  // the trace pointer last read
extern BOOL g_bTraceOverflow;   // 1 when the trace memory has wrapped

// The search item codes.
enum TraceSearchItem : WORD {
  TRACE_ITEM_PC = 0x3800,
  TRACE_ITEM_RAM_ADDRESS = 0x3801,
  TRACE_ITEM_DATA = 0x3802,
  TRACE_ITEM_PSW = 0x3810,
  TRACE_ITEM_PSW_C = 0x3811,  // to 0x3816: PSW bits 7 (C) down to 2 (HC), each 0 or 1
  TRACE_ITEM_PSW_E = 0x3817,  // PSW bits 0-1
  TRACE_ITEM_PROBE = 0x3819,
  TRACE_ITEM_DATA_WORD = 0x381B,
};

// Search directions: from the first record on, on from the current one, back from the
// current one, back from the newest.
enum TraceSearchDirection : int { TRACE_FROM_FIRST = 0, TRACE_FORWARD = 1, TRACE_BACKWARD = 2, TRACE_FROM_LAST = 3 };

// The placement of the cache window around the current record.
enum TraceWindowMode : DWORD { TRACE_WINDOW_AT_START = 0, TRACE_WINDOW_AT_END = 1, TRACE_WINDOW_CENTRED = 2 };

class CTraceMemoryCommand : public CTargetCommand {
 public:
  // skipRead 0 reads the trace pointer (and, for kinds other than 7 and 8, the overflow
  // setting) now.
  explicit CTraceMemoryCommand(BOOL skipRead);

  CTraceMemoryCommand& SetRecord(DWORD index);  // status 4 beyond the last record
  CTraceMemoryCommand& GetRecord(DWORD* index);
  CTraceMemoryCommand& GetPointer(DWORD* pointer, BOOL* overflow);
  // The record at the current index; the index then moves on, or status 1 at the last.
  CTraceMemoryCommand& ReadNext(CTraceRecord* record);
  // The occurrence-th record from the direction whose field AND mask equals value: the
  // current index is left on it; status 1 when there is none.
  CTraceMemoryCommand& SearchTrace(WORD item, DWORD value, int direction, DWORD occurrence, DWORD mask);
  CTraceMemoryCommand& SetWindowMode(DWORD mode);
  CTraceMemoryCommand& ClearTrace();
  // 1 when the pointer was read again and the cache dropped, 0 while the target runs.
  int RefreshIfStale();
  // Marks the cache to be read again at the next use.
  void InvalidateCache() { g_bTraceCacheStale = 1; }
  CTraceMemoryCommand& GetTraceOverflow(DWORD* value);
  CTraceMemoryCommand& SetTraceOverflow(DWORD value);
  // Kinds 7 and 8 only: the trace start trigger, and the emulator's two values of it.
  CTraceMemoryCommand& SetTraceMode();
  CTraceMemoryCommand& GetTraceMode(WORD* first, WORD* second);

  DWORD GetLastRecord() const { return m_nLastRecord; }
  DWORD GetWindowSize() const { return m_nWindowSize; }
  BOOL IsTracePresent() const { return m_bTracePresent; }

 private:
  void ReadTracePointer();
  // The refresh that starts most operations, clearing the mark when done.
  void RefreshFirst();
  void PlaceWindow();
  void LoadWindow();
  // The record at the index into the caller's record, the window loaded first where
  // needed (mode for the placement); false with the status set when it could not be had.
  bool FetchRecord(DWORD index, CTraceRecord* record);
  bool FetchSimRecord(DWORD index, CTraceRecord* record);
  bool FetchCachedRecord(DWORD index, CTraceRecord* record);
  void StoreWindow(const EmuTraceRecord* records, DWORD count, int kind);
  void SearchOnTarget(WORD item, DWORD value, int direction, DWORD occurrence, DWORD mask);
  void SearchHere(WORD item, DWORD value, int direction, DWORD occurrence, DWORD mask);
  bool HasBuffer();

  CTraceCacheRecord* m_pRecords;
  DWORD m_nWindowMode = TRACE_WINDOW_CENTRED;
  BOOL m_bTracePresent = 0;
  DWORD m_nWindowSize;
  DWORD m_nFirstRecord = 0;
  DWORD m_nLastRecord = 0;
  DWORD m_nCurrent = 0;
  DWORD m_nWindowStart = 0;
  DWORD m_nWindowEnd = 0;
  DWORD m_dwOverflowSetting = 0;
  DWORD m_dwRawPointer = 0;
};

// The field of a record that a search item compares, for the target kind and core;
// false when the kind has no such field.
bool TraceSearchField(const CTraceRecord& record, WORD item, int kind, DWORD* value);

CTraceMemoryCommand& TraceMemSetRecord(CTraceMemoryCommand& command, DWORD index);
CTraceMemoryCommand& TraceMemGetRecord(CTraceMemoryCommand& command, DWORD* index);
// The simulator's own pointer on the simulator, else GetPointer.
CTraceMemoryCommand& TraceMemGetPointer(CTraceMemoryCommand& command, DWORD* pointer, BOOL* overflow);
CTraceMemoryCommand& TraceMemReadNext(CTraceMemoryCommand& command, CTraceRecord* record);
CTraceMemoryCommand& TraceMemSetWindowMode(CTraceMemoryCommand& command, DWORD mode);
CTraceMemoryCommand& TraceMemClear(CTraceMemoryCommand& command);
CTraceMemoryCommand& ApplyTraceMemManipulator(CTraceMemoryCommand& command,
                                              CTraceMemoryCommand& (*function)(CTraceMemoryCommand&));
