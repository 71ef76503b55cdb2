// The trace reader's pointer, cache window, sequential reads, clear and settings; the
// searches are in TraceSearch.cpp.
#include "target/TraceMemoryCommand.h"

#include <algorithm>
#include <vector>

#include "Gamtel.h"
#include "target/TargetConnection.h"

// Reads trace records from an emulator or the simulator, one at a time by index. When
// g_bTraceCacheStale is set, a read first refreshes the pointer and then fetches the record. The
// simulator is asked for each record, while emulator records go through g_pTraceBuffer, which is
// filled a window at a time. Commands share that buffer, the stale flag and the pointer globals,
// but each keeps its own current index and window. Nothing is refreshed while the target runs or
// steps, so the last known state stays in use until then.
DWORD g_dwTracePointer = 0;
BOOL g_bTraceOverflow = 0;

namespace {

constexpr DWORD kTraceLast = kTraceBufferRecords - 1;

int kind() { return GetNqBaseApp()->m_nIceType; }
bool isW27() { return GetNqBaseApp()->m_nCoreFamily == 5; }
bool targetMoves() { return GetNqBaseApp()->m_bRunning || GetNqBaseApp()->m_bStepping; }

// The records a window holds: the read block size over 15, a multiple of 16.
DWORD windowSizeOf(DWORD readBlockSize) { return std::max<DWORD>((readBlockSize / 15) & ~DWORD{15}, 1); }

// The fields that a record of the core carries.
void copyCoreFields(const CTraceRecord& from, CTraceRecord* to) {
  to->m_dwPc = from.m_dwPc;
  to->m_nPsw = from.m_nPsw;
  to->m_dwRamAddress = from.m_dwRamAddress;
  to->m_nProbe = from.m_nProbe;
  // Core family 5 carries a data word and an access form, the others single bytes. The half that
  // does not apply is zeroed, so leftovers in the caller's record cannot remain.
  const bool w27 = isW27();
  to->m_nData = w27 ? 0 : from.m_nData;
  to->m_nAccess = w27 ? 0 : from.m_nAccess;
  to->m_nCycle = w27 ? 0 : from.m_nCycle;
  to->m_wDataWord = w27 ? from.m_wDataWord : 0;
  to->m_nAccessForm = w27 ? from.m_nAccessForm : 0;
}

// An emulator element as kind 7, kind 8 or the other kinds store it.
CTraceRecord recordOfElement(const EmuTraceRecord& e, int kind) {
  CTraceRecord r;
  r.m_dwPc = e.dwAddress;
  r.m_nPsw = static_cast<BYTE>(e.wData);
  r.m_dwRamAddress = e.dwValue;
  r.m_nProbe = e.abyBytes[1];
  // Kind 8 has no byte fields and kind 7 no word fields; the other kinds fill both sets, and
  // copyCoreFields picks one by core family.
  if (kind != 8) {
    r.m_nData = e.abyBytes[0];
    r.m_nAccess = e.abyBytes[2];
    r.m_nCycle = e.abyBytes[3] & 1;
  }
  if (kind != 7) {
    r.m_wDataWord = e.wWord;
    r.m_nAccessForm = e.byByte;
  }
  return r;
}

}  // namespace

// With a read block size of 4096 a window holds 272 records (4096 / 15 = 273, cut to a multiple of
// 16); below 240 it holds one.
CTraceMemoryCommand::CTraceMemoryCommand(BOOL skipRead)
    : m_pRecords(g_pTraceBuffer), m_nWindowSize(windowSizeOf(g_dwReadBlockSize)) {
  if (!skipRead) {
    ReadTracePointer();
    if (!IsOnChipKind(kind())) GetTraceOverflow(&m_dwOverflowSetting);
  }
  m_nCurrent = 0;
  m_nWindowStart = 0;
  m_nWindowEnd = m_bTracePresent ? std::min(m_nWindowSize - 1, m_nLastRecord) : 0;
}

