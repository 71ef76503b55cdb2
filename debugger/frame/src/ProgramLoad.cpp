// The frame's program load: the questions, the load image armed so that a load without
// "keep flash" writes the whole code range and every physical segment up to the end
// address (blank bytes included), the shared download, the image released, the reset and
// the refresh. The program file's folder does not become the current folder: relative
// paths resolve against the file's own folder.
#include <sys/stat.h>

#include <cstring>

#include "files/DataImageLoaders.h"
#include "files/ProgramDownload.h"
#include "files/TargetDataImageMemory.h"
#include "files/TargetProgramMemory.h"
#include "frame/MainFrame.h"
#include "frame/ViewFrames.h"
#include "platform/Path.h"
#include "resources/VexoStrings.h"
#include "shell/DclLimits.h"
#include "shell/NqBaseApp.h"
#include "target/CodeMemoryAccess.h"
#include "target/DeviceAreas.h"
#include "target/ExecutedMemoryAccess.h"
#include "target/ExecutionCommand.h"
#include "target/GeneralMemoryAccess.h"
#include "target/TraceMemoryCommand.h"

namespace {

constexpr UINT kErrorStyle = MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr UINT kNoHelp = static_cast<UINT>(-1);

CNqBaseApp& app() { return *GetNqBaseApp(); }

bool fileExists(const CString& path) {
  struct stat st;
  return ::stat(path.GetString(), &st) == 0 && S_ISREG(st.st_mode);
}

// ".abs", ".hex", ".s" or another extension as written, "" for none.
std::string extensionOf(const std::string& path) {
  std::size_t dot = platform::extensionDot(path);
  return dot == std::string::npos ? std::string() : path.substr(dot);
}

bool isExtension(const std::string& extension, const char* wanted) {
  return platform::equalsNoCase(extension, wanted);
}

bool isProgramExtension(const std::string& extension) {
  return isExtension(extension, ".abs") || isExtension(extension, ".hex") || isExtension(extension, ".s");
}

// A name without a known extension gets ".abs" ("abs" after a bare ".").
CString completedPath(const CString& path) {
  std::string p = path.str();
  if (isProgramExtension(extensionOf(p))) return path;
  return CString(p + (!p.empty() && p.back() == '.' ? "abs" : ".abs"));
}

bool ask(UINT id, UINT type) {
  return app().ShowMessageId(id, type | MB_ICONQUESTION, kNoHelp) == IDOK;
}

void armImage(DWORD options, CCodeAddress end) {
  CNqBaseApp& a = app();
  const BYTE fill = (options & LOAD_FILL_ZERO) ? 0x00 : 0xFF;
  const bool keepFlash = (options & LOAD_KEEP_FLASH) != 0;
  const int lastSegment = static_cast<int>(end.GetLinear() >> 16);
  for (int s = 0; s <= lastSegment; ++s) {
    if (a.m_anImageOfSegment[s] == -1) {
      BYTE* buffer = new BYTE[0x10000];
      std::memset(buffer, fill, 0x10000);
      a.m_apImageBuffer[a.m_nImageBufferTop] = buffer;
      a.m_anImageOfSegment[s] = a.m_nImageBufferTop;
      if (s < lastSegment) ++a.m_nImageBufferTop;
    }
    if (!keepFlash && s >= 1 && s <= 7 && a.m_pGeneralMem) {
      const BYTE slot = static_cast<BYTE>(a.m_anImageOfSegment[s]);
      a.m_pGeneralMem->SetSegmentModifiedStart(slot, 0);
      a.m_pGeneralMem->SetSegmentModifiedEnd(slot, 0xFFFF);
    }
  }
  if (keepFlash || !a.m_pCodeMem) return;
  a.m_pCodeMem->SetModifiedLow(0);
  if (a.m_dwLastBlockStart != 0)
    a.m_pCodeMem->ReadProgramRange(a.m_dwFlashBlockSize + a.m_dwLastBlockStart - (a.m_wKeepOffset + a.m_wKeepSize),
                                   a.m_wKeepSize);
  a.m_pCodeMem->SetModifiedHigh(g_dwCodeMapEnd);
}

void releaseImage() {
  CNqBaseApp& a = app();
  for (int i = 0; i <= a.m_nImageBufferTop; ++i) {
    if (a.m_pGeneralMem && i >= 1) {
      a.m_pGeneralMem->FreeSegmentBuffer(static_cast<BYTE>(i));
      a.m_pGeneralMem->SetSegmentModifiedStart(static_cast<BYTE>(i), 0xFFFF);
      a.m_pGeneralMem->SetSegmentModifiedEnd(static_cast<BYTE>(i), 0);
    }
    delete[] a.m_apImageBuffer[i];
    a.m_apImageBuffer[i] = nullptr;
    a.m_anImageOfSegment[i] = -1;
  }
  if (a.m_pCodeMem) {
    a.m_pCodeMem->FreeLoadBuffer();
    a.m_pCodeMem->ClearLoadFlag();
    a.m_pCodeMem->SetModifiedLow(0xFFFF);
    a.m_pCodeMem->SetModifiedHigh(0);
  }
  a.m_nImageBufferTop = 0;
}

void resetAfterLoad() {
  CNqBaseApp& a = app();
  a.m_pExecCmd->Reset(0);
  a.m_pExecCmd->CheckBreakAfterGo(FALSE);
  if (a.m_bHasTrace && (a.m_wResetOptions & 0x4) && a.m_pTraceMemCmd) a.m_pTraceMemCmd->ClearTrace();
  if (a.m_bHasExecutedMemory && (a.m_wResetOptions & 0x2) && a.m_pEmuSystemCmd) {
    a.m_pEmuSystemCmd->ClearExecutedMemory();
    MarkStatusCoverageStale();
  }
}

void refreshAfterLoad(DWORD options) {
  if (CMainFrame::s_retitleCodeWindows) CMainFrame::s_retitleCodeWindows();
  UpdateDocumentsOf({g_pCodeTemplate, g_pDataTemplate, g_pGeneralTemplate, g_pDasmTemplate, g_pWatchTemplate,
                     g_pTraceTemplate, g_pTraceSimTemplate, g_pStackTemplate});
  // Other code: the W27 emulator's coverage figure is out of date.
  MarkStatusCoverageStale();
  UpdateStatusAll();
  if (!(options & LOAD_RESET)) return;
  // The reset set every register and moved the program counter.
  RedrawFirstViewsOf({g_pRegisterTemplate, g_pRegister2Template});
  UpdateDocumentsOf({g_pSfrTemplate, g_pSourceTemplate});
  RefreshInterruptWindows();
}

// The NVRAM image beside a HEX or S-record program, into data memory: its result replaces
// the program's; no image beside it is no error.
int loadCompanion(const CString& path, bool sRecords, int result) {
  CNqBaseApp& a = app();
  const CString companion = FindDataImageCompanion(path, sRecords);
  if (companion.IsEmpty()) return result;
  CTargetDataImageMemory memory(a);
  const CDataAddress start(DclLimits.dataStart), end(DclLimits.dataEnd);
  // Nothing else reaches the target while the image goes in.
  const BOOL wasBusy = a.m_bBusy;
  a.m_bBusy = 1;
  if (sRecords) {
    CRamSRecordFileLoader loader(companion, start, end, memory);
    if (loader.IsOpen()) result = loader.Load();
  } else {
    CRamHexFileLoader loader(companion, start, end, memory);
    if (loader.IsOpen()) result = loader.Load();
  }
  a.m_bBusy = wasBusy;
  return result;
}

// The source windows after an absolute file: the new program's first window, or the open
// ones reloaded when they are kept; while a macro runs, or without C-level debug
// information, none.
void showSourceWindows(const CString& path, DWORD options, int result, BOOL keep) {
  CNqBaseApp& a = app();
  CWaitCursor wait;
  if (!(options & LOAD_DEBUG_INFO) || !a.m_bDebugInfoLoaded || a.m_bMacroRunning) {
    CloseSourceWindows();
    a.m_WinPlacements.source.RemoveAll();
    return;
  }
  if (keep) {
    if (CMainFrame::s_reloadSourceViews) CMainFrame::s_reloadSourceViews();
  } else if (CMainFrame::s_openMainSourceWindow) {
    CMainFrame::s_openMainSourceWindow(path, result);
  } else {
    CloseSourceWindows();
  }
}

}  // namespace

