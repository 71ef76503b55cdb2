// What a real-time RAM monitor shows of the monitored area: the column headings, the row
// labels, the cell of each byte and the cells that changed between two copies of the
// area; and the project record 33 that keeps a monitor's state. Pure functions of their
// arguments: the view (RealTimeRamView) copies the area out of the image and draws.
#pragma once

#include <optional>
#include <vector>

#include "platform/afx/CString.h"
#include "shell/NqBaseApp.h"

struct RealtimeRamLayout {
  BYTE segment = 0;     // the window's segment, shown in the labels
  DWORD start = 0;      // the area's offsets in the monitored segment
  DWORD end = 0;
  int bytesPerRow = 16;

  int ByteCount() const { return end >= start ? static_cast<int>(end - start + 1) : 0; }
  int RowCount() const { return (ByteCount() + bytesPerRow - 1) / bytesPerRow; }
  DWORD LinearStart() const { return start + DWORD{segment} * 0x10000; }
  // "%02X:%04X": segment and offset of the row's first byte.
  CString RowLabel(int row) const;
  // Row and column (1 and up; 0 is the label) of byte i of the area.
  int RowOf(int i) const { return i / bytesPerRow; }
  int ColumnOf(int i) const { return i % bytesPerRow + 1; }
  // The row that shows an offset of the area (the Jump's target).
  int RowOfOffset(DWORD offset) const { return static_cast<int>((offset - start) / bytesPerRow); }
};

// "Adrs", then "+0", "+1", ... "+F", "+10" ...
CString RealtimeColumnHeading(int column);
CString RealtimeCellText(BYTE value);

// The bytes whose values differ between the copies (of equal length), in order.
std::vector<int> ChangedRealtimeCells(const std::vector<BYTE>& shown, const std::vector<BYTE>& now);

// Record 33 (0x21): the placement, the top row, bytes per row, segment, checksum.
constexpr BYTE kRealtimeRamRecordType = 0x21;
constexpr std::size_t kRealtimeRamRecordLength = 51;
std::vector<BYTE> EncodeRealtimeRamRecord(const CNqBaseApp::realtimeDataWinPlacement& state);
// The record's payload (length and checksum checked); none when it is damaged.
std::optional<CNqBaseApp::realtimeDataWinPlacement> DecodeRealtimeRamRecord(const std::vector<BYTE>& payload);