void CTraceMemoryCommand::ReadTracePointer() {
  DWORD p = 0;
  BYTE o = 0;
  if (IsSimulator()) {
    if (!CallSimulatorIfBound(Sim().GetTracePointer, &p, &o)) return;
  } else if (!CallEmulator([&](CGamtel& ice, WORD* s) { return ice.tp_rd(s, &p, &o); })) {
    return;
  }
  if (p > kTraceBufferRecords || o > 1) return (void)SetStatus(TARGET_ERROR);
  // Pointer 0 with overflow is a full buffer, so only both at zero mean no trace. m_nLastRecord is
  // 0 then, as it is with a single record, and m_bTracePresent tells the two apart.
  m_bTracePresent = p != 0 || o != 0;
  g_bTraceOverflow = o != 0;
  // The slot at the pointer is the next to be written: the last record is the one before.
  m_nLastRecord = o ? kTraceLast : p ? p - 1 : 0;
  // On these kinds LoadWindow needs the raw pointer to find the oldest slot, while readers of the
  // global see the number of records held.
  if (IsOnChipKind(kind())) {
    m_dwRawPointer = p;
    g_dwTracePointer = o ? kTraceBufferRecords : p;
  } else {
    g_dwTracePointer = p;
  }
}

// Returns 0 without touching anything while the target moves, else 1; the status then tells
// whether the pointer could be read.
int CTraceMemoryCommand::RefreshIfStale() {
  if (targetMoves()) return 0;
  SetStatus(TARGET_OK);
  ReadTracePointer();
  m_pRecords = g_pTraceBuffer;
  // Simulator records are not cached here. The whole buffer is marked invalid and not just the
  // window, since earlier windows may have left valid records anywhere in it.
  if (!IsSimulator() && m_pRecords)
    for (std::size_t i = 0; i < kTraceBufferRecords; ++i) m_pRecords[i].m_bValid = 0;
  return 1;
}

void CTraceMemoryCommand::RefreshFirst() {
  // While the target moves the flag stays set, so a later call does the refresh instead.
  if (g_bTraceCacheStale && RefreshIfStale() == 1) g_bTraceCacheStale = 0;
}

bool CTraceMemoryCommand::HasBuffer() {
  m_pRecords = g_pTraceBuffer;
  if (!m_pRecords) SetStatus(TARGET_ERROR);
  return m_pRecords != nullptr;
}

CTraceMemoryCommand& CTraceMemoryCommand::SetRecord(DWORD index) {
  SetStatus(TARGET_OK);
  RefreshFirst();
  if (index <= m_nLastRecord)
    m_nCurrent = index;
  else
    SetStatus(TARGET_ERROR);
  return *this;
}

CTraceMemoryCommand& CTraceMemoryCommand::GetRecord(DWORD* index) {
  RefreshFirst();
  SetStatus(TARGET_OK);
  *index = m_nCurrent;
  return *this;
}

CTraceMemoryCommand& CTraceMemoryCommand::GetPointer(DWORD* pointer, BOOL* overflow) {
  SetStatus(TARGET_OK);
  RefreshFirst();
  *pointer = g_dwTracePointer;
  *overflow = g_bTraceOverflow;
  return *this;
}

// Places W records around c, shifted to stay within 0 to L. With L = 999 and W = 272, start mode
// gives 100 to 371 for c = 100 and 728 to 999 for c = 800; end mode gives 229 to 500 for c = 500,
// and the centred mode 364 to 635.
void CTraceMemoryCommand::PlaceWindow() {
  const DWORD L = m_nLastRecord, W = m_nWindowSize, c = m_nCurrent;
  DWORD start = 0;
  if (!m_bTracePresent) {
    m_nWindowStart = m_nWindowEnd = 0;
    return (void)SetStatus(TARGET_ERROR);
  }
  // Must come before the sums below, where L - W would wrap below zero.
  if (L < W) {
    m_nWindowStart = 0;
    m_nWindowEnd = L;
    return;
  }
  if (m_nWindowMode == TRACE_WINDOW_AT_START)
    start = c > L - W ? L - W + 1 : c;
  else if (m_nWindowMode == TRACE_WINDOW_AT_END)
    start = c < W ? 0 : c - W + 1;
  else
    start = c < W / 2 ? 0 : c > L - W / 2 ? L - W + 1 : c - W / 2;
  m_nWindowStart = start;
  m_nWindowEnd = start + W - 1;
}

