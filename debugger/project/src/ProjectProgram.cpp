#include "project/ProjectProgram.h"

#include <filesystem>

#include "platform/Path.h"
#include "platform/ui/Wnd.h"
#include "project/ProjectTargetRecords.h"
#include "resources/VexoStrings.h"
#include "shell/ManagedView.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutedMemoryAccess.h"
#include "target/ExecutionCommand.h"
#include "target/TraceMemoryCommand.h"

namespace project {

namespace {

constexpr UINT kNoHelp = static_cast<UINT>(-1);
constexpr ULONGLONG kChipFlashWarning = ULONGLONG{1} << 16;

bool IsLoadable(const std::string& path) {
  const std::size_t dot = platform::extensionDot(path);
  if (dot == std::string::npos) return true;
  const std::string extension = path.substr(dot);
  return platform::equalsNoCase(extension, ".abs") || platform::equalsNoCase(extension, ".hex") ||
         platform::equalsNoCase(extension, ".s");
}

// Stored paths keep their "\" separators; a relative one is the project folder's.
std::string Resolve(const std::string& stored, const std::string& projectFolder) {
  const std::filesystem::path path(platform::nativePath(stored));
  if (path.is_absolute() || projectFolder.empty()) return path.string();
  return (std::filesystem::path(projectFolder) / path).lexically_normal().string();
}

void ResetAfterLoad(CNqBaseApp& app) {
  if (!app.m_pExecCmd) return;
  app.m_pExecCmd->Reset(0);
  app.m_pExecCmd->CheckBreakAfterGo(FALSE);
  if (app.m_bHasTrace && (app.m_wResetOptions & 0x4) && app.m_pTraceMemCmd) app.m_pTraceMemCmd->ClearTrace();
  if (app.m_pEmuSystemCmd && (app.m_wResetOptions & 0x2)) {
    app.m_pEmuSystemCmd->ClearExecutedMemory();
    MarkStatusCoverageStale();
  }
}

}  // namespace

int ApplyProgram(CNqBaseApp& app, const ProjectTarget& t, const std::string& projectFolder) {
  if (!t.hasProgram || app.m_bProgramFromOutside) return 1;
  g_strProgramName = t.programName.c_str();
  g_strProgramPath = t.programPath.c_str();
  if (t.programPath.empty()) return 1;
  if (app.m_nIceType == 5 && (app.m_qwChipId & kChipFlashWarning) && app.m_bFlashProgrammed &&
      (app.m_wLoadOptions & 0x1) && !app.m_bMacroRunning &&
      app.ShowMessageId(IDS_FLASH_PROGRAM_ERASED_QUESTION, MB_OKCANCEL | MB_ICONQUESTION, kNoHelp) != IDOK)
    return 2;
  if (!IsLoadable(t.programPath)) {
    const int answer = app.ShowMessageId(IDS_FILE_EXTENSION_NOT_SUPPORTED, MB_OKCANCEL, kNoHelp);
    return answer == IDOK ? 0 : 1;
  }
  auto* loader = dynamic_cast<CProjectProgramLoader*>(app.m_pMainWnd);
  if (!loader) return 1;
  if (!loader->LoadProjectProgram(Resolve(t.programPath, projectFolder).c_str(), app.m_wLoadOptions)) return 0;
  if (app.m_wLoadOptions & 0x3) app.m_bFlashProgrammed = 1;
  if (!app.m_bProjectReadPending) ResetAfterLoad(app);
  return 1;
}

}  // namespace project
