#include "macrorun/MacroProjectLogCommands.h"

#include <cstring>

#include "log/LogView.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroFileNames.h"
#include "platform/Path.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "shell/VexoProfile.h"

namespace {

constexpr int kCodeLoadProject = 100, kCodeSaveProject = 101, kCodeSaveLog = 1202;
constexpr int kKindAppend = 712;

// SAVELOG file [/AP]. "%LOADFILE%" is matched whole and case-sensitive; with no program
// loaded it names no file, and nothing is written.
void MacroSaveLog(CMainFrame& frame, MacroInfo& info) {
  const CArray<MacroParam>& params = info.params;
  if (params.IsEmpty() || !frame.m_pLogView) return;
  CString path;
  if (params[0].text && std::strcmp(params[0].text, "%LOADFILE%") == 0) {
    const std::string& program = g_strProgramPath.str();
    if (program.empty()) {
      GetNqBaseApp()->ShowMessageId(IDS_CANNOT_WRITE_FILE, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
      return;
    }
    path = program.substr(0, platform::extensionDot(program)) + ".log";
  } else {
    path = MacroFilePath(frame.m_strMacroFolder, params[0].text);
  }
  BOOL append = FALSE;
  for (int i = 1; i < params.GetSize(); ++i)
    if (params[i].kind == kKindAppend) append = TRUE;
  frame.m_pLogView->SaveLogTo(path, append);
}

// PJLOD file: the project read as it is named (no extension added) becomes the one start-up
// reloads, and its condition lists keep what the last break left, as when a project is
// opened by name. A project refused or of another debugger changes nothing here.
void MacroLoadProject(CMainFrame& frame, MacroInfo& info) {
  if (info.params.IsEmpty()) return;
  CNqBaseApp& a = *GetNqBaseApp();
  const CString path = MacroFilePath(frame.m_strMacroFolder, info.params[0].text);
  if (a.ReadProjectFile(path, 0) != 1) return;
  WriteSetting(a, TextSetting::ProjectFile, path);
  frame.TakeOverProjectCounts();
}

// PJSAV file: the writer reports its own failure; the profile and the list stay.
void MacroSaveProject(CMainFrame& frame, MacroInfo& info) {
  if (info.params.IsEmpty()) return;
  GetNqBaseApp()->WriteProjectFile(MacroFilePath(frame.m_strMacroFolder, info.params[0].text));
}

}  // namespace

void AddProjectLogCommands(std::map<int, MacroBody>& bodies) {
  bodies[kCodeLoadProject] = MacroLoadProject;
  bodies[kCodeSaveProject] = MacroSaveProject;
  bodies[kCodeSaveLog] = MacroSaveLog;
}
