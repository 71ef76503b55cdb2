#include "macrorun/MacroProgramFileCommands.h"

#include "macrorun/MacroFileNames.h"
#include "platform/Path.h"
#include "shell/NqBaseApp.h"
#include "target/DeviceAreas.h"
#include "target/ExecutionCommand.h"

namespace {

constexpr int kCodeLoadProgram = 303;
constexpr int kKindNoSymbols = 700, kKindNoCode = 701, kKindClearBreakpoints = 702, kKindReset = 705,
              kKindNoTargetCheck = 709;
// What a script's load takes over from the last load options; the rest is the line's.
constexpr DWORD kCopiedLoadOptions = LOAD_CLEAR_TRACE | LOAD_FILL_ZERO | LOAD_KEEP_FLASH | LOAD_COVERAGE_RANGE;

// An option among the parameters after the file name.
bool hasOption(const CArray<MacroParam>& params, int kind) {
  for (int i = 1; i < params.GetSize(); ++i)
    if (params[i].kind == kind) return true;
  return false;
}

bool isAbsoluteFile(const std::string& path) {
  const std::size_t dot = platform::extensionDot(path);
  return dot == std::string::npos || platform::equalsNoCase(path.substr(dot), ".abs");
}

// LOD file {/NS /N /B /R /NT}. /B empties the breakpoint list before the load, so it is
// empty even when the load then fails.
void MacroLoadProgram(CMainFrame& frame, MacroInfo& info) {
  const CArray<MacroParam>& params = info.params;
  if (params.IsEmpty()) return;
  const CString path = MacroFilePath(frame.m_strMacroFolder, params[0].text);
  CPermBrkPointCollection* breakpoints = CExecutionCommand::GetPermBrkPoint();
  if (hasOption(params, kKindClearBreakpoints) && breakpoints && !breakpoints->IsEmpty()) breakpoints->RemoveAll();
  frame.LoadProgramFile(path, MacroLoadFlags(path, params, GetNqBaseApp()->m_wLoadOptions), GetDclCodeAreaStart(),
                        CCodeAddress(g_dwCodeEnd), FALSE);
}

}  // namespace

DWORD MacroLoadFlags(const CString& path, const CArray<MacroParam>& params, WORD loadOptions) {
  DWORD flags = loadOptions & kCopiedLoadOptions;
  if (!hasOption(params, kKindNoSymbols))
    flags |= LOAD_SYMBOLS | LOAD_CLEAR_SYMBOLS | (isAbsoluteFile(path.str()) ? DWORD{LOAD_DEBUG_INFO} : DWORD{0});
  if (!hasOption(params, kKindNoCode)) flags |= LOAD_CONTENT;
  if (hasOption(params, kKindNoTargetCheck)) flags |= LOAD_NO_TARGET_CHECK;
  if (hasOption(params, kKindReset)) flags |= LOAD_RESET;
  return flags;
}

void AddProgramFileCommands(std::map<int, MacroBody>& bodies) { bodies[kCodeLoadProgram] = MacroLoadProgram; }
