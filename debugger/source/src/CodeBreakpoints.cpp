/*
 * Sets, clears, enables and disables the permanent breakpoints of code addresses, for source lines
 * given as address ranges and for single addresses. The state shared by the functions is the
 * breakpoint list of CExecutionCommand, where a record is looked up through a node built by
 * recordAt. An action first checks the address against the memory maps, then changes the list,
 * then redraws the code windows. The functions ending in Mixed keep to one hardware breakpoint and
 * add further ones as software breakpoints, while the plain ones choose the type by the debug mode
 * and observe m_nHwBreakLimit.
 */
#include "source/CodeBreakpoints.h"

#include <functional>

#include "frame/MainFrame.h"
#include "frame/ViewFrames.h"
#include "platform/ui/UiService.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/AddressRanges.h"
#include "target/BreakCollections.h"
#include "target/ExecutedMemoryAccess.h"
#include "target/ExecutionCommand.h"

namespace {

constexpr UINT kErrorBox = MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr UINT kWarningBox = MB_ICONEXCLAMATION;
constexpr UINT kNoHelp = static_cast<UINT>(-1);
constexpr DWORD kSegmentZeroEnd = 0x10000;

// The list must exist when this is called, for the pointer is dereferenced at once.
CPermBrkPointCollection& breakList() { return *CExecutionCommand::GetPermBrkPoint(); }

// Serves both as a new record and as the key for Find and Remove.
CPermBrkPointNode recordAt(DWORD linear, bool hardware) {
  CPermBrkPointNode node;
  node.m_Address = CCodeAddress(linear);
  node.m_nType = hardware ? 1 : 0;
  return node;
}


void warnHardwareLimit(CNqBaseApp& app) {
  app.DoMessageBox(app.LoadResourceString(IDS_MACRO_HW_BREAK_LIMIT), kWarningBox, kNoHelp);
}

// The count is taken afresh from the whole list at each call, so it needs no upkeep when records
// come and go.
int hardwareRecords() {
  int count = 0;
  const CPermBrkPointCollection& list = breakList();
  for (POSITION pos = list.GetHeadPosition(); pos;)
    if (list.GetNext(pos).IsHardware()) ++count;
  return count;
}

// The word addresses of a range: start, start + 2, ... up to its end; the open end
// stands for the start alone.
void walkRange(const SourceRange& range, const std::function<void(DWORD)>& visit) {
  if (range.end == kOpenRangeEnd) return visit(range.start);
  // Start 0x100 with end 0x105 visits 0x100, 0x102 and 0x104. The end itself is visited only when
  // it lies an even distance from the start.
  for (DWORD a = range.start; a <= range.end; a += 2) visit(a);
}

// Refuses the disassembly window's address outside its region with 8005.
bool acceptBreakRegion(CNqBaseApp& app, DWORD linear) {
  if (InBreakRegion(app, linear)) return true;
  app.ShowMessageId(IDS_BREAK_REGION_REFUSED, kErrorBox, kNoHelp);
  return false;
}

// The top of the code flash that the emulator keeps for itself: a run never writes it,
// so a software breakpoint there could not be patched in (and would never stop a run).
constexpr DWORD kEmulatorFlashTop = 0x200;

// With m_dwFlashEnd at 0xFFFF the last 0x200 bytes match, 0xFE00 to 0xFFFF: 0xFDFF is just below
// them.
bool inEmulatorFlashTop(const CNqBaseApp& app, DWORD linear) {
  return app.m_dwFlashEnd >= kEmulatorFlashTop - 1 && linear <= app.m_dwFlashEnd &&
         linear > app.m_dwFlashEnd - kEmulatorFlashTop;
}

// The one-hardware-breakpoint rule's new record: hardware while there is none, else
// software, or refused when software breakpoints are off (7174) or the address lies in
// the flash top that runs never write (8005).
bool addMixedRecord(CNqBaseApp& app, DWORD linear) {
  // The record starts as hardware and is turned into software below only when a hardware record is
  // already there. The tests that can refuse it therefore apply to software breakpoints alone.
  CPermBrkPointNode node = recordAt(linear, true);
  if (hardwareRecords() >= 1) {
    if (app.m_bNoSoftwareBreak) {
      warnHardwareLimit(app);
      return false;
    }
    if (inEmulatorFlashTop(app, linear)) {
      app.ShowMessageId(IDS_BREAK_REGION_REFUSED, kErrorBox, kNoHelp);
      return false;
    }
    node.m_nType = 0;
  }
  breakList().SetAt(node);
  return true;
}

}  // namespace

