// File > Load RAM data file, File > Save RAM data to file, and the ICE configuration
// data file (command 33112): a data-memory range between the target and a file of
// S-records whose head carries a comment, through the data image loader and saver.
#include <memory>

#include "FileCommandSteps.h"
#include "files/DataImageLoaders.h"
#include "files/DataImageSavers.h"
#include "files/TargetDataImageMemory.h"
#include "frame/FileCommandDialogs.h"
#include "frame/MainFrame.h"
#include "frame/ViewFrames.h"
#include "platform/Path.h"
#include "platform/ui/FileDialog.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/AnlyExpVexo.h"
#include "target/ExecutionCommand.h"

namespace {

constexpr UINT kNoHelp = static_cast<UINT>(-1);

CNqBaseApp& app() { return *GetNqBaseApp(); }

CString lowerFileName(const CString& path) {
  std::string name = platform::fileNameOf(path.str());
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return CString(name);
}

// The data windows' titles take the file's name; they, the watch windows, the
// physical-segment windows and the stack windows (the stack lies in data memory) show
// the new bytes.
void refreshAfterRamLoad(const CString& name) {
  if (CMainFrame::s_retitleDataWindows) CMainFrame::s_retitleDataWindows(name);
  UpdateDocumentsOf({g_pDataTemplate, g_pWatchTemplate, g_pGeneralTemplate, g_pStackTemplate});
}

}  // namespace

int SaveRamDataToFile(const CString& path, DWORD start, DWORD end, const CString& comment, BOOL rangeGiven,
                      bool sfrOnly) {
  CNqBaseApp& a = app();
  if (!a.m_pDataMem) return -1;
  CTargetDataImageMemory memory(a);
  std::unique_ptr<CRamDataFileSaver> saver;
  if (sfrOnly)
    saver = std::make_unique<CSfrSRecordFileSaver>(path, CDataAddress(start), CDataAddress(end), comment, rangeGiven,
                                                   memory);
  else
    saver = std::make_unique<CRamSRecordFileSaver>(path, CDataAddress(start), CDataAddress(end), comment, rangeGiven,
                                                   memory);
  return saver->IsReady() ? saver->Save() : -1;
}

int CMainFrame::LoadRamDataFile(const CString& path, const DATARANGE& range) {
  CNqBaseApp& a = app();
  if (!a.m_pDataMem) return 0;
  CTargetDataImageMemory memory(a);
  CRamSRecordFileLoader loader(path, range.start, range.end, memory);
  if (!loader.IsOpen()) return 0;
  const int result = loader.Load();
  if (result == 1) g_strRamDataName = lowerFileName(loader.m_strFileName);
  refreshAfterRamLoad(g_strRamDataName);
  return result;
}

void CMainFrame::OnFileLoadRamData() {
  CLoadDataFileDialog dialog(CommandFileRequest(TRUE, IDS_LOAD_RAM_DATA_TITLE, IDS_RAM_DATA_FILE_FILTER, "ram",
                                                app().m_strRamDataDir));
  DATARANGE defaults, range;
  GetDataRamBounds(defaults);
  if (!ChooseFileAndDataRange(*this, dialog, false, defaults, &range)) return;
  CFileTransferBusy busy(*this);
  const CString path = dialog.GetPathName();
  if (LoadRamDataFile(path, range) == 1) RememberRecentFile(*this, WithExtensionIfNone(path, "ram"));
}

void CMainFrame::OnFileSaveRamData() {
  CNqBaseApp& a = app();
  CSaveDataFileDialog dialog(CommandFileRequest(FALSE, IDS_SAVE_RAM_DATA_TITLE, IDS_SAVE_RAM_DATA_FILTER, "ram",
                                                a.m_strRamDataDir));
  DATARANGE defaults, range;
  GetDataMapBounds(defaults);
  if (!ChooseFileAndDataRange(*this, dialog, true, defaults, &range)) return;
  CFileTransferBusy busy(*this);
  const CString path = dialog.GetPathName();
  const BOOL rangeGiven = !dialog.m_strStart.IsEmpty() || !dialog.m_strEnd.IsEmpty();
  if (SaveRamDataToFile(path, range.start, range.end, dialog.m_strComment, rangeGiven, false) == 1)
    RememberRecentFile(*this, WithExtensionIfNone(path, "ram"));
}

void CMainFrame::OnFileLoadIcd() {
  CNqBaseApp& a = app();
  CFileDialog dialog(TRUE, "icd", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     a.LoadResourceString(IDS_ICD_FILE_FILTER), this);
  const CString title = a.LoadResourceString(IDS_LOAD_ICD_TITLE);
  dialog.m_ofn.lpstrTitle = title;
  // The emulator starts from its reset state whatever the user then chooses.
  if (a.m_pExecCmd) a.m_pExecCmd->Reset(0);
  if (dialog.DoModal() != IDOK) return;
  LoadIcdFile(dialog.GetPathName());
}

void CMainFrame::LoadIcdFile(const CString& path) {
  CNqBaseApp& a = app();
  const DWORD scope = ProgramCounterScope();
  DWORD start = 0x100000, end = 0xFFFFFF;
  if (!FieldAddress("0x100000", start, scope, &start) || !FieldAddress("0xFFFFFF", end, scope, &end)) return;
  CFileTransferBusy busy(*this);
  if (!a.m_pDataMem) return;
  CTargetDataImageMemory memory(a);
  CRamSRecordFileLoader loader(path, CDataAddress(start), CDataAddress(end), memory);
  if (!loader.IsOpen()) return;
  if (loader.LoadIcd() == 1) a.ShowMessageId(IDS_ICD_READ_RESTART, MB_ICONEXCLAMATION | MB_SYSTEMMODAL, kNoHelp);
  busy.EndBusy();
  refreshAfterRamLoad(lowerFileName(path));
}
