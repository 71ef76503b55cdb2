// File > Load program file: the load dialog with the options of the last load, the
// address range checked, the option word rebuilt, then the frame's load; and the File
// menu's recent-file entries.
#include "frame/LoadProgramDialog.h"
#include "frame/MainFrame.h"
#include "platform/Path.h"
#include "platform/ui/RecentFileList.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/AnlyExpVexo.h"
#include "target/DeviceAreas.h"
#include "target/ExecutionCommand.h"
#include "target/RegisterCommand.h"

namespace {

constexpr UINT kErrorStyle = MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr UINT kNoHelp = static_cast<UINT>(-1);

CNqBaseApp& app() { return *GetNqBaseApp(); }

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

// The address of a field: its default when empty, else the evaluated text (FALSE after
// the evaluator's message).
BOOL fieldAddress(const CString& text, DWORD fallback, DWORD scope, DWORD* address) {
  if (text.IsEmpty()) {
    *address = fallback;
    return TRUE;
  }
  if (!g_pAnlyExp->ExpAddress(text, scope)) {
    app().ShowMessageId(static_cast<UINT>(g_pAnlyExp->GetErrNo()), kErrorStyle, kNoHelp);
    return FALSE;
  }
  *address = static_cast<DWORD>(g_pAnlyExp->GetAddress());
  return TRUE;
}

// The word the dialog's choices make: the application keeps it, the load uses it.
DWORD optionsOf(const CLoadPrgFileDialog& dialog, bool absolute) {
  CNqBaseApp& a = app();
  DWORD options = 0;
  if (dialog.m_bLoadCode) options |= LOAD_CONTENT;
  if (dialog.m_bLoadDebug) options |= LOAD_CLEAR_SYMBOLS | LOAD_SYMBOLS | (absolute ? DWORD{LOAD_DEBUG_INFO} : 0);
  if (dialog.m_nBlankValue == 1) options |= LOAD_FILL_ZERO;
  if (dialog.m_nBlankKind == 1) options |= LOAD_KEEP_FLASH;
  if (dialog.m_bClearBreak && a.m_nDebugMode == 0) options |= LOAD_CLEAR_BREAKPOINTS;
  if (dialog.m_bClearTrace && a.m_bHasTrace) options |= LOAD_CLEAR_TRACE;
  if (dialog.m_bCoverage && (a.m_nIceType == 4 || a.m_nIceType == 8)) options |= LOAD_COVERAGE_RANGE;
  if (dialog.m_bReset) options |= LOAD_RESET;
  return options;
}

}  // namespace

void CMainFrame::OnFileLoadProgram() {
  CNqBaseApp& a = app();
  FileDialogRequest request;
  request.title = a.LoadResourceString(IDS_LOAD_PROGRAM_TITLE);
  request.filter = a.LoadResourceString(IDS_PROGRAM_FILE_FILTER);
  request.defaultExt = "ABS";
  request.initialFolder = a.m_strProgramDir;
  CLoadPrgFileDialog dialog(request);
  presetOptions(dialog, a.m_wLoadOptions);
  CPcAddress pc;
  a.m_pRegisterCmd->GetPC(pc);
  for (;;) {
    if (dialog.DoModal() != IDOK) return;
    const CString path = dialog.GetPathName();
    std::size_t dot = platform::extensionDot(path.str());
    const std::string extension = dot == std::string::npos ? "" : path.str().substr(dot);
    DWORD start = 0, end = 0;
    if (!fieldAddress(dialog.m_strStart, GetDclCodeAreaStart().GetLinear(), pc.GetLinear(), &start) ||
        !fieldAddress(dialog.m_strEnd, g_dwCodeEnd, pc.GetLinear(), &end))
      continue;
    if (start > g_dwCodeEnd || end > g_dwCodeEnd) {
      a.ShowMessageId(IDS_ADDRESS_OUT_OF_RANGE, kErrorStyle, kNoHelp);
      continue;
    }
    if (start > end) {
      a.ShowMessageId(IDS_START_ABOVE_END, kErrorStyle, kNoHelp);
      continue;
    }
    if (!dialog.m_strStart.IsEmpty()) a.AddAddressHistory(dialog.m_strStart);
    if (!dialog.m_strEnd.IsEmpty()) a.AddAddressHistory(dialog.m_strEnd);
    const bool absolute = extension.empty() || platform::equalsNoCase(extension, ".abs");
    DWORD options = optionsOf(dialog, absolute);
    a.m_wLoadOptions = static_cast<WORD>(options);
    if ((options & LOAD_CLEAR_BREAKPOINTS) && CExecutionCommand::GetPermBrkPoint())
      CExecutionCommand::GetPermBrkPoint()->RemoveAll();
    a.m_bBusy = 1;
    m_wndToolBar.OnUpdateCmdUI(this, FALSE);
    LoadProgramFile(path, options, CCodeAddress(start), CCodeAddress(end), FALSE);
    a.m_bBusy = 0;
    if (m_nLoadResult == 1 && a.m_pRecentFileList) {
      a.m_pRecentFileList->Add(path);
      UpdateFileMenu();
    }
    return;
  }
}

void CMainFrame::UpdateFileMenu() {
  if (CMenu* file = GetMenu().GetSubMenu(0)) OnInitMenuPopup(file);
}
