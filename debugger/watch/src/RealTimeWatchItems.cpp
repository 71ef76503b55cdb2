// The real-time tab's items: how an item is taken (evaluated in assembly mode, then C
// mode; only data items the target can read while it runs, at addresses the maps
// allow), the rows and the target's list that mirrors them, and the values shown.
#include <algorithm>

#include "Gamtel.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutionCommand.h"
#include "target/TargetResources.h"
#include "watch/RealTimeWatchView.h"

namespace {

constexpr UINT kErrorBox = MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr UINT kNoHelp = static_cast<UINT>(-1);
// Addresses from here up are handled as general memory, those below as data memory or SFRs.
constexpr DWORD kGeneralFirst = 0x10000;
constexpr DWORD kSystemData = 8;

CNqBaseApp& app() { return *GetNqBaseApp(); }

void tell(UINT message) { app().ShowMessageId(message, kErrorBox, kNoHelp); }

RealtimeWatchTarget target() { return RealtimeWatchTargetOf(app().m_nIceType); }

// What the load does with an item by its result's class: take it after the address
// check, take it as it is, skip it quietly, or skip it with 7104.
enum class Kind { CheckAddress, Take, Skip, Unreadable };
Kind kindOf(const watchResult& r) {
  switch (r.resultClass) {
    case 1:
    case 2: return Kind::CheckAddress;
    case 3: return r.type == 2 ? Kind::Take : Kind::Skip;
    case 6: return r.memoryKind == 1 ? Kind::Take : Kind::Skip;
    default: return Kind::Unreadable;
  }
}

}  // namespace

std::vector<DWORD> CRealTimeWatchView::dataSizes() const {
  std::vector<DWORD> sizes;
  for (const auto& item : m_items) sizes.push_back(item->m_nDataSize);
  return sizes;
}

// The units an emulator of the older kinds offers; the others count items instead.
DWORD CRealTimeWatchView::offeredUnits() {
  // A unit emulator without an execution object offers 0 units, so no item fits. For the other
  // targets the number is not looked at.
  if (target() != RealtimeWatchTarget::UnitEmulator || !app().m_pExecCmd) return 0;
  return app().m_pExecCmd->GetWatchAddressRoom();
}

// Assembly mode comes first, so an expression valid in both modes gets its assembly reading. The
// new node is given the item's settings, including its m_nExpMode whichever mode succeeded. Null
// means that both failed; the given item is not changed.
std::unique_ptr<CWatchItemNode> CRealTimeWatchView::evaluated(const CWatchItemNode& item) {
  watchResult result;
  const DWORD scope = m_pSources->ProgramCounter();
  if (!m_pSources->Evaluate(item.m_strExpression, scope, EXP_MODE_ASM, &result) &&
      !m_pSources->Evaluate(item.m_strExpression, scope, EXP_MODE_C, &result))
    return nullptr;
  return std::make_unique<CWatchItemNode>(item.m_strExpression, &result, item.m_nAddressAttr, item.m_nDataSize,
                                          item.m_nDisplayBytes, item.m_nRadix, item.m_bReverse, item.m_nExpMode);
}

// An address that fails CheckDataArea or CheckGeneralAddress is refused without refusedMessage.
// One that passes, but is neither an SFR nor in an area of kind kSystemData, is refused with it.
// 0xFFFF takes the first branch, 0x10000 the second.
BOOL CRealTimeWatchView::checkWatchedAddress(DWORD address, UINT refusedMessage) {
  CNqBaseApp& a = app();
  if (address < kGeneralFirst) {
    CDataAddress data(address);
    if (!a.CheckDataArea(&data)) return FALSE;
    if (a.IsSfrAddress(CDataAddress(address))) return TRUE;
    CDataAddress ram(address);
    if (a.IsDataRamArea(&ram) && ram.m_wKind == kSystemData) return TRUE;
  } else {
    CGeneralAddress general(address);
    if (!a.CheckGeneralAddress(general)) return FALSE;
    if (a.CheckGeneralArea(&general) && general.m_wKind == kSystemData) return TRUE;
  }
  tell(refusedMessage);
  return FALSE;
}

// full tells a lack of room from a refusal of this item alone. The row is appended only after the
// last test, so a refused item leaves the rows and the target's list as they were.
BOOL CRealTimeWatchView::acceptItem(CWatchItemNode item, Room room, bool* full) {
  *full = false;
  if (room == Room::Checked && !RealtimeItemFits(target(), dataSizes(), item.m_nDataSize, offeredUnits())) {
    app().ShowMessageId(IDS_TOO_MANY_RAM_ADDRESS, MB_ICONEXCLAMATION, kNoHelp);
    *full = true;
    return FALSE;
  }
  std::unique_ptr<CWatchItemNode> taken = evaluated(item);
  if (!taken) return tell(IDS_REALTIME_EVALUATION_FAILED), FALSE;
  if (taken->m_nAddressAttr != 1) return FALSE;
  switch (kindOf(taken->m_result)) {
    case Kind::CheckAddress:
      if (!checkWatchedAddress(RealtimeWatchedAddress(*taken), IDS_RANGE_OVERLAPS_UNUSED)) return FALSE;
      break;
    case Kind::Take: break;
    case Kind::Skip: return FALSE;
    case Kind::Unreadable: return tell(IDS_UNREADABLE_DURING_EMULATION), FALSE;
  }
  appendRow(std::move(taken));
  rebuildTargetList();
  showValue(GetItemCount() - 1);
  return TRUE;
}

