// Files that reach the debugger by name (the command line, the recent-file list, a
// dropped file), routed by their extension (compared without regard to case). A program
// takes the option word of its kind with the user's load settings copied in. The program
// folder does not become the current folder: relative names in a file resolve against
// its own folder.
#include <string>

#include "FileCommandSteps.h"
#include "frame/MainFrame.h"
#include "platform/Path.h"
#include "project/ProjectCommands.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/DeviceAreas.h"

namespace {

constexpr UINT kNoHelp = static_cast<UINT>(-1);

CNqBaseApp& app() { return *GetNqBaseApp(); }

bool idle() {
  const CNqBaseApp& a = app();
  return !a.m_bRunning && !a.m_bStepping && !a.m_bBusy && !a.m_bMacroRunning;
}

bool is(const std::string& extension, const char* wanted) { return platform::equalsNoCase(extension, wanted); }

}  // namespace

WORD ByNameLoadOptions(const std::string& extension, WORD lastOptions, BOOL hasTrace) {
  constexpr WORD kCopied = LOAD_CLEAR_BREAKPOINTS | LOAD_RESET | LOAD_FILL_ZERO | LOAD_KEEP_FLASH | LOAD_COVERAGE_RANGE;
  WORD options = is(extension, ".abs") ? 0x000F : 0x000B;
  options |= lastOptions & kCopied;
  if ((lastOptions & LOAD_CLEAR_TRACE) && hasTrace) options |= LOAD_CLEAR_TRACE;
  return options;
}

void CMainFrame::OpenFileByName(const std::string& path) {
  CNqBaseApp& a = app();
  const std::size_t dot = platform::extensionDot(path);
  const std::string extension = dot == std::string::npos ? std::string() : path.substr(dot);
  const CString name(path);
  // A second script while one runs is the driver's to refuse, with its message: nothing
  // changes, and the user learns why.
  if (a.m_bMacroRunning && is(extension, ".mcr")) {
    RunMacroAndRemember(name);
    return;
  }
  if (!idle()) return;
  if (is(extension, ".abs") || is(extension, ".hex") || is(extension, ".s")) {
    a.m_wLoadOptions = ByNameLoadOptions(extension, a.m_wLoadOptions, a.m_bHasTrace);
    if (!LoadProgramFile(name, a.m_wLoadOptions, GetDclCodeAreaStart(), CCodeAddress(g_dwCodeEnd), FALSE) ||
        m_nLoadResult != 1)
      return;
  } else if (is(extension, ".ram")) {
    DATARANGE range;
    GetDataRamBounds(range);
    if (DWORD high = 0; GetHighestRamAddress(high)) {
      if (range.start.GetLinear() > high || range.end.GetLinear() > high) {
        a.ShowMessageId(IDS_ADDRESS_OUT_OF_RANGE, MB_ICONSTOP | MB_SYSTEMMODAL, kNoHelp);
        return;
      }
      range.end = CDataAddress(high);
    }
    CFileTransferBusy busy(*this);
    LoadRamDataFile(name, range);
  } else if (is(extension, ".wi")) {
    if (!s_loadWatchItemFile) {
      a.ShowMessageId(IDS_WATCH_FILE_NOT_READ, MB_ICONEXCLAMATION | MB_SYSTEMMODAL, kNoHelp);
      return;
    }
    if (s_loadWatchItemFile(name) != 1) return;
  } else if (is(extension, ".pnq")) {
    if (!project::OpenProjectByName(a, name)) return;
    TakeOverProjectCounts();
  } else if (is(extension, ".mcr")) {
    RunMacroAndRemember(name);
    return;
  }
  RememberRecentFile(*this, name);
}

void CMainFrame::TakeOverProjectCounts() {
  TakeOverPassCounts(FALSE, true);
  const int kind = app().m_nIceType;
  if (kind == 7 || kind == 8) TakeOverTraceModeCounts();
}
