// The trace reader's searches, and the trace start trigger of kinds 7 and 8.
#include <algorithm>

#include "Gamtel.h"
#include "resources/VexoStrings.h"
#include "target/TraceMemoryCommand.h"

namespace {

// Finds the nth record in which a chosen field, masked, equals a value, and sets the trace start
// trigger. SearchTrace refreshes and checks the request, then hands searches from either end to
// the emulator or simulator. Relative searches, and those on the on-chip kinds, walk the records
// here through FetchRecord. A hit makes the found record the current one, and TARGET_END means too
// few matches. SetTraceMode gathers the trigger from three global lists and sends it in one call.
constexpr WORD kNotFound = 0x6202;
constexpr UINT kNoHelp = static_cast<UINT>(-1);

int kind() { return GetNqBaseApp()->m_nIceType; }

// 1 with the value, 0 for a record that never matches, -1 when the kind has no such field.
int fieldOf(const CTraceRecord& r, WORD item, int kind, DWORD* value) {
  // The PSW bits are numbered from the top: TRACE_ITEM_PSW_C gives bit 7, the next item bit 6.
  // TRACE_ITEM_PSW_E is left to the switch, as it is two bits wide.
  if (item >= TRACE_ITEM_PSW_C && item < TRACE_ITEM_PSW_E) return *value = (r.m_nPsw >> (7 - (item - TRACE_ITEM_PSW_C))) & 1, 1;
  switch (item) {
    case TRACE_ITEM_PC: return *value = r.m_dwPc, 1;
    case TRACE_ITEM_RAM_ADDRESS: return *value = r.m_dwRamAddress, 1;
    case TRACE_ITEM_DATA: return kind == 8 ? -1 : (*value = r.m_nData, 1);
    case TRACE_ITEM_PSW: return *value = r.m_nPsw, 1;
    case TRACE_ITEM_PSW_E: return *value = r.m_nPsw & 3, 1;
    case TRACE_ITEM_PROBE: return *value = r.m_nProbe, 1;
    case TRACE_ITEM_DATA_WORD: break;
    default: return -1;
  }
  // Kinds 4 and 7 have no data word to search; kind 8 alone qualifies the word by its access form.
  if (kind == 4 || kind == 7) return -1;
  if (kind != 8) return *value = r.m_wDataWord, 1;
  // For a word of 0x1234 the top two bits select 0x1234, 0x12 or 0x34; with both set the record
  // never matches.
  switch (r.m_nAccessForm & 0xC0) {
    case 0x00: return *value = r.m_wDataWord, 1;
    case 0x40: return *value = r.m_wDataWord >> 8, 1;
    case 0x80: return *value = r.m_wDataWord & 0xFF, 1;
    default: return 0;
  }
}

}  // namespace

bool TraceSearchField(const CTraceRecord& record, WORD item, int kind, DWORD* value) {
  return fieldOf(record, item, kind, value) == 1;
}

CTraceMemoryCommand& CTraceMemoryCommand::SearchTrace(WORD item, DWORD value, int direction, DWORD occurrence,
                                                      DWORD mask) {
  SetStatus(TARGET_OK);
  RefreshFirst();
  if (!IsOk()) return *this;
  if (!m_bTracePresent) return SetStatus(TARGET_ERROR), *this;
  if (occurrence == 0 || occurrence > m_nLastRecord + 1) {  // more than the records held
    GetNqBaseApp()->ShowMessageId(IDS_VALUE_OUT_OF_RANGE, MB_ICONEXCLAMATION, kNoHelp);
    return SetStatus(TARGET_ERROR), *this;
  }
  const bool onChip = IsOnChipKind(kind());
  if (!onChip && (direction == TRACE_FROM_FIRST || direction == TRACE_FROM_LAST))
    SearchOnTarget(item, value, direction, occurrence, mask);
  else
    SearchHere(item, value, direction, occurrence, mask);
  return *this;
}

void CTraceMemoryCommand::SearchOnTarget(WORD item, DWORD value, int direction, DWORD occurrence, DWORD mask) {
  const BYTE mode = direction == TRACE_FROM_FIRST ? '-' : '+';
  DWORD found = 0;
  if (IsSimulator()) {
    // The trace answers -1 when no record matches.
    const int32_t result = Sim().SearchTraceMemory ? Sim().SearchTraceMemory(mode, item, value, mask, occurrence, &found) : -2;
    if (result == -1) return (void)SetStatus(TARGET_END);
    if (CheckSimResult(result)) SetRecord(found);
    return;
  }
  if (!g_pGamtel) return (void)SetStatus(TARGET_COMM_FAILED);
  WORD statusWord = 0;
  const int link = g_pGamtel->trmem_srch(mode, item, value, mask, occurrence, &statusWord, &found);
  if (link == 1 && statusWord == 0) return (void)SetRecord(found);
  // Finding nothing is an ordinary end of the search, so this status word does not go through
  // CheckResult.
  if (link == 1 && statusWord == kNotFound) return (void)SetStatus(TARGET_END);
  CheckResult(link, statusWord);
}

