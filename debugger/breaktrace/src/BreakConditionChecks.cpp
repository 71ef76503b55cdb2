// OK of the break-condition dialogs, first half: every field checked, in control order,
// into a plan of the records to write. Nothing is written here.
#include <cstdint>

#include "breaktrace/BreakConditionDialogs.h"
#include "memory/MemoryFieldChecks.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

namespace {

constexpr DWORD kLargestCount = 0x10000;
constexpr DWORD kLargestMask = 0xFFFFFF;
constexpr DWORD kLowestTraceCount = 3, kLargestTraceCount = 0x40000;

CNqBaseApp& app() { return *GetNqBaseApp(); }

// The memory-map attributes under which a RAM channel may watch.
bool isWatchableAttribute(WORD attribute) {
  for (WORD a : {0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x1000, 0x2000})
    if (attribute == a) return true;
  return false;
}

// A number of the text: an empty text gives the default; out of lowest..largest, 7003.
BOOL readNumber(const CString& text, DWORD empty, DWORD lowest, DWORD largest, DWORD* value) {
  if (text.IsEmpty()) return *value = empty, TRUE;
  std::uint64_t number = 0;
  if (!ReadWideNumberField(text, ProgramCounterScope(), &number)) return FALSE;
  if (number < lowest || number > largest) return RefuseField(IDS_VALUE_OUT_OF_RANGE);
  *value = static_cast<DWORD>(number);
  return TRUE;
}

// A count display: empty gives 1; any value the evaluator gives is taken.
BOOL readCountValue(const CString& text, DWORD* value) {
  if (text.IsEmpty()) return *value = 1, TRUE;
  return ReadNumberField(text, ProgramCounterScope(), value);
}

}  // namespace

BOOL CBreakConditionFields::refuse(UINT control) {
  m_nRefused = control;
  if (CWnd* focus = GetDlgItem(static_cast<int>(control))) GotoDlgCtrl(focus);
  return FALSE;
}

BOOL CBreakConditionFields::checkAll(BreakConditionPlan* plan) {
  m_nRefused = 0;
  if (m_bAddressBreak && !checkAddressBreak(plan)) return FALSE;
  if (!checkCounts(plan)) return FALSE;
  for (int ch = 0; ch < ChannelCount(); ++ch)
    if (m_Channel[ch].on && !checkChannel(ch, &plan->channel[ch])) return FALSE;
  if (ChannelCount() == 0) plan->status = CDataMatchStatusNode(m_bAddressBreak ? 1 : 0, 0, 0, 1, 1, 0, 0, 0);
  return checkTraceCount(plan);
}

// The address is made even before the area checks, as every code address check does.
BOOL CBreakConditionFields::checkAddressBreak(BreakConditionPlan* plan) {
  DWORD linear = 0;
  if (!ReadAddressField(m_strBreakAddress, ProgramCounterScope(), &linear)) return refuse(IDC_BREAK_ADDRESS);
  linear &= ~DWORD{1};
  if (!app().IsExecutableAddress(linear)) return RefuseField(IDS_REGION_REFUSED), refuse(IDC_BREAK_ADDRESS);
  if (linear > g_dwCodeEnd) return RefuseField(IDS_ADDRESS_OUT_OF_RANGE), refuse(IDC_BREAK_ADDRESS);
  DWORD passCount = 0, countValue = 0;
  if (!readNumber(m_strPassCount, 1, 1, kLargestCount, &passCount)) return refuse(IDC_PASS_COUNT);
  if (!readCountValue(m_strCountValue, &countValue)) return refuse(IDC_COUNT_VALUE);
  plan->pc = CTmpBrkPointNode(CCodeAddress(linear), passCount, countValue, 1);
  return TRUE;
}

