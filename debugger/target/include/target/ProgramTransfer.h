// What the memory objects' program loads and downloads share: the report of the map
// ranges a load met but a download skips, the percentage shown in the open loading box,
// and the Stop the user confirms there.
#pragma once

#include <algorithm>

#include "platform/Text.h"
#include "platform/afx/CList.h"
#include "platform/afx/CString.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "shell/ProgressBoxes.h"

// The transfer's bytes done out of its total, and the whole-number percentage last shown
// in the loading box, which is touched only when that number grows.
struct TransferProgress {
  DWORD done = 0;
  DWORD total = 0;
  int percent = 0;
  int shown = 0;

  int percentOfTotal() const {
    if (total == 0) return 0;
    return std::min(100, static_cast<int>(static_cast<double>(done) / total * 100.0));
  }
  void update() {
    percent = percentOfTotal();
    if (!g_pLoadingDialog || percent <= shown) return;
    g_pLoadingDialog->SetPercentText(platform::format("%02d%%", percent));
    g_pLoadingDialog->SetBarPos(percent);
    shown = percent;
  }
  void add(DWORD bytes) {
    done += bytes;
    update();
  }
};

// A block of a load that the map cannot take: message 7130 with an exclamation icon.
inline void ShowLoadRefused() {
  GetNqBaseApp()->ShowMessageId(IDS_LOAD_INVALID_REGION, MB_ICONEXCLAMATION, static_cast<UINT>(-1));
}

// A Stop in the open loading box that the user confirms (the box asks, and logs while a
// macro runs).
inline bool LoadingStopConfirmed() { return g_pLoadingDialog && !g_pLoadingDialog->ContinueWork(0); }

// Follows [first, last] through the map's ranges from the one that holds first and notes
// each range that `usable` refuses, once by its start.
template <class Map, class Range>
void ReportUnusableRanges(const Map& map, CList<Range>& report, DWORD first, DWORD last, bool (*usable)(DWORD)) {
  for (POSITION pos = map.GetHeadPosition(); pos;) {
    const auto& range = map.GetNext(pos);
    if (!range.Contains(first)) continue;
    bool known = false;
    for (POSITION at = report.GetHeadPosition(); at && !known;) known = report.GetNext(at).start == range.start;
    if (!usable(range.attribute) && !known) report.AddTail(range);
    if (last <= range.end.GetLinear()) return;
    first = range.end.GetLinear() + 1;
  }
}

// One line per reported range, and the report emptied; an empty report leaves the text.
template <class Range>
void TakeReportText(CList<Range>& report, CString& text) {
  if (report.IsEmpty()) return;
  text.Empty();
  for (POSITION pos = report.GetHeadPosition(); pos;) {
    const Range& range = report.GetNext(pos);
    text += platform::format("%02XH:%04XH - %02XH:%04XH\n", unsigned{range.start.m_nSegment},
                             unsigned{range.start.m_dwOffset}, unsigned{range.end.m_nSegment},
                             unsigned{range.end.m_dwOffset});
  }
  report.RemoveAll();
}