// The one lookup here that accepts a missing list, which counts as no breakpoint.
bool AddressHasBreakpoint(DWORD linear) {
  const CPermBrkPointCollection* list = CExecutionCommand::GetPermBrkPoint();
  return list && list->Find(recordAt(linear, false)) != nullptr;
}

// True as soon as one word address of one range has a breakpoint. The walk cannot be left early,
// but once found is set the remaining addresses cost no further lookups.
bool LineHasBreakpoint(CNqBaseApp& app, const std::vector<SourceRange>& ranges) {
  bool found = false;
  for (const SourceRange& r : ranges)
    walkRange(r, [&](DWORD a) { found = found || (IsCodeAddress(app, a) && AddressHasBreakpoint(a)); });
  return found;
}

// The address picks the map: 0xFFFF is still checked as a code address, 0x10000 already as a
// general one.
bool IsCodeAddress(CNqBaseApp& app, DWORD linear) {
  if (linear < kSegmentZeroEnd) {
    CCodeAddress code(linear);
    return app.CheckCodeArea(&code);
  }
  CGeneralAddress general(linear);
  return app.CheckGeneralArea(&general);
}

// Wider than IsCodeAddress: both maps are asked whatever the size of the address, and one match is
// enough.
bool InEitherCodeMap(CNqBaseApp& app, DWORD linear) {
  CCodeAddress code(linear);
  CGeneralAddress general(linear);
  return app.CheckCodeArea(&code) || app.CheckGeneralArea(&general);
}

// Stricter than the two checks above, as the kind of the area counts as well as its presence in a
// map.
bool InBreakRegion(CNqBaseApp& app, DWORD linear) {
  const auto codeKind = [](WORD a) {
    return a == MAP_SYSTEM_CODE || a == MAP_USER_CODE || a == MAP_SYSTEM_CODE_TABLE || a == MAP_USER_CODE_TABLE;
  };
  if (linear < kSegmentZeroEnd) {
    CCodeAddress code(linear);
    // The check gets the address object by pointer and must come first; m_wKind is looked at only
    // after it has succeeded.
    return app.CheckCodeArea(&code) && codeKind(code.m_wKind);
  }
  CGeneralAddress general(linear);
  // Above segment zero, areas that mix code and data are accepted too; below it they are not.
  return app.CheckGeneralArea(&general) &&
         (codeKind(general.m_wKind) || general.m_wKind == MAP_SYSTEM_CODE_DATA || general.m_wKind == MAP_USER_CODE_DATA);
}

bool UsesMixedBreakRule(const CNqBaseApp& app) {
  return app.m_nIceType == 5 || app.m_nIceType == 7 || app.m_nIceType == 8;
}

bool TargetBlocked(const CNqBaseApp& app) { return app.m_bRunning || app.m_bStepping || app.m_bBusy; }

void ToggleLineBreakpoints(CNqBaseApp& app, const std::vector<SourceRange>& ranges) {
  if (ranges.empty()) return;
  CPermBrkPointCollection& list = breakList();
  // Decided once for the whole line, before the list changes. Testing range by range would clear
  // some ranges and set others on a line with a breakpoint in only one of them.
  const bool clear = LineHasBreakpoint(app, ranges);
  for (const SourceRange& r : ranges) {
    if (clear) {
      walkRange(r, [&](DWORD a) {
        if (InEitherCodeMap(app, a)) list.Remove(recordAt(a, false));
      });
      continue;
    }
    // Setting uses only the start of each range, while clearing above visits each word address, so
    // breakpoints further inside a range go as well.
    if (!InEitherCodeMap(app, r.start)) continue;
    const CPermBrkPointNode node = recordAt(r.start, app.m_nDebugMode != 0);
    // Two ranges with the same start must not add the record twice or use up the limit.
    if (list.Find(node)) continue;
    // A limit of 0 does not restrict anything here. Otherwise the limit is compared with the whole
    // list, and reaching it stops the loop but keeps the records already set, which the redraw
    // then shows.
    if (app.m_nHwBreakLimit != 0 && list.GetCount() >= app.m_nHwBreakLimit) {
      warnHardwareLimit(app);
      break;
    }
    list.SetAt(node);
  }
  RedrawCodeWindows();
}

