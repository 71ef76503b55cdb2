#include "macrorun/MacroProgramFileCommands.h"

#include "files/ProgramFileSavers.h"
#include "frame/FileTransfers.h"
#include "frame/ViewFrames.h"
#include "macrorun/MacroAddressChecks.h"
#include "macrorun/MacroFileNames.h"
#include "macrorun/MacroLog.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/AddressRanges.h"
#include "target/DeviceAreas.h"
#include "target/ExecutionCommand.h"

namespace {

constexpr int kCodeLoadProgram = 303, kCodeSaveProgram = 304, kCodeVerifyProgram = 305;
constexpr int kKindNoSymbols = 700, kKindNoCode = 701, kKindClearBreakpoints = 702, kKindReset = 705,
              kKindNoTargetCheck = 709, kKindNvram = 706;
constexpr int kKindHex = 290, kKindSRecords = 291, kKindStart = 320;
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

DWORD valueOf(const MacroParam& param) { return static_cast<DWORD>(param.value); }

bool withinCodeEnd(CMainFrame& frame, DWORD address) { return CheckMacroAddressWithin(frame, address, 0, g_dwCodeEnd); }

bool endsWithDot(const CString& path) { return !path.str().empty() && path.str().back() == '.'; }

// SAV file HEX|S [[start end]] {/NS /NV}: the code area's start to the code end unless a
// range is given. A name ending in "." goes on the recent-file list with the form's
// extension, any other as written, and only when the file was saved.
void MacroSaveProgram(CMainFrame& frame, MacroInfo& info) {
  const CArray<MacroParam>& params = info.params;
  if (params.IsEmpty()) return;
  DWORD start = GetDclCodeAreaStart().GetLinear(), end = g_dwCodeEnd;
  bool symbols = true, nvram = false, hex = true;
  BOOL rangeGiven = FALSE;
  CString path = MacroFilePath(frame.m_strMacroFolder, params[0].text);
  for (int i = 1; i < params.GetSize(); ++i) {
    switch (params[i].kind) {
      case kKindStart:
        start = valueOf(params[i]);
        if (!withinCodeEnd(frame, start)) return;
        end = i + 1 < params.GetSize() ? valueOf(params[++i]) : 0;
        if (!withinCodeEnd(frame, end) || !CheckMacroRangeOrder(frame, start, end)) return;
        rangeGiven = TRUE;
        break;
      case kKindHex: hex = true; break;
      case kKindSRecords: hex = false; break;
      case kKindNoSymbols: symbols = false; break;
      case kKindNvram: nvram = true; break;
      default: break;
    }
  }
  const unsigned flags = SAVE_DATA | (symbols ? unsigned{SAVE_SYMBOLS} : 0u);
  if (SaveProgramToFile(path, !hex, flags, start, end, rangeGiven, nvram) == 1) {
    if (endsWithDot(path)) path += hex ? "hex" : "s";
    RememberRecentFile(frame, path);
  }
  UpdateDocumentsOf({g_pCodeTemplate, g_pGeneralTemplate, g_pDataTemplate, g_pDasmTemplate});
}

// A VER range address: within the code end, and code memory of segment 0 or a code range
// of the physical segments.
bool verifiableAddress(CMainFrame& frame, DWORD address) {
  if (!withinCodeEnd(frame, address)) return false;
  CNqBaseApp& a = *GetNqBaseApp();
  if (address < 0x10000) {
    CCodeAddress code(address);
    if (a.CheckCodeArea(&code)) return true;
    MacroLogError(frame, IDS_REGION_REFUSED);
    return false;
  }
  CGeneralAddress general(address);
  if (!a.CheckGeneralArea(&general)) {
    MacroLogError(frame, platform::format("\r\n%05XH : ", address), IDS_REGION_REFUSED);
    return false;
  }
  switch (general.m_wKind) {
    case MAP_SYSTEM_CODE: case MAP_USER_CODE: case MAP_SYSTEM_CODE_DATA: case MAP_USER_CODE_DATA:
    case MAP_SYSTEM_CODE_TABLE: case MAP_USER_CODE_TABLE: case MAP_MASK_OPTION:
      return true;
    default:
      MacroLogError(frame, IDS_REGION_REFUSED);
      return false;
  }
}

// VER file [[start end]]: an ".s" file (any case) against the S-record verifier, any
// other name against the Intel HEX one, which refuses what it cannot read.
void MacroVerifyProgram(CMainFrame& frame, MacroInfo& info) {
  const CArray<MacroParam>& params = info.params;
  if (params.IsEmpty()) return;
  DWORD start = GetDclCodeAreaStart().GetLinear(), end = g_dwCodeEnd;
  const CString path = MacroFilePath(frame.m_strMacroFolder, params[0].text);
  for (int i = 1; i < params.GetSize(); ++i) {
    if (params[i].kind != kKindStart) continue;
    start = valueOf(params[i]);
    if (!verifiableAddress(frame, start)) return;
    end = i + 1 < params.GetSize() ? valueOf(params[++i]) : 0;
    if (!verifiableAddress(frame, end) || !CheckMacroRangeOrder(frame, start, end)) return;
  }
  const std::size_t dot = platform::extensionDot(path.str());
  const bool sRecords = dot != std::string::npos && platform::equalsNoCase(path.str().substr(dot), ".s");
  CompareProgramWithFile(path, sRecords, start, end);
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

void AddProgramFileCommands(std::map<int, MacroBody>& bodies) {
  bodies[kCodeLoadProgram] = MacroLoadProgram;
  bodies[kCodeSaveProgram] = MacroSaveProgram;
  bodies[kCodeVerifyProgram] = MacroVerifyProgram;
}