void CTraceMemoryCommand::LoadWindow() {
  const int k = kind();
  if (IsSimulator() || !HasBuffer()) return;
  const DWORD n = m_nWindowEnd - m_nWindowStart + 1;
  DWORD start = m_nWindowStart;
  // After an overflow the oldest record lies at the raw pointer: with a pointer of 100, index 20
  // is read from slot 120, and the modulo wraps at the buffer's end.
  if (IsOnChipKind(k) && g_bTraceOverflow) start = (start + m_dwRawPointer) % kTraceBufferRecords;
  const bool w27Form = IsOnChipKind(k) ? k == 8 : isW27();
  std::vector<EmuTraceRecord> elements(n);
  WORD delivered = 0;
  if (!CallEmulator([&](CGamtel& ice, WORD* s) {
        const WORD count = static_cast<WORD>(n);
        return w27Form ? ice.trmem_rd_w27(start, count, s, &delivered, elements.data())
                       : ice.trmem_rd(start, count, s, &delivered, elements.data());
      }))
    return;
  // A larger count would make StoreWindow read past the end of elements. A smaller one is
  // accepted, and only the records delivered become valid.
  if (delivered > n) return (void)SetStatus(TARGET_ERROR);
  StoreWindow(elements.data(), delivered, k);
}

void CTraceMemoryCommand::StoreWindow(const EmuTraceRecord* elements, DWORD count, int k) {
  for (DWORD i = 0; i < count; ++i) {
    CTraceCacheRecord& cached = m_pRecords[m_nWindowStart + i];
    static_cast<CTraceRecord&>(cached) = recordOfElement(elements[i], k);
    cached.m_bValid = 1;
  }
}

bool CTraceMemoryCommand::FetchSimRecord(DWORD index, CTraceRecord* record) {
  TRMEM raw{};
  WORD read = 0;
  // The trace answers -1 for an index it does not hold: no record, nothing to tell.
  const int32_t result = Sim().ReadTraceMemory ? Sim().ReadTraceMemory(index, 1, &read, &raw) : -2;
  if (result != -1 && !CheckSimResult(result)) return false;
  if (result != 0 || read != 1) return SetStatus(TARGET_ERROR), false;
  CTraceRecord r;
  r.m_dwPc = raw.instructionAddress;
  r.m_nPsw = static_cast<BYTE>(raw.psw);
  r.m_dwRamAddress = raw.dataAddress;
  r.m_nProbe = raw.zero;
  r.m_nData = raw.data;
  r.m_nAccess = raw.access;
  r.m_nCycle = raw.cycleFlags;
  r.m_wDataWord = raw.dataWord;
  r.m_nAccessForm = raw.cycleFlags;
  copyCoreFields(r, record);
  return true;
}

bool CTraceMemoryCommand::FetchCachedRecord(DWORD index, CTraceRecord* record) {
  if (!HasBuffer()) return false;
  if (!m_pRecords[index].m_bValid) {
    // PlaceWindow works from m_nCurrent, so the wanted index is lent to it, and the caller's
    // position is put back before either check can return.
    const DWORD current = m_nCurrent;
    m_nCurrent = index;
    PlaceWindow();
    m_nCurrent = current;
    if (!IsOk()) return false;
    LoadWindow();
    if (!IsOk()) return false;
    if (!m_pRecords[index].m_bValid) return SetStatus(TARGET_ERROR), false;  // the emulator sent fewer
  }
  copyCoreFields(m_pRecords[index], record);
  return true;
}

bool CTraceMemoryCommand::FetchRecord(DWORD index, CTraceRecord* record) {
  if (!m_bTracePresent) return SetStatus(TARGET_ERROR), false;
  return IsSimulator() ? FetchSimRecord(index, record) : FetchCachedRecord(index, record);
}

