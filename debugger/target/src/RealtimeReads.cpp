// The real-time RAM and LCD reads of the execution control. The simulator has no such
// facilities: it reads its data memory directly, and targets without an LCD command
// deliver a fixed test frame.
#include <vector>

#include "Gamtel.h"
#include "target/ExecutionCommand.h"
#include "target/LcdTestFrame.h"

namespace {

constexpr BYTE kSimWatchCapacity = 32, kOnChipWatchCapacity = 8;
constexpr WORD kDataMemory = 0x3011;
constexpr BYTE kByteUnit = 2;
constexpr WORD kSplitBlockSize = 1015;  // larger blocks go out in two halves
constexpr WORD kLcdWidth = 24, kLcdHeight = 64;

bool onChipTarget() { return CTargetCommand::IsOnChipKind(GetNqBaseApp()->m_nIceType); }

// Bytes of the simulator's data memory; FALSE, with the command's status set, when the
// simulator refused the read.
bool readSimBytes(CTargetCommand& command, DWORD start, DWORD count, BYTE* bytes) {
  return count == 0 || command.CallSimulatorIfBound(CTargetCommand::Sim().ReadDataMemory, start, count, bytes);
}

// A value of the width a size code gives (2 one byte, 1 two, 0 four), little-endian from
// the address up.
bool readSimValue(CTargetCommand& command, DWORD address, BYTE sizeCode, DWORD& value) {
  static constexpr int kWidth[4] = {4, 2, 1, 0};
  const int width = kWidth[sizeCode & 3];
  BYTE bytes[4] = {};
  value = 0;
  if (!readSimBytes(command, address, static_cast<DWORD>(width), bytes)) return false;
  for (int i = width; i-- > 0;) value = value << 8 | bytes[i];
  return true;
}

}  // namespace

BYTE CExecutionCommand::GetWatchAddressRoom() {
  SetStatus(TARGET_OK);
  auto roomOf = [](BYTE capacity) { return static_cast<BYTE>(g_nSimWatchRamCount < capacity ? capacity - g_nSimWatchRamCount : 0); };
  if (IsSimulator()) return roomOf(kSimWatchCapacity);
  if (onChipTarget()) return roomOf(kOnChipWatchCapacity);
  BYTE room = 0;
  CallEmulator([&](CGamtel& ice, WORD* s) { return ice.ramadcnt_get(s, &room); });
  return room;
}

CExecutionCommand& CExecutionCommand::ReadWatchData(WORD count, const WORD* numbers, RTRDDATA* values) {
  SetStatus(TARGET_OK);
  if (!IsSimulator()) {
    WORD got = 0;
    CallEmulator([&](CGamtel& ice, WORD* s) { return ice.ramdt_rd(count, numbers, s, &got, values); });
    return *this;
  }
  for (WORD i = 0; i < count; ++i)
    for (BYTE k = 0; k < g_nSimWatchRamCount; ++k) {
      const SimWatchRamEntry& entry = g_pSimWatchRam[k];
      if (entry.wBufferOffset != numbers[i]) continue;
      values[i].bySize = entry.byWidthCode;
      if (!readSimValue(*this, entry.dwAddress, entry.byWidthCode, values[i].dwValue)) return *this;
    }
  return *this;
}

CExecutionCommand& CExecutionCommand::ReadRealtimeRam(WORD start, WORD byteCount, BYTE watchCount,
                                                      const ADRSINF_2* watch, WORD* countOut, BYTE* bytes,
                                                      BYTE* valueCount, RTWCHRDDATA* values) {
  SetStatus(TARGET_OK);
  if (!IsSimulator()) {
    CallEmulator([&](CGamtel& ice, WORD* s) {
      return ice.realram_rd(start, byteCount, watchCount, watch, s, countOut, bytes, valueCount, values);
    });
    return *this;
  }
  if (!readSimBytes(*this, start, byteCount, bytes)) return *this;
  *countOut = byteCount;
  for (BYTE k = 0; k < watchCount; ++k) {
    values[k].bySize = watch[k].bySize;
    if (!readSimValue(*this, watch[k].dwAddress, watch[k].bySize, values[k].dwValue)) return *this;
  }
  return *this;
}

// The real-time RAM segment replaces the address's own segment.
int CExecutionCommand::ReadRealtimeRamBlock(DWORD address, WORD count, BYTE* bytes) {
  SetStatus(TARGET_OK);
  const BYTE segment = GetNqBaseApp()->GetRealtimeRamSegment();
  const DWORD start = segment != 0 ? DWORD{segment} * 0x10000 + (address & 0xFFFF) : address;
  if (IsSimulator()) return readSimBytes(*this, start, count, bytes) ? 1 : 0;
  std::vector<uint32_t> values(count, 0);
  auto read = [&](DWORD at, WORD n, uint32_t* into) {
    WORD got = 0;
    return CallEmulator([&](CGamtel& ice, WORD* s) { return ice.mem_rd(kDataMemory, at, n, kByteUnit, s, &got, into); });
  };
  const WORD half = count >= kSplitBlockSize ? count / 2 : count;
  if (!read(start, half, values.data())) return 0;
  if (half < count && !read(start + half, static_cast<WORD>(count - half), values.data() + half)) return 0;
  for (WORD i = 0; i < count; ++i) bytes[i] = static_cast<BYTE>(values[i]);
  return 1;
}

CExecutionCommand& CExecutionCommand::SetRealtimeSegment(BYTE segment, WORD value1, WORD value2) {
  SetStatus(TARGET_OK);
  if (!IsSimulator()) CallEmulator([=](CGamtel& ice, WORD* s) { return ice.realseg_set(segment, value1, value2, s); });
  return *this;
}

CExecutionCommand& CExecutionCommand::ResetSyncOut() {
  SetStatus(TARGET_OK);
  if (!IsSimulator()) CallEmulator([](CGamtel& ice, WORD* s) { return ice.so_reset(s); });
  return *this;
}

CExecutionCommand& CExecutionCommand::GetLcdInfo(WORD* first, WORD* second) {
  SetStatus(TARGET_OK);
  if (onChipTarget()) {
    CallEmulator([=](CGamtel& ice, WORD* s) { return ice.lcd_info_get(s, first, second); });
    return *this;
  }
  *first = kLcdWidth;
  *second = kLcdHeight;
  return *this;
}

CExecutionCommand& CExecutionCommand::ReadLcdData(WORD selector, WORD count, WORD* first, WORD* countOut,
                                                  BYTE* bytes) {
  SetStatus(TARGET_OK);
  if (onChipTarget()) {
    CallEmulator([=](CGamtel& ice, WORD* s) { return ice.lcd_data_rd(selector, count, s, first, countOut, bytes); });
    return *this;
  }
  FillLcdTestFrame(selector, count, first, countOut, bytes);
  return *this;
}
