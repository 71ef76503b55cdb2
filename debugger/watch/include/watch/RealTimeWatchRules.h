// The rules of the watch window's real-time tab, as plain functions: how many items a
// target takes, where each item lies in the emulator's real-time units, which address an
// item watches, and how a value reads. The tab's view (RealTimeWatchView) applies them.
#pragma once

#include <vector>

#include "platform/afx/CString.h"
#include "watch/WatchItemNode.h"

// The targets as the tab tells them apart: the simulator (32 items), the newer emulators
// (8 items, values sampled with the real-time RAM), and the emulators that offer a
// number of one-byte units.
enum class RealtimeWatchTarget { Simulator, NewIce, UnitEmulator };
RealtimeWatchTarget RealtimeWatchTargetOf(int iceType);

constexpr int kSimulatorRealtimeItems = 32;
constexpr int kNewIceRealtimeItems = 8;

// The target's size code of an item's data size (0 byte, 1 word, 2 double word): 2, 1, 0.
BYTE RealtimeSizeCode(DWORD dataSize);
// The bytes of a data size: 1, 2 or 4.
int RealtimeUnitWidth(DWORD dataSize);

// The units of the rows in order, from unit 0: a word starts at an even unit, a double
// word at a multiple of 4. Each row's first unit, and the units used (gaps included).
struct RealtimeUnits {
  std::vector<DWORD> offsets;
  DWORD used = 0;
};
RealtimeUnits AllocateRealtimeUnits(const std::vector<DWORD>& dataSizes);

// Whether one more item of the data size fits behind the rows: the simulator below 32
// entries, the newer emulators below 8 rows, the others within the units they offer
// (the item at its aligned unit).
bool RealtimeItemFits(RealtimeWatchTarget target, const std::vector<DWORD>& dataSizes, DWORD dataSize, DWORD offered);
// Whether rows in this order (after an edit or a move) fit the units offered; always on
// the targets that count items.
bool RealtimeOrderFits(RealtimeWatchTarget target, const std::vector<DWORD>& dataSizes, DWORD offered);

// The address an item watches: its result's address, or for a number (type codes 6, 13,
// 20 and 22) read in assembly mode the number itself. Below 0x10000 data memory, above
// it physical segments.
DWORD RealtimeWatchedAddress(const CWatchItemNode& item);

// The value by radix and the target's size code: "%08lXH", "%04lXH", "%02lXH"; decimal;
// binary of 32, 16 or 8 bits; "NG:%d" for another size code, "??" for another radix.
CString RealtimeValueText(DWORD radix, BYTE sizeCode, DWORD value);
// "Hex", "Dec", "Bin", or empty.
CString RealtimeRadixText(DWORD radix);
