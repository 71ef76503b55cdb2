// The commands of the special frames: the firmware download frame checks the firmware
// file beside the program, the diagnostics frame runs the emulator's five self tests
// into its log window, and the set-up frame loads a TCD file into the emulator after the
// user has seen the versions.
#include <string>

#include "files/FirmwareFiles.h"
#include "files/TcdFileLoader.h"
#include "frame/MainFrame.h"
#include "log/LogView.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "platform/ui/FileDialog.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "status/SelfTestRun.h"
#include "status/VoskCheckDialog.h"
#include "target/TargetConnection.h"

namespace {

constexpr UINT kNoHelp = static_cast<UINT>(-1);
constexpr UINT kStop = MB_ICONSTOP;

CNqBaseApp& app() { return *GetNqBaseApp(); }

void pumpInterface() {
  GetUiService().PumpPending();
  AfxPumpPostedMessages();
}

void pauseInterface(int ms) {
  pumpInterface();
  GetUiService().WaitMs(ms);
}

// Stop in the box asks first; Cancel goes on with the test.
bool stopConfirmed(CSelfTestDialog& box) {
  if (!box.m_bStop) return false;
  CNqBaseApp& a = app();
  if (a.DoMessageBox(a.LoadResourceString(IDS_CANCEL_QUESTION), MB_OKCANCEL | MB_ICONQUESTION, kNoHelp) != IDOK) {
    box.m_bStop = 0;
    return false;
  }
  a.ShowMessageId(IDS_PROCESSING_CANCELED, MB_OK, kNoHelp);
  return true;
}

// The chosen TCD file with ".tcd" added to a name without extension (then it must
// exist); empty after a refusal (said) or a cancel.
std::string chooseTcdFile(CWnd* owner) {
  CNqBaseApp& a = app();
  CFileDialog dialog(TRUE, "tcd", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, a.LoadResourceString(IDS_TCD_FILE_FILTER),
                     owner);
  const CString title = a.LoadResourceString(IDS_LOAD_TCD_TITLE);
  dialog.m_ofn.lpstrTitle = title;
  if (dialog.DoModal() != IDOK) return {};
  std::string path = dialog.GetPathName().str();
  const std::size_t dot = platform::extensionDot(path);
  if (dot == std::string::npos) {
    path += ".tcd";
    if (platform::isRegularFile(path)) return path;
    a.ShowMessageId(IDS_FILE_OPEN_ERROR, kStop, kNoHelp);
    return {};
  }
  if (platform::equalsNoCase(path.substr(dot), ".tcd")) return path;
  a.ShowMessageId(IDS_FILE_EXTENSION_NOT_SUPPORTED, kStop, kNoHelp);
  return {};
}

}  // namespace

void CMainFrame::OnDownloadFirmware() {
  CNqBaseApp& a = app();
  CFirmwareFileLoader reader(CString(a.m_strProgramFolder.str() + "vexo.fim"));
  if (!reader.IsOpen()) return;
  // The reader checks the records (and says what is wrong); nothing sends the image, so
  // the user is told so rather than left to think it went.
  reader.Load();
  a.ShowMessageId(IDS_FIRMWARE_CHECKED_NOT_SENT, MB_ICONINFORMATION, kNoHelp);
}

void CMainFrame::OnRunDiagnostics() {
  CLogView* log = ShowDiagnosticsLog(app());
  if (!log) return;
  SelfTestHooks hooks;
  hooks.log = [log](const std::string& text) { log->AppendLog(CString(text)); };
  hooks.pump = &pumpInterface;
  hooks.pause = &pauseInterface;
  hooks.stopRequested = &stopConfirmed;
  hooks.openBox = &m_pSelfTestDialog;
  hooks.runningEndsTest = true;
  for (int test = 1; test <= kSelfTestCount; ++test)
    if (RunSelfTest(test, "Complete", hooks) == SelfTestEnd::Canceled) return;
}

void CMainFrame::OnReadTcdFile() {
  CNqBaseApp& a = app();
  const std::string path = chooseTcdFile(this);
  if (path.empty()) return;
  CVoskCheckDialog check;
  check.m_strCurrentName = g_strTcdFileName;
  check.m_strCurrentVersion = platform::format("%X.%02X", g_wIceInfoSecond >> 8, g_wIceInfoSecond & 0xFF).c_str();
  check.m_strNewName = platform::fileNameOf(path).c_str();
  if (!ReadTcdVersion(path, &check.m_strNewVersion) || check.DoModal() != IDOK) return;
  CWaitCursor wait;
  CTcdFileLoader reader{CString(path)};
  if (reader.IsOpen() && reader.Load() == 1)
    a.ShowMessageId(IDS_ICD_READ_RESTART, MB_ICONEXCLAMATION, kNoHelp);
}
