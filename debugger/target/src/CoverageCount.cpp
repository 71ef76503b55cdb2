#include "target/CoverageCount.h"

#include <string>

#include "platform/Text.h"
#include "target/ExecutedMemoryAccess.h"

namespace {

// Addresses outside the map give no mark and cost nothing: the walk goes on to the first
// one the map holds, whose read loads the segment or fails once.
void loadExecutedMarks(const CNqBaseApp& app, CExecutedMemoryAccess& marks) {
  DWORD first = 0, last = 0;
  app.FindFirstLoadedCode(&first);
  app.FindLastLoadedCode(&last);
  for (DWORD segment = first >> 16; segment <= last >> 16; ++segment) {
    for (DWORD offset = 0; offset <= 0xFFFF; ++offset) {
      CCodeByteCell cell;
      if (marks.ReadMarkAt(CCodeAddress(static_cast<BYTE>(segment), offset), cell).m_wStatus != TARGET_OUTSIDE_MAP)
        break;
    }
  }
}

}  // namespace

CoverageCounts CountCoverage(CNqBaseApp& app, DWORD first, DWORD last) {
  CoverageCounts counts;
  if (CExecutedMemoryAccess* marks = app.m_pEmuSystemCmd) {
    loadExecutedMarks(app, *marks);
    marks->CountExecutedAddresses(first, last, &counts.executed);
  }
  counts.bytes = app.CountLoadedCodeBytes(first, last);
  return counts;
}

CString CoverageText(CoverageCounts counts, DWORD first, DWORD last) {
  // Computed in double, kept in single precision: "%f" of that figure, cut after two
  // decimals (1 of 3 is 33.33, 2 of 3 66.66).
  const float percent = counts.bytes ? static_cast<float>(counts.executed / static_cast<double>(counts.bytes) * 100.0) : 0.0f;
  const std::string figure = platform::format("%f", static_cast<double>(percent));
  const std::size_t point = figure.find('.');
  return platform::format("%s.%s%% (%XH - %XH)", figure.substr(0, point).c_str(), figure.substr(point + 1, 2).c_str(),
                          static_cast<unsigned>(first), static_cast<unsigned>(last))
      .c_str();
}
