// The watch items in the project file: record 21, which the open watch window writes with
// its frame's placement, and record 26, which the writer makes from the five watch tab
// records when no watch window is open. Both hold the active tab index and one block per
// tab: 255 for a tab never saved, else the item count, the column widths (three for the
// real-time tab, five for the others) and the items' six settings and expressions.
#pragma once

#include <array>
#include <vector>

#include "project/ProjectFormat.h"
#include "shell/NqBaseApp.h"

namespace project {

constexpr BYTE kWatchWindowRecord = 21;
constexpr BYTE kWatchListsRecord = 26;
// The reader takes the length byte as signed: longer expressions cannot be kept.
constexpr std::size_t kWatchExpressionLimit = 127;
constexpr std::size_t kWatchTabItemLimit = 254;
constexpr LONG kWatchColumnWidthLimit = 4096;

struct WatchPage {
  BOOL saved = 0;
  std::array<LONG, 5> widths{};
  std::vector<CWatchItemNode> items;
};

struct WatchRecord {
  WINDOWPLACEMENT placement{};  // record 21 only
  LONG activeTab = -1;
  std::array<WatchPage, WATCH_TAB_COUNT> pages;
};

// The five tab records and the active tab as the application holds them now.
WatchRecord CaptureWatchRecords();
// The payload: with the placement for record 21, without it for record 26. A tab of more
// than 254 items, an expression of 128 characters or more, or a payload past 65,535 bytes
// fails the writer, naming what did not fit.
PayloadWriter EncodeWatchRecord(const WatchRecord& record, bool withPlacement);

// What the parse found wrong in a watch record: a width outside 0 to 4096 or an
// expression with a character that is not printable ("Illegal project file."), or the
// record cut short.
enum class WatchParse { Read, Illegal, Damaged };
WatchParse DecodeWatchRecord(const Record& record, WORD version, WatchRecord& out, std::size_t* damageOffset);

// Record 21 read back: the tab records replaced, each item evaluated once at code address
// 0 with its own mode, the watch window opened on tab 0 at the record's placement.
void ApplyWatchWindowRecord(CNqBaseApp& app, const WatchRecord& record);
// Record 26 read back: the tab records replaced and the watch window opened just long
// enough for the real-time tab to take its items, then closed again.
void ApplyWatchListsRecord(CNqBaseApp& app, const WatchRecord& record);

}  // namespace project