// Row i of the list and m_items[i] must be the same item, so the row helpers change both together.
// They do not touch the target's list; their callers rebuild it afterwards. The expression is read
// here before the move empties item.
void CRealTimeWatchView::appendRow(std::unique_ptr<CWatchItemNode> item) {
  applyLooks();
  m_list.InsertItem(GetItemCount(), item->m_strExpression);
  m_items.push_back(std::move(item));
}

void CRealTimeWatchView::replaceRow(int row, std::unique_ptr<CWatchItemNode> item) {
  applyLooks();
  m_list.SetItemText(row, 0, item->m_strExpression);
  m_items[static_cast<std::size_t>(row)] = std::move(item);
}

void CRealTimeWatchView::removeRow(int row) {
  applyLooks();
  m_list.DeleteItem(row);
  m_items.erase(m_items.begin() + row);
}

void CRealTimeWatchView::swapRows(int first, int second) {
  std::swap(m_items[static_cast<std::size_t>(first)], m_items[static_cast<std::size_t>(second)]);
  for (int row : {first, second}) {
    m_list.SetItemText(row, 0, m_items[static_cast<std::size_t>(row)]->m_strExpression);
    // These texts belong to the item that was in the row before, so they stay blank until the row
    // is shown again.
    for (int c = 1; c < kColumns; ++c) m_list.SetItemText(row, c, CString());
  }
}

// Rebuilt as a whole, because one row's size can shift the units of the rows after it. Entry i
// stands for row i: a byte, a word and a double word get units 0, 2 and 4 with size codes 2, 1 and
// 0. An empty list is written too, so that deletions reach the target.
void CRealTimeWatchView::rebuildTargetList() {
  if (!g_pWatchRamList) return;
  g_pWatchRamList->RemoveAll();
  const RealtimeUnits units = AllocateRealtimeUnits(dataSizes());
  for (std::size_t i = 0; i < m_items.size(); ++i)
    g_pWatchRamList->AddTail(CWatchRamNode(units.offsets[i], CDataAddress(RealtimeWatchedAddress(*m_items[i])),
                                           RealtimeSizeCode(m_items[i]->m_nDataSize)));
  g_pWatchRamList->WriteToTarget();
}

void CRealTimeWatchView::showValueText(int row, BYTE sizeCode, DWORD value) {
  const CWatchItemNode& item = Item(row);
  m_list.SetItemText(row, 1, RealtimeRadixText(item.m_nRadix));
  m_list.SetItemText(row, 2, RealtimeValueText(item.m_nRadix, sizeCode, value));
}

// 1, 2 or 4 bytes, low byte first: the SFRs from SFR memory, other addresses below
// 0x10000 from data memory, higher ones from the physical segments.
bool CRealTimeWatchView::readStopped(const CWatchItemNode& item, DWORD address, DWORD* value) {
  const WatchMemory memory = address >= kGeneralFirst               ? WatchMemory::General
                             : app().IsSfrAddress(CDataAddress(address)) ? WatchMemory::Sfr
                                                                         : WatchMemory::Data;
  // The position is set once and ReadByte is given no address, so the loop relies on each read
  // moving on by one byte. The bytes 0x34 and 0x12 make the word 0x1234.
  if (m_pSources->Seek(memory, address) != 0) return false;
  *value = 0;
  for (int i = 0; i < RealtimeUnitWidth(item.m_nDataSize); ++i) {
    CCodeByteCell cell;
    if (m_pSources->ReadByte(memory, &cell) != 0) return false;
    *value |= DWORD{cell.m_nValue} << (8 * i);
  }
  return true;
}

