#include "memory/RealTimeRamRows.h"

#include <cstdio>

#include "shell/ProjectRecord.h"

namespace {

constexpr std::size_t kPlacementBytes = 44;

}  // namespace

CString RealtimeRamLayout::RowLabel(int row) const {
  const DWORD linear = LinearStart() + static_cast<DWORD>(row * bytesPerRow);
  char text[16];
  std::snprintf(text, sizeof text, "%02X:%04X", (linear >> 16) & 0xFF, linear & 0xFFFF);
  return text;
}

CString RealtimeColumnHeading(int column) {
  if (column == 0) return "Adrs";
  char text[16];
  std::snprintf(text, sizeof text, "+%X", column - 1);
  return text;
}

CString RealtimeCellText(BYTE value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

std::vector<int> ChangedRealtimeCells(const std::vector<BYTE>& shown, const std::vector<BYTE>& now) {
  std::vector<int> changed;
  for (std::size_t i = 0; i < shown.size() && i < now.size(); ++i)
    if (shown[i] != now[i]) changed.push_back(static_cast<int>(i));
  return changed;
}

std::vector<BYTE> EncodeRealtimeRamRecord(const CNqBaseApp::realtimeDataWinPlacement& state) {
  std::vector<BYTE> payload;
  AppendPlacementBlock(payload, state.wp);
  AppendRecordLong(payload, static_cast<DWORD>(state.nTopRow));
  payload.push_back(state.nDisplayWidth);
  payload.push_back(state.nSegment);
  return payload;
}

std::optional<CNqBaseApp::realtimeDataWinPlacement> DecodeRealtimeRamRecord(const std::vector<BYTE>& payload) {
  if (payload.size() != kRealtimeRamRecordLength) return std::nullopt;
  BYTE sum = 0;
  for (BYTE b : payload) sum = static_cast<BYTE>(sum + b);
  if (sum != 0) return std::nullopt;
  CNqBaseApp::realtimeDataWinPlacement state;
  state.wp = ReadPlacementBlock(payload, 0);
  state.nTopRow = ReadRecordLong(payload, kPlacementBytes);
  state.nDisplayWidth = payload[kPlacementBytes + 4];
  state.nSegment = payload[kPlacementBytes + 5];
  return state;
}
