// File > Load program file: the load dialog with the options of the last load, the
// address range checked, the option word rebuilt, then the frame's load; and the File
// menu's recent-file entries.
#include "FileCommandSteps.h"
#include "frame/LoadProgramDialog.h"
#include "frame/MainFrame.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutionCommand.h"

namespace {

CNqBaseApp& app() { return *GetNqBaseApp(); }

// The reverse of optionsOf: the stored word's bits become the dialog's check boxes and its two
// either-or choices, where index 1 stands for the set bit.
void presetOptions(CLoadPrgFileDialog& dialog, WORD options) {
  dialog.m_bLoadCode = (options & LOAD_CONTENT) != 0;
  dialog.m_bLoadDebug = (options & LOAD_SYMBOLS) != 0;
  dialog.m_bClearBreak = (options & LOAD_CLEAR_BREAKPOINTS) != 0;
  dialog.m_bReset = (options & LOAD_RESET) != 0;
  dialog.m_bClearTrace = (options & LOAD_CLEAR_TRACE) != 0;
  dialog.m_nBlankValue = (options & LOAD_FILL_ZERO) ? 1 : 0;
  dialog.m_nBlankKind = (options & LOAD_KEEP_FLASH) ? 1 : 0;
  dialog.m_bCoverage = (options & LOAD_COVERAGE_RANGE) != 0;
  dialog.m_bNoClearBreak = app().m_nDebugMode != 0;
}

// The word the dialog's choices make: the application keeps it, the load uses it.
DWORD optionsOf(const CLoadPrgFileDialog& dialog, bool absolute) {
  CNqBaseApp& a = app();
  DWORD options = 0;
  if (dialog.m_bLoadCode) options |= LOAD_CONTENT;
  // For an absolute file this adds three bits, for other files two, as LOAD_DEBUG_INFO is left
  // out.
  if (dialog.m_bLoadDebug) options |= LOAD_CLEAR_SYMBOLS | LOAD_SYMBOLS | (absolute ? DWORD{LOAD_DEBUG_INFO} : 0);
  if (dialog.m_nBlankValue == 1) options |= LOAD_FILL_ZERO;
  if (dialog.m_nBlankKind == 1) options |= LOAD_KEEP_FLASH;
  // Outside debug mode 0 a ticked box has no effect, and since this word is also stored, the next
  // dialog starts without the tick.
  if (dialog.m_bClearBreak && a.m_nDebugMode == 0) options |= LOAD_CLEAR_BREAKPOINTS;
  if (dialog.m_bClearTrace && a.m_bHasTrace) options |= LOAD_CLEAR_TRACE;
  if (dialog.m_bCoverage && (a.m_nIceType == 4 || a.m_nIceType == 8)) options |= LOAD_COVERAGE_RANGE;
  if (dialog.m_bReset) options |= LOAD_RESET;
  return options;
}

}  // namespace

void CMainFrame::OnFileLoadProgram() {
  CNqBaseApp& a = app();
  CLoadPrgFileDialog dialog(CommandFileRequest(TRUE, IDS_LOAD_PROGRAM_TITLE, IDS_PROGRAM_FILE_FILTER, "ABS",
                                               a.m_strProgramDir));
  presetOptions(dialog, a.m_wLoadOptions);
  DWORD start = 0, end = 0;
  if (!ChooseFileAndCodeRange(dialog, false, &start, &end)) return;
  const CString path = dialog.GetPathName();
  const std::string extension = UpperExtension(path);
  // A name without an extension counts as absolute: "prog" and "prog.abs" do, "prog.hex" does not.
  const bool absolute = extension.empty() || extension == "ABS";
  DWORD options = optionsOf(dialog, absolute);
  // Kept before the load starts, so the choices survive a load that fails; the load itself gets
  // the full DWORD.
  a.m_wLoadOptions = static_cast<WORD>(options);
  // Done only after the dialog was accepted, so a cancel leaves the breakpoint list as it was.
  if ((options & LOAD_CLEAR_BREAKPOINTS) && CExecutionCommand::GetPermBrkPoint())
    CExecutionCommand::GetPermBrkPoint()->RemoveAll();
  a.m_bBusy = 1;
  m_wndToolBar.OnUpdateCmdUI(this, FALSE);
  LoadProgramFile(path, options, CCodeAddress(start), CCodeAddress(end), FALSE);
  a.m_bBusy = 0;
  // Tested after LoadProgramFile, and only the result 1 puts the file on the recent list; "prog"
  // goes there as "prog.abs".
  if (m_nLoadResult == 1) RememberRecentFile(*this, WithExtensionIfNone(path, "abs"));
}

void CMainFrame::UpdateFileMenu() {
  // Runs the popup handler directly, so the File menu, first in the menu bar, is brought up to
  // date without being opened.
  if (CMenu* file = GetMenu().GetSubMenu(0)) OnInitMenuPopup(file);
}
