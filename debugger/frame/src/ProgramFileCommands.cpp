// File > Save program to file and File > Compare program and file: a range of the
// target's program memory written as Intel HEX or S-records (with the NVRAM image beside
// it on request), or compared with such a file, through the memory access objects.
#include <memory>

#include "FileCommandSteps.h"
#include "files/DataImageSavers.h"
#include "files/ProgramFileSavers.h"
#include "files/ProgramFileVerifiers.h"
#include "files/TargetDataImageMemory.h"
#include "files/TargetProgramMemory.h"
#include "frame/FileCommandDialogs.h"
#include "frame/MainFrame.h"
#include "frame/ViewFrames.h"
#include "platform/Path.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

namespace {

constexpr UINT kNoHelp = static_cast<UINT>(-1);
constexpr WORD kSaveAlways = 0x1, kSavePublics = 0x2, kSaveNvram = 0x4;

CNqBaseApp& app() { return *GetNqBaseApp(); }

// 7008 for a file that is neither HEX nor S-records: TRUE to go on without the transfer.
BOOL goOnWithoutTransfer() {
  return app().ShowMessageId(IDS_FILE_EXTENSION_NOT_SUPPORTED, MB_OKCANCEL | MB_ICONQUESTION, kNoHelp) == IDOK;
}

// The companion NVRAM image beside the program file: its folder and name, ".XNV" or ".SNV".
CString companionOf(const CString& path, const char* extension) {
  const std::string& p = path.str();
  const std::size_t dot = platform::extensionDot(p);
  return CString((dot == std::string::npos ? p : p.substr(0, dot)) + extension);
}

}  // namespace

int SaveProgramToFile(const CString& path, bool sRecords, unsigned flags, DWORD start, DWORD end, BOOL rangeGiven,
                bool nvram) {
  CNqBaseApp& a = app();
  if (!a.m_pCodeMem || !a.m_pGeneralMem || !a.m_pDataMem) return -1;
  CTargetProgramMemories memories(a);
  std::unique_ptr<CProgramFileSaver> saver;
  if (sRecords)
    saver = std::make_unique<CSRecordFileSaver>(path, flags, CCodeAddress(start), CCodeAddress(end), rangeGiven,
                                                memories.Memories());
  else
    saver = std::make_unique<CHexFileSaver>(path, flags, CCodeAddress(start), CCodeAddress(end), rangeGiven,
                                            memories.Memories());
  if (!saver->IsReady()) return -1;
  int result = saver->Save();
  if (result != 1 || !nvram) return result;
  CTargetDataImageMemory image(a);
  std::unique_ptr<CDataImageSaver> companion;
  if (sRecords)
    companion = std::make_unique<CSnvFileSaver>(companionOf(saver->m_strFileName, ".SNV"), image);
  else
    companion = std::make_unique<CXnvFileSaver>(companionOf(saver->m_strFileName, ".XNV"), image);
  return companion->IsReady() ? companion->Save() : -1;
}

int CompareProgramWithFile(const CString& path, bool sRecords, DWORD start, DWORD end) {
  CNqBaseApp& a = app();
  if (!a.m_pCodeMem || !a.m_pGeneralMem || !a.m_pDataMem) return -1;
  CTargetProgramMemories memories(a);
  std::unique_ptr<CProgramFileVerifier> verifier;
  if (sRecords)
    verifier = std::make_unique<CSRecordFileVerifier>(path, CCodeAddress(start), CCodeAddress(end), memories.Memories());
  else
    verifier = std::make_unique<CHexFileVerifier>(path, CCodeAddress(start), CCodeAddress(end), memories.Memories());
  return verifier->IsOpen() ? verifier->Verify() : -1;
}

void CMainFrame::OnFileSaveProgram() {
  CNqBaseApp& a = app();
  CSavePrgFileDialog dialog(CommandFileRequest(FALSE, IDS_SAVE_PROGRAM_TITLE, IDS_HEX_FILE_FILTER, "HEX",
                                               a.m_strProgramDir));
  dialog.m_bSavePublics = (a.m_wSaveOptions & kSavePublics) != 0;
  dialog.m_bSaveNvram = (a.m_wSaveOptions & kSaveNvram) != 0;
  DWORD start = 0, end = 0;
  while (ChooseFileAndCodeRange(dialog, true, &start, &end)) {
    const CString path = dialog.GetPathName();
    const std::string extension = UpperExtension(path);
    const BOOL rangeGiven = !dialog.m_strStart.IsEmpty() || !dialog.m_strEnd.IsEmpty();
    const unsigned flags = SAVE_DATA | (dialog.m_bSavePublics ? SAVE_SYMBOLS : 0u);
    a.m_wSaveOptions = kSaveAlways | (dialog.m_bSavePublics ? kSavePublics : 0) | (dialog.m_bSaveNvram ? kSaveNvram : 0);
    const bool hex = extension.empty() || extension == "HEX";
    CFileTransferBusy busy(*this);
    int result = 0;
    if (hex || extension == "S")
      result = SaveProgramToFile(path, !hex, flags, start, end, rangeGiven, dialog.m_bSaveNvram != 0);
    else if (!goOnWithoutTransfer())
      continue;
    if (result == 1) RememberRecentFile(*this, WithExtensionIfNone(path, "hex"));
    busy.EndBusy();
    UpdateDocumentsOf({g_pCodeTemplate, g_pGeneralTemplate, g_pDataTemplate, g_pDasmTemplate});
    return;
  }
}

void CMainFrame::OnFileCompareProgram() {
  CCompPrgFileDialog dialog(CommandFileRequest(TRUE, IDS_COMPARE_PROGRAM_TITLE, IDS_COMPARE_FILE_FILTER, "HEX",
                                               app().m_strProgramDir));
  DWORD start = 0, end = 0;
  while (ChooseFileAndCodeRange(dialog, false, &start, &end)) {
    const CString path = dialog.GetPathName();
    const std::string extension = UpperExtension(path);
    const bool hex = extension.empty() || extension == "HEX";
    CFileTransferBusy busy(*this);
    int result = -1;
    if (hex || extension == "S")
      result = CompareProgramWithFile(path, !hex, start, end);
    else if (!goOnWithoutTransfer())
      continue;
    if (result == 1) RememberRecentFile(*this, WithExtensionIfNone(path, "hex"));
    return;
  }
}
