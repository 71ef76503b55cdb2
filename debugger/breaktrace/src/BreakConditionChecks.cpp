// OK of the break-condition dialogs, first half: every field checked, in control order,
// into a plan of the records to write. Nothing is written here.
#include <cstdint>

#include "breaktrace/BreakConditionDialogs.h"
#include "breaktrace/BreakFieldChecks.h"
#include "memory/MemoryFieldChecks.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

namespace {

constexpr DWORD kLargestCount = 0x10000;
constexpr DWORD kLowestTraceCount = 3, kLargestTraceCount = 0x40000;

CNqBaseApp& app() { return *GetNqBaseApp(); }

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
  if (!ReadCountText(m_strPassCount, 1, 1, kLargestCount, &passCount)) return refuse(IDC_PASS_COUNT);
  if (!ReadCountValueText(m_strCountValue, &countValue)) return refuse(IDC_COUNT_VALUE);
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
    if (!ReadCountText(m_Channel[ch].matchCount, 1, 1, kLargestCount, &match[ch])) return refuse(ids.matchCount);
    if (!ReadCountValueText(m_Channel[ch].countValue, &value[ch])) return refuse(ids.countValue);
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
  const ChannelIds& ids = kChannelIds[channel];
  RamFieldPart refused = RamFieldPart::Address;
  if (CheckRamMatchFields(m_Channel[channel], true, node, &refused)) return TRUE;
  const UINT controls[] = {ids.address, ids.mask, ids.data, ids.dataMask};
  return refuse(controls[static_cast<int>(refused)]);
}

BOOL CBreakConditionFields::checkTraceCount(BreakConditionPlan* plan) {
  if (!app().m_bHasTrace || !m_bTraceCountBreak) return TRUE;
  if (!ReadCountText(m_strTraceCount, EmptyTraceCount(), kLowestTraceCount, kLargestTraceCount, &plan->traceCount))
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
  if (!ReadCountText(m_strPassCount, 1, 1, kLargestCount, &value)) return refuse(IDC_PASS_COUNT);
  m_strCountValue = m_strPassCount;
  return TRUE;
}

BOOL CBreakConditionFields::CopyMatchCount(int channel) {
  RamChannelFields& f = m_Channel[channel];
  DWORD value = 0;
  if (f.matchCount.IsEmpty()) return FALSE;
  if (!ReadCountText(f.matchCount, 1, 1, kLargestCount, &value)) return refuse(kChannelIds[channel].matchCount);
  f.countValue = f.matchCount;
  return TRUE;
}
