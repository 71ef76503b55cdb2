// The FPGA data file that the target information names, uploaded at start-up: the view
// frames are disabled and the application busy meanwhile, so that no command or timer
// reaches the emulator between the loader's records.
#include "files/DataImageLoaders.h"
#include "files/TargetDataImageMemory.h"
#include "frame/MainFrame.h"
#include "shell/NqBaseApp.h"

void CMainFrame::UploadFpgaDataFile(const CString& path) {
  CNqBaseApp& a = *GetNqBaseApp();
  a.EnableViewFrames(FALSE);
  a.m_bBusy = 1;
  m_wndToolBar.OnUpdateCmdUI(this, FALSE);
  if (a.m_pDataMem) {
    CTargetDataImageMemory memory(a);
    CFpgaDataFileLoader loader(path, CDataAddress(0), CDataAddress(0xFFFFFF), memory);
    if (loader.IsOpen()) loader.Load();
  }
  a.m_bBusy = 0;
  a.EnableViewFrames(TRUE);
}
