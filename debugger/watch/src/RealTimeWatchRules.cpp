/*
 * Holds the limits and texts of the real-time watch: whether an item fits a target, where it lies
 * in the units, which address it reads and how its value is written. On a unit emulator both fit
 * tests run the allocation, whose offsets depend on the order of the sizes. Apart from the binary
 * text, which the application object formats, the results depend on the arguments alone.
 */
#include "watch/RealTimeWatchRules.h"

#include <cstdio>

#include "shell/NqBaseApp.h"

RealtimeWatchTarget RealtimeWatchTargetOf(int iceType) {
  if (iceType == 4) return RealtimeWatchTarget::Simulator;
  if (iceType == 7 || iceType == 8) return RealtimeWatchTarget::NewIce;
  return RealtimeWatchTarget::UnitEmulator;
}

// The size code runs against the data size: byte, word and double word are 0, 1 and 2 there but 2,
// 1 and 0 here.
BYTE RealtimeSizeCode(DWORD dataSize) { return dataSize == 0 ? 2 : dataSize == 1 ? 1 : 0; }

int RealtimeUnitWidth(DWORD dataSize) { return dataSize == 0 ? 1 : dataSize == 1 ? 2 : 4; }

RealtimeUnits AllocateRealtimeUnits(const std::vector<DWORD>& dataSizes) {
  RealtimeUnits units;
  for (DWORD size : dataSizes) {
    const DWORD width = static_cast<DWORD>(RealtimeUnitWidth(size));
    // Rounds up to a multiple of the width: after one byte a double word starts at (1 + 3) / 4 * 4
    // = 4, and units 1 to 3 stay empty.
    const DWORD start = (units.used + width - 1) / width * width;
    units.offsets.push_back(start);
    units.used = start + width;
  }
  return units;
}

bool RealtimeItemFits(RealtimeWatchTarget target, const std::vector<DWORD>& dataSizes, DWORD dataSize, DWORD offered) {
  switch (target) {
    case RealtimeWatchTarget::Simulator: return dataSizes.size() < kSimulatorRealtimeItems;
    case RealtimeWatchTarget::NewIce: return dataSizes.size() < kNewIceRealtimeItems;
    case RealtimeWatchTarget::UnitEmulator: break;
  }
  // The item's own alignment counts: a double word after a byte needs units 4 to 7.
  std::vector<DWORD> withItem = dataSizes;
  withItem.push_back(dataSize);
  return AllocateRealtimeUnits(withItem).used <= offered;
}

// A move or a change of size keeps the number of items, so only the units can run out.
bool RealtimeOrderFits(RealtimeWatchTarget target, const std::vector<DWORD>& dataSizes, DWORD offered) {
  return target != RealtimeWatchTarget::UnitEmulator || AllocateRealtimeUnits(dataSizes).used <= offered;
}

// For these four types the result's value is itself the address, unless the mode is 4. The cast
// keeps the low 32 bits.
DWORD RealtimeWatchedAddress(const CWatchItemNode& item) {
  const int type = item.m_result.type;
  const bool number = type == 6 || type == 13 || type == 20 || type == 22;
  return static_cast<DWORD>(number && item.m_nExpMode != 4 ? item.m_result.value : item.m_result.address);
}

CString RealtimeValueText(DWORD radix, BYTE sizeCode, DWORD value) {
  static constexpr DWORD kMasks[3] = {0xFFFFFFFF, 0xFFFF, 0xFF};
  static constexpr int kBits[3] = {32, 16, 8};
  static constexpr const char* kHex[3] = {"%08lXH", "%04lXH", "%02lXH"};
  char text[32];
  if (radix > 2) return "??";
  // Must stay ahead of the table lookups below, which have entries for codes 0 to 2 only.
  if (sizeCode > 2) {
    std::snprintf(text, sizeof text, "NG:%d", sizeCode);
    return text;
  }
  // With code 2 the value 0x1234 is cut to 0x34 and shows as 34H or 52.
  const DWORD masked = value & kMasks[sizeCode];
  if (radix == 0) std::snprintf(text, sizeof text, kHex[sizeCode], static_cast<unsigned long>(masked));
  // A Windows long is 32 bits: a double word with its top bit set reads negative.
  if (radix == 1) std::snprintf(text, sizeof text, "%ld", static_cast<long>(static_cast<int32_t>(masked)));
  if (radix == 2) return GetNqBaseApp()->FormatBinaryBits(masked, kBits[sizeCode]);
  return text;
}

CString RealtimeRadixText(DWORD radix) {
  switch (radix) {
    case 0: return "Hex";
    case 1: return "Dec";
    case 2: return "Bin";
    default: return "";
  }
}
