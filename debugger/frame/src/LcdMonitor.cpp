// Tool > Realtime LCD monitor of the newer emulators: switched on, it reads the LCD
// information, asks for the picture's ".ld8" file, starts the LCD image-check program on
// it and publishes the LCD picture in the shared memory that start-up made; switched off,
// the publishing stops (the program keeps running). The picture is read in chunks into a
// staging buffer and copied into the shared memory in one piece under the lock both
// sides take; the lock is waited for only briefly, so a stuck reader costs a tick, never
// the user-interface thread.
#include <algorithm>
#include <filesystem>
#include <string>

#include "frame/MainFrame.h"
#include "frame/RealtimeSampling.h"
#include "lcdreader/LcdImage.h"
#include "platform/Process.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Resources.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutionCommand.h"

namespace {

constexpr UINT kErrorBox = MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr int kToolMenu = 4;
constexpr const char* kLcdFileFilter = "LCD Data file(*.ld8)|*.ld8|All files(*.*)|*.*|";

CNqBaseApp& app() { return *GetNqBaseApp(); }

void showError(UINT id) { app().ShowMessageId(id, kErrorBox, static_cast<UINT>(-1)); }

// The ".ld8" name of the chosen file: "ld8" after a trailing dot, ".ld8" on a name
// without extension.
CString withLd8(const CString& chosen) {
  const std::string path = chosen.str();
  if (!path.empty() && path.back() == '.') return CString((path + "ld8").c_str());
  return WithDefaultExtension(chosen, "ld8");
}

// The image-check program on the file: from the "Vespin" folder beside the program's
// folder, else from the program's folder, each its own working folder. The file goes as
// one argument after "/L", so no name can change what runs.
bool startImageCheck(const CString& file) {
  namespace fs = std::filesystem;
  const fs::path own = fs::path(app().m_strProgramFolder.str()).lexically_normal();
  const fs::path folders[] = {(own / ".." / "Vespin").lexically_normal(), own};
  for (const fs::path& folder : folders) {
    const std::string program = (folder / "Skellan").string();
    if (platform::startDetached({program, "/L", file.str()}, folder.string())) return true;
  }
  return false;
}

}  // namespace

void CMainFrame::SetLcdMenuText(UINT textId) {
  if (CMenu* tool = GetMenu().GetSubMenu(kToolMenu)) tool->ModifyMenuText(33116, MF_BYCOMMAND, AfxLoadString(textId));
}

void CMainFrame::OnToolRealtimeLcdMonitor() {
  if (m_bLcdMonitorOn) return StopLcdMonitor();
  if (!app().m_pExecCmd || !app().m_pExecCmd->GetLcdInfo(&m_wLcdInfo0, &m_wLcdInfo1).IsOk()) return;
  if (m_wLcdInfo0 == 0 || m_wLcdInfo1 == 0) return showError(IDS_ICE_ERROR_6310);
  CFileDialog dialog(TRUE, "ld8", nullptr, OFN_HIDEREADONLY, kLcdFileFilter);
  if (dialog.DoModal() != IDOK) return;
  if (!startImageCheck(withLd8(dialog.GetPathName()))) return showError(IDS_LCD_MONITOR_START_FAILED);
  if (!app().m_lcdMapping.isOpen()) return showError(IDS_LCD_MAPPING_FAILED);
  m_pLcdView = app().m_lcdMapping.data();
  SetLcdMenuText(IDS_LCD_MONITOR_STOP);
  m_bLcdMonitorOn = 1;
  m_wLcdDataSize = LcdDataSize(m_wLcdInfo0, m_wLcdInfo1);
  WriteLcdSharedMemory();
}

void CMainFrame::StopLcdMonitor() {
  SetLcdMenuText(IDS_LCD_MONITOR_START);
  m_bLcdMonitorOn = 0;
  KillTimer(LcdUpdateTimerId);
  m_pLcdView = nullptr;
}

void CMainFrame::OnUpdateToolRealtimeLcdMonitor(CCmdUI* pCmdUI) {
  const CNqBaseApp& a = app();
  pCmdUI->Enable(m_wLcdDataSize != 0 && !a.m_bRunning && !a.m_bStepping && !a.m_bBusy && !a.m_bMacroRunning);
}

WORD CMainFrame::PublishedLcdDataSize() {
  if (m_wLcdDataSize <= kLcdMaxDataBytes) return m_wLcdDataSize;
  if (!m_bLcdSizeCutTold) {
    m_bLcdSizeCutTold = 1;
    if (CLogSink* log = app().GetLogSink())
      log->AppendLog(CString(("\r\nThe LCD picture is cut to " + std::to_string(kLcdMaxDataBytes) +
                              " bytes: the shared memory holds no more.")
                                 .c_str()));
  }
  return kLcdMaxDataBytes;
}

void CMainFrame::WriteLcdSharedMemory() {
  CNqBaseApp& a = app();
  if (a.m_bBusy || !m_pLcdView || m_wLcdDataSize == 0 || !a.m_pExecCmd) return;
  a.m_bBusy = 1;
  const WORD n = PublishedLcdDataSize();
  std::vector<BYTE> reply(kLcdChunkBytes + kLcdInfoBlockBytes);
  for (const LcdChunk& chunk : PlanLcdChunks(n)) {
    WORD flag = 0, returned = 0;
    // A chunk that fails keeps what the picture had there.
    if (a.m_pExecCmd->ReadLcdData(chunk.offset, chunk.length, &flag, &returned, reply.data()).IsOk())
      PlaceLcdChunk(m_abLcdStaging, n, chunk, reply.data(), returned);
  }
  switch (a.m_lcdLock.lock(lcdimage::kLockLimit)) {
    case platform::SharedMutex::LockResult::Locked:
    case platform::SharedMutex::LockResult::OwnerDied:
      std::copy_n(m_abLcdStaging.begin(), std::min(kLcdDataOffset + n, a.m_lcdMapping.size()), m_pLcdView);
      a.m_lcdLock.unlock();
      break;
    default:
      break;  // a reader that holds the lock this long misses one picture
  }
  a.m_bBusy = 0;
}