BOOL CMainFrame::LoadProgramFile(CString path, DWORD options, CCodeAddress adrStart, CCodeAddress adrEnd,
                                 BOOL bKeepSourceWindows) {
  CNqBaseApp& a = app();
  m_nLoadResult = 0;
  const std::string extension = extensionOf(path.str());
  path = completedPath(path);
  if (!fileExists(path)) {
    a.ShowMessageId(IDS_FILE_NOT_FOUND, kErrorStyle, kNoHelp);
    return FALSE;
  }
  if ((options & LOAD_CLEAR_BREAKPOINTS) && CExecutionCommand::GetPermBrkPoint())
    CExecutionCommand::GetPermBrkPoint()->RemoveAll();
  if ((options & LOAD_CLEAR_TRACE) && a.m_bHasTrace && a.m_pTraceMemCmd) {
    a.m_wLoadOptions |= LOAD_CLEAR_TRACE;
    a.m_pTraceMemCmd->ClearTrace();
  }
  const bool hexOrS = isExtension(extension, ".hex") || isExtension(extension, ".s");
  // A script cannot answer: its load goes on, as the flash question below does.
  if (!g_strProgramName.IsEmpty() && hexOrS && a.m_bCodeChangeWarning && !a.m_bMacroRunning &&
      !ask(IDS_CODE_CHANGE_WARNING, MB_OKCANCEL))
    return FALSE;
  if (a.m_nIceType == 5 && (a.m_dwChipFlags & 1) && a.m_bProgramDownloaded && (options & LOAD_CONTENT) &&
      !a.m_bMacroRunning && !ask(IDS_FLASH_PROGRAM_ERASED_QUESTION, MB_OKCANCEL))
    return FALSE;

  a.EnableViewFrames(FALSE);
  armImage(options, adrEnd);
  int result = 0;
  if (a.m_pCodeMem && a.m_pGeneralMem && a.m_pDataMem) {
    CTargetProgramMemories memories(a);
    result = ::LoadProgramFile(a, path, options, adrStart, adrEnd, memories.Memories());
    if (result != 0 && hexOrS) result = loadCompanion(path, isExtension(extension, ".s"), result);
  }
  releaseImage();
  m_nLoadResult = result;
  // A load that failed or was stopped has said why: the target is not reset and the
  // windows are not refreshed.
  if (result != 1) {
    a.EnableViewFrames(TRUE);
    return TRUE;
  }
  if (options & (LOAD_CONTENT | LOAD_SYMBOLS)) a.m_bProgramDownloaded = 1;
  if (options & LOAD_RESET) resetAfterLoad();
  if (options & LOAD_COVERAGE_RANGE) {
    DWORD first = 0, last = 0;
    a.m_nCoverageStart = a.FindFirstLoadedCode(&first) ? first : 0;
    a.m_nCoverageEnd = a.FindLastLoadedCode(&last) ? last : 0;
  }
  if (options & LOAD_DEBUG_INFO) g_strProgramPath = path;
  if (extension.empty() || isExtension(extension, ".abs")) showSourceWindows(path, options, result, bKeepSourceWindows);
  refreshAfterLoad(options);
  a.EnableViewFrames(TRUE);
  return TRUE;
}

BOOL CMainFrame::LoadProjectProgram(const CString& path, DWORD options) {
  // The project's own window records decide which source windows open.
  return LoadProgramFile(path, options, GetDclCodeAreaStart(), CCodeAddress(g_dwCodeEnd), TRUE);
}