// The expression is evaluated anew, since its result can depend on the program counter. A stopped
// simulator or NewIce is read through its memories, a running one through ReadRealtimeRam, and a
// unit emulator through ReadWatchData in both states. A failed evaluation or memory read shows
// N/A; a failed ReadRealtimeRam or ReadWatchData leaves the old text.
void CRealTimeWatchView::showValue(int row) {
  std::unique_ptr<CWatchItemNode> now = evaluated(Item(row));
  if (!now) return static_cast<void>(m_list.SetItemText(row, 2, "N/A"));
  const DWORD address = RealtimeWatchedAddress(*now);
  const BYTE code = RealtimeSizeCode(now->m_nDataSize);
  CExecutionCommand* exec = app().m_pExecCmd;
  DWORD value = 0;
  if (target() != RealtimeWatchTarget::UnitEmulator && !app().m_bRunning) {
    if (!readStopped(*now, address, &value)) return static_cast<void>(m_list.SetItemText(row, 2, "N/A"));
    return showValueText(row, code, value);
  }
  if (!exec) return;
  if (target() != RealtimeWatchTarget::UnitEmulator) {
    // The block part asks for one byte at the area's start; only the value counts.
    const ADRSINF_2 request{code, address};
    BYTE byte = 0, count = 0;
    WORD got = 0;
    RTWCHRDDATA result;
    const WORD start = static_cast<WORD>(app().GetRealtimeRamArea().start.GetLinear());
    if (!exec->ReadRealtimeRam(start, 1, 1, &request, &got, &byte, &count, &result).IsOk()) return;
    return showValueText(row, result.bySize, result.dwValue);
  }
  // The row is asked for by its unit, so the target's list must already have been written with the
  // same sizes.
  const WORD unit = static_cast<WORD>(AllocateRealtimeUnits(dataSizes()).offsets[static_cast<std::size_t>(row)]);
  RTRDDATA result;
  if (!exec->ReadWatchData(1, &unit, &result).IsOk()) return;
  showValueText(row, result.bySize, result.dwValue);
}

void CRealTimeWatchView::RefreshValues() {
  CNqBaseApp& a = app();
  // A refresh that meets the application's busy flag is dropped, not queued. The flag set below
  // must be cleared on the way out, so no return may be added before that.
  if (a.m_bBusy) return;
  const int rows = GetItemCount();
  const int entries = g_pWatchRamList ? static_cast<int>(g_pWatchRamList->GetCount()) : 0;
  if (rows == 0 || entries == 0 || !a.m_pExecCmd) return;
  a.m_bBusy = 1;
  if (target() == RealtimeWatchTarget::NewIce) {
    std::lock_guard<std::mutex> lock(a.m_RealtimeImageLock);
    // Stops at the least of the rows, the list entries and 8 records; the lock is held for the
    // whole loop.
    for (int i = 0; i < std::min({rows, entries, 8}); ++i) {
      const BYTE* record = a.m_RealtimeWatchValues[i];
      // Low byte first: 0x78, 0x56, 0x34, 0x12 in bytes 4 to 7 give 0x12345678. Byte 0 goes on as
      // the size code.
      const DWORD value = DWORD{record[4]} | DWORD{record[5]} << 8 | DWORD{record[6]} << 16 | DWORD{record[7]} << 24;
      showValueText(i, record[0], value);
    }
  } else {
    std::vector<WORD> units;
    for (DWORD offset : AllocateRealtimeUnits(dataSizes()).offsets) units.push_back(static_cast<WORD>(offset));
    std::vector<RTRDDATA> values(units.size());
    // One request covers the rows in order, so answer i belongs to row i; after a failed read the
    // old texts stay.
    if (a.m_pExecCmd->ReadWatchData(static_cast<WORD>(units.size()), units.data(), values.data()).IsOk())
      for (std::size_t i = 0; i < values.size(); ++i) showValueText(static_cast<int>(i), values[i].bySize, values[i].dwValue);
  }
  a.m_bBusy = 0;
  redraw();
}

void CRealTimeWatchView::ReevaluateAll() {
  if (app().m_bRunning) return;
  // Backwards, so that removing a row keeps the numbers of the rows still to come.
  for (int row = GetItemCount() - 1; row >= 0; --row) {
    std::unique_ptr<CWatchItemNode> now = evaluated(Item(row));
    // Either failure costs the row its place. The address check deals with its own message, so the
    // next line speaks only for a failed evaluation.
    const bool kept = now && checkWatchedAddress(RealtimeWatchedAddress(*now), IDS_REALTIME_EVALUATION_FAILED);
    if (!now) tell(IDS_REALTIME_EVALUATION_FAILED);
    if (!kept) {
      removeRow(row);
      continue;
    }
    replaceRow(row, std::move(now));
    showValue(row);
  }
  // Rows may have gone and addresses may have changed, so the target's list is written again after
  // the loop.
  rebuildTargetList();
  redraw();
}

void CRealTimeWatchView::OnUpdate(CView*, LPARAM, CObject*) {
  if (!app().m_bRunning && !app().m_bStepping) ReevaluateAll();
}

// Takes the item without a room test and does not report a refusal to the caller; AddWatchItemCopy
// does both.
void CRealTimeWatchView::AddWatchNode(const CWatchItemNode& item) {
  bool full = false;
  acceptItem(item, Room::Unchecked, &full);
  redraw();
}

BOOL CRealTimeWatchView::AddWatchItemCopy(const CWatchItemNode& item) {
  bool full = false;
  const BOOL added = acceptItem(item, Room::Checked, &full);
  redraw();
  return added;
}

void CRealTimeWatchView::DeleteAllRows() {
  applyLooks();
  m_list.DeleteAllItems();
  m_items.clear();
  rebuildTargetList();
  redraw();
}