// Only the start of the first range is set or cleared, so one toggle uses up at most one
// breakpoint. A refused record has left the list as it was, hence the return without a redraw.
void ToggleLineBreakpointsMixed(CNqBaseApp& app, const std::vector<SourceRange>& ranges) {
  if (ranges.empty()) return;
  const DWORD first = ranges.front().start;
  if (LineHasBreakpoint(app, ranges)) {
    if (InEitherCodeMap(app, first)) breakList().Remove(recordAt(first, false));
  } else if (InEitherCodeMap(app, first) && !addMixedRecord(app, first)) {
    return;
  }
  RedrawCodeWindows();
}

// Works in two passes, because the new state depends on all breakpoints of the line. With one
// enabled and one disabled, the first call disables both and the next call enables both.
void ValidateLineBreakpoints(CNqBaseApp& app, const std::vector<SourceRange>& ranges) {
  if (ranges.empty()) return;
  CPermBrkPointCollection& list = breakList();
  bool any = false, anyEnabled = false;
  for (const SourceRange& r : ranges)
    walkRange(r, [&](DWORD a) {
      if (!IsCodeAddress(app, a)) return;
      if (POSITION pos = list.Find(recordAt(a, false))) {
        any = true;
        anyEnabled = anyEnabled || list.GetAt(pos).IsEnabled();
      }
    });
  if (any) {
    const DWORD enable = anyEnabled ? 0 : 1;
    for (const SourceRange& r : ranges)
      walkRange(r, [&](DWORD a) {
        if (!InEitherCodeMap(app, a)) return;
        if (POSITION pos = list.Find(recordAt(a, false))) {
          // The node is a copy, so the change takes effect only when it is written back at the
          // same position.
          CPermBrkPointNode node = list.GetAt(pos);
          node.m_bEnable = enable;
          list.SetAt(pos, node);
        }
      });
  }
  RedrawCodeWindows();
}

// An address outside the break region is refused with a message before the list is touched, for
// removal as well as for setting.
void ToggleAddressBreakpoint(CNqBaseApp& app, DWORD linear) {
  if (!acceptBreakRegion(app, linear)) return;
  CPermBrkPointCollection& list = breakList();
  const CPermBrkPointNode node = recordAt(linear, app.m_nDebugMode != 0);
  if (list.Find(node)) {
    list.Remove(node);
  } else {
    if (app.m_nHwBreakLimit != 0 && list.GetCount() >= app.m_nHwBreakLimit) return;
    list.SetAt(node);
  }
  RedrawCodeWindows();
}

void ToggleAddressBreakpointMixed(CNqBaseApp& app, DWORD linear) {
  if (!acceptBreakRegion(app, linear)) return;
  if (AddressHasBreakpoint(linear)) breakList().Remove(recordAt(linear, false));
  else if (!addMixedRecord(app, linear)) return;
  RedrawCodeWindows();
}

// Switches an existing breakpoint between enabled and disabled; an address without one gets none.
void ValidateAddressBreakpoint(CNqBaseApp& app, DWORD linear) {
  if (!acceptBreakRegion(app, linear)) return;
  CPermBrkPointCollection& list = breakList();
  if (POSITION pos = list.Find(recordAt(linear, false))) {
    CPermBrkPointNode node = list.GetAt(pos);
    node.m_bEnable = node.IsEnabled() ? 0 : 1;
    list.SetAt(pos, node);
  }
  RedrawCodeWindows();
}

bool HasExecutedMarks(const CNqBaseApp& app) { return app.m_bHasExecutedMemory && app.m_pEmuSystemCmd; }

// The marks are reset only after the user answers Yes. Any other answer leaves them as they are.
void ClearExecutedMarks(CNqBaseApp& app) {
  if (!HasExecutedMarks(app)) return;
  if (app.DoMessageBox(app.LoadResourceString(IDS_CLEAR_EXECUTED_BITS), MB_YESNO | MB_ICONQUESTION, kNoHelp) != IDYES)
    return;
  // The wait cursor stands until the object goes out of scope, so it covers the whole reset.
  CWaitCursor wait;
  ResetExecutedMarks(app);
}

// The cast gives null for a missing main window or one of another class, and the call then does
// nothing.
void OpenBreakpointList(CNqBaseApp& app) {
  if (auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd)) frame->OnRunListBreakpoints();
}