// The match counts and count values of the status record; the single-channel dialog
// has none.
BOOL CBreakConditionFields::checkCounts(BreakConditionPlan* plan) {
  if (ChannelCount() == 0) return TRUE;
  DWORD match[2] = {0, 0}, value[2] = {0, 0}, available[2] = {0, 0};
  const int counted = CountsPerChannel() ? 2 : 1;
  for (int ch = 0; ch < counted; ++ch) {
    const ChannelIds& ids = kChannelIds[ch];
    if (!readNumber(m_Channel[ch].matchCount, 1, 1, kLargestCount, &match[ch])) return refuse(ids.matchCount);
    if (!readCountValue(m_Channel[ch].countValue, &value[ch])) return refuse(ids.countValue);
    available[ch] = IsPassCountUsable(ch) ? 1 : 0;
  }
  const DWORD on1 = m_Channel[0].on ? 1 : 0, on2 = m_Channel[1].on ? 1 : 0, pc = m_bAddressBreak ? 1 : 0;
  const DWORD pass1 = m_Channel[0].passCount ? 1 : 0, pass2 = m_Channel[1].passCount ? 1 : 0;
  const DWORD bAnd = m_nCombination == 1 ? 1 : 0;
  plan->status = CountsPerChannel() ? CDataMatchStatusNode(pc, on1, on2, match[0], match[1], value[0], value[1], pass1,
                                                           pass2, available[0], available[1], bAnd)
                                    : CDataMatchStatusNode(pc, on1, on2, match[0], value[0], pass1, available[0], bAnd);
  return TRUE;
}

BOOL CBreakConditionFields::checkChannel(int channel, CRamDataMatchBrkNode* node) {
  const RamChannelFields& f = m_Channel[channel];
  const ChannelIds& ids = kChannelIds[channel];
  DWORD linear = 0;
  if (!ReadAddressField(f.address, ProgramCounterScope(), &linear)) return refuse(ids.address);
  if (f.IsWord()) linear &= ~DWORD{1};
  WORD attribute = 0;
  if (linear < 0x10000) {
    CDataAddress address(linear);
    if (!app().CheckDataArea(&address)) return refuse(ids.address);
    attribute = address.m_wKind;
  } else {
    CGeneralAddress address(linear);
    if (!app().CheckGeneralArea(&address)) return RefuseField(IDS_REGION_REFUSED), refuse(ids.address);
    attribute = address.m_wKind;
  }
  if (!isWatchableAttribute(attribute)) return RefuseField(IDS_REGION_REFUSED), refuse(ids.address);
  DWORD mask = 0;
  if (!readNumber(f.addressMask, kLargestMask, 0, kLargestMask, &mask)) return refuse(ids.mask);
  const DWORD access = f.access == 0 || f.access == 1 ? static_cast<DWORD>(f.access) : 2;
  *node = CRamDataMatchBrkNode(CDataAddress(linear), mask, access, 0, 0, 0, 0, 1);
  if (!f.specifyData) return TRUE;
  const DWORD largest = f.width == 1 ? 0xFFFF : 0xFF;
  if (f.data.IsEmpty()) return RefuseField(IDS_ITEM_NOT_OPTIONAL), refuse(ids.data);
  DWORD data = 0, dataMask = 0;
  if (!readNumber(f.data, 0, 0, largest, &data)) return refuse(ids.data);
  if (!readNumber(f.dataMask, largest, 0, largest, &dataMask)) return refuse(ids.dataMask);
  const DWORD equal = f.width == 1 || f.compare == 0 ? 1 : 0;
  *node = CRamDataMatchBrkNode(CDataAddress(linear), mask, access, 1, data, dataMask, f.width == 1 ? 1 : 0, equal);
  return TRUE;
}

BOOL CBreakConditionFields::checkTraceCount(BreakConditionPlan* plan) {
  if (!app().m_bHasTrace || !m_bTraceCountBreak) return TRUE;
  if (!readNumber(m_strTraceCount, EmptyTraceCount(), kLowestTraceCount, kLargestTraceCount, &plan->traceCount))
    return refuse(IDC_TRACE_COUNT);
  return TRUE;
}

BOOL CBreakConditionFields::Accept() {
  BreakConditionPlan plan;
  if (!checkAll(&plan)) return FALSE;
  apply(plan);
  return TRUE;
}

BOOL CBreakConditionFields::CopyPassCount() {
  DWORD value = 0;
  if (m_strPassCount.IsEmpty()) return FALSE;
  if (!readNumber(m_strPassCount, 1, 1, kLargestCount, &value)) return refuse(IDC_PASS_COUNT);
  m_strCountValue = m_strPassCount;
  return TRUE;
}

BOOL CBreakConditionFields::CopyMatchCount(int channel) {
  RamChannelFields& f = m_Channel[channel];
  DWORD value = 0;
  if (f.matchCount.IsEmpty()) return FALSE;
  if (!readNumber(f.matchCount, 1, 1, kLargestCount, &value)) return refuse(kChannelIds[channel].matchCount);
  f.countValue = f.matchCount;
  return TRUE;
}
