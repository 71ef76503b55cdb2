// What the code and general memory objects share when they rewrite flash: a flash block
// cannot take single bytes, so each block of a change is erased and written again whole
// from the object's program image.
//
// The rewrite goes one block after the other and writes each block right after its
// erase, so the flash is never left erased: a Stop the user confirms takes effect between
// blocks, and a failed erase or write ends the rewrite at that block. The image is the
// caller's and stays as it is, so the next rewrite can finish the job.
#pragma once

#include <functional>

#include "platform/afx/CList.h"
#include "target/ProgramTransfer.h"
#include "target/TargetCommand.h"

// Whether flash blocks of this size tile a 64 KB segment.
constexpr bool IsFlashBlockSize(DWORD size) { return size != 0 && size <= 0x10000 && 0x10000 % size == 0; }

struct FlashRewrite {
  DWORD blockSize = 0;
  // Whether the block from this first address may be erased and written.
  std::function<bool(DWORD block)> rewritable;
  // Writes the image's bytes of [first, last], one erased block; FALSE ends the rewrite
  // with the object's status.
  std::function<bool(DWORD first, DWORD last)> write;
  // A block left alone, counted as done.
  std::function<void(DWORD bytes)> skipped;
};

// Every block that holds an address of [first, last]. FALSE on a confirmed Stop (status 2), a failed
// erase (the flash command's status and message) or a failed write.
bool RewriteFlashBlocks(CTargetCommand& object, DWORD first, DWORD last, const FlashRewrite& rewrite);

// Whether the read-only check is on and a read-only area holds an address of [first,
// last] (the area found is the application's m_dwReadonlyStart to m_dwReadonlyEnd).
bool HoldsReadonlyArea(DWORD first, DWORD last);

// A read-only area of [first, last] goes into a load report once, by its start.
template <class Range>
void ReportReadonlyArea(CList<Range>& report, DWORD first, DWORD last) {
  if (!HoldsReadonlyArea(first, last)) return;
  const CNqBaseApp* app = GetNqBaseApp();
  const Range area(decltype(Range::start)(app->m_dwReadonlyStart), decltype(Range::end)(app->m_dwReadonlyEnd),
                   MAP_NA);
  for (POSITION pos = report.GetHeadPosition(); pos;)
    if (report.GetNext(pos).start == area.start) return;
  report.AddTail(area);
}

// A load's report of what it cannot write: the read-only area of [first, last], then the
// map ranges it meets that `usable` refuses.
template <class Map, class Range>
void ReportUnwritable(const Map& map, CList<Range>& report, DWORD first, DWORD last, bool (*usable)(DWORD)) {
  ReportReadonlyArea(report, first, last);
  ReportUnusableRanges(map, report, first, last, usable);
}