// Record by record from the current index (kinds 7 and 8: from the first record or the
// newest for directions 0 and 3), loading windows that lie ahead in the walk's direction.
void CTraceMemoryCommand::SearchHere(WORD item, DWORD value, int direction, DWORD occurrence, DWORD mask) {
  const bool forward = direction == TRACE_FROM_FIRST || direction == TRACE_FORWARD;
  if (direction == TRACE_FROM_FIRST) m_nCurrent = 0;
  if (direction == TRACE_FROM_LAST) m_nCurrent = std::min(g_dwTracePointer - 1, m_nLastRecord);
  SetWindowMode(forward ? TRACE_WINDOW_AT_START : TRACE_WINDOW_AT_END);
  const int k = kind();
  DWORD matches = 0;
  for (;;) {
    CTraceRecord record;
    DWORD field = 0;
    if (!FetchRecord(m_nCurrent, &record)) return;
    const int has = fieldOf(record, item, k, &field);
    if (has < 0) return (void)SetStatus(TARGET_ERROR);
    // The value itself is not masked, so one with bits outside the mask matches nothing. A return
    // from here leaves the status as it was and m_nCurrent on the record.
    if (has > 0 && (field & mask) == value && ++matches == occurrence) return;
    // Tested before the step, since stepping below 0 would wrap the unsigned index.
    if (forward ? m_nCurrent == m_nLastRecord : m_nCurrent == 0) return (void)SetStatus(TARGET_END);
    forward ? ++m_nCurrent : --m_nCurrent;
  }
}

CTraceMemoryCommand& CTraceMemoryCommand::SetTraceMode() {
  SetStatus(TARGET_OK);
  // On other kinds the call sends nothing and ends with TARGET_OK.
  if (!IsOnChipKind(kind())) return *this;
  TRPARAM param;
  if (g_pTracePcMatch && !g_pTracePcMatch->IsEmpty()) {
    // Only the last entry of each list is used; an empty or absent list leaves the parameter's
    // initial values.
    const CTmpBrkPointNode& pc = g_pTracePcMatch->GetTail();
    param.dwValue1 = pc.m_Address.GetLinear();
    param.wValue2 = static_cast<WORD>(pc.m_dwPassCount);
  }
  if (g_pTraceRamMatch && !g_pTraceRamMatch->IsEmpty()) {
    const CRamDataMatchBrkNode& ram = g_pTraceRamMatch->GetTail();
    param.dwValue3 = ram.m_Address.GetLinear();
    param.dwValue4 = ram.m_dwAddressMask;
    param.wValue5 = static_cast<WORD>(ram.m_dwData);
    param.wValue6 = static_cast<WORD>(ram.m_dwDataMask);
    param.byValue7 = ram.m_bEqual == 1;
    param.byValue8 = ram.m_nAccessMethod <= 2 ? static_cast<BYTE>(ram.m_nAccessMethod) : 0;
    param.byValue9 = ram.m_nDataWidth == 0;
  }
  // Without a status entry the mode is 1, which is the free-run bit of the mask below.
  param.byValue11 = 1;
  if (g_pTraceModeStatusList && !g_pTraceModeStatusList->IsEmpty()) {
    const CTraceModeStatusNode& mode = g_pTraceModeStatusList->GetTail();
    param.wValue10 = static_cast<WORD>(mode.m_dwCountValue);
    // Three flags in one byte: free run is 1, PC match 2 and RAM match 4, so PC and RAM match
    // together give 6.
    param.byValue11 = (mode.m_bFreeRun == 1) | (mode.m_bPcMatch == 1) << 1 | (mode.m_bRamMatch == 1) << 2;
    param.byValue12 = mode.m_bStopOnOverflow == 1;
  }
  CallEmulator([&](CGamtel& ice, WORD* s) { return ice.trmode_set(param, s); });
  return *this;
}

CTraceMemoryCommand& CTraceMemoryCommand::GetTraceMode(WORD* first, WORD* second) {
  SetStatus(TARGET_OK);
  if (IsOnChipKind(kind())) CallEmulator([&](CGamtel& ice, WORD* s) { return ice.trmode_get(s, first, second); });
  return *this;
}