CTraceMemoryCommand& CTraceMemoryCommand::ReadNext(CTraceRecord* record) {
  SetStatus(TARGET_OK);
  RefreshFirst();
  if (!IsOk() || !FetchRecord(m_nCurrent, record)) return *this;
  // The last record is delivered together with TARGET_END and the index stays there, so a further
  // call returns that record again.
  if (m_nCurrent != m_nLastRecord)
    ++m_nCurrent;
  else
    SetStatus(TARGET_END);
  return *this;
}

CTraceMemoryCommand& CTraceMemoryCommand::SetWindowMode(DWORD mode) {
  SetStatus(TARGET_OK);
  m_nWindowMode = mode;
  return *this;
}

CTraceMemoryCommand& CTraceMemoryCommand::ClearTrace() {
  SetStatus(TARGET_OK);
  if (IsSimulator()) {
    if (!CallSimulatorIfBound(Sim().ClearTracePointer)) return *this;
  } else if (!CallEmulator([](CGamtel& ice, WORD* s) { return ice.tp_clr(s); })) {
    return *this;
  }
  m_bTracePresent = 0;
  m_nCurrent = m_nWindowStart = m_nWindowEnd = m_nLastRecord = 0;
  g_dwTracePointer = 0;
  g_bTraceOverflow = 0;
  m_dwRawPointer = 0;
  // Does nothing while the target moves; the stale flag set next makes a later access refresh
  // again.
  RefreshIfStale();
  g_bTraceCacheStale = 1;
  return *this;
}

CTraceMemoryCommand& CTraceMemoryCommand::GetTraceOverflow(DWORD* value) {
  SetStatus(TARGET_OK);
  if (IsSimulator()) {
    CallSimulatorIfBound(Sim().GetTraceCountBP, value);
  } else {
    CallEmulator([&](CGamtel& ice, WORD* s) { return ice.trovf_get(s, value); });
  }
  return *this;
}

CTraceMemoryCommand& CTraceMemoryCommand::SetTraceOverflow(DWORD value) {
  SetStatus(TARGET_OK);
  if (IsSimulator()) {
    CallSimulatorIfBound(Sim().SetTraceCountBP, value);
  } else {
    CallEmulator([&](CGamtel& ice, WORD* s) { return ice.trovf_set(value, s); });
  }
  return *this;
}

CTraceMemoryCommand& TraceMemSetRecord(CTraceMemoryCommand& command, DWORD index) { return command.SetRecord(index); }
CTraceMemoryCommand& TraceMemGetRecord(CTraceMemoryCommand& command, DWORD* index) { return command.GetRecord(index); }
CTraceMemoryCommand& TraceMemReadNext(CTraceMemoryCommand& command, CTraceRecord* record) {
  return command.ReadNext(record);
}
CTraceMemoryCommand& TraceMemSetWindowMode(CTraceMemoryCommand& command, DWORD mode) {
  return command.SetWindowMode(mode);
}
CTraceMemoryCommand& TraceMemClear(CTraceMemoryCommand& command) { return command.ClearTrace(); }
CTraceMemoryCommand& ApplyTraceMemManipulator(CTraceMemoryCommand& command,
                                              CTraceMemoryCommand& (*function)(CTraceMemoryCommand&)) {
  return function(command);
}

// For the simulator the pointer is read directly, without changing the command's indices or the
// pointer globals; if the read fails, the outputs keep their values.
CTraceMemoryCommand& TraceMemGetPointer(CTraceMemoryCommand& command, DWORD* pointer, BOOL* overflow) {
  if (!CTargetCommand::IsSimulator()) return command.GetPointer(pointer, overflow);
  DWORD p = 0;
  BYTE o = 0;
  command.SetStatus(TARGET_OK);
  auto read = CTargetCommand::Sim().GetTracePointer;
  if (read && command.CallSimulator(read, &p, &o)) {
    *pointer = p;
    *overflow = o > 0;
  }
  return command;
}
