// What the settings pages' tests stand on: Vexo's resources and a sheet that shows one
// page, which the test drives; with a fresh application and a main frame without a window
// (SettingsFixture), or on the target layer's bench with the scripted emulator
// (EmulatorPages).
#pragma once

#include <memory>

#include "AppFixture.h"
#include "TargetBench.h"
#include "frame/MainFrame.h"
#include "platform/ui/PropertySheet.h"
#include "resources/VexoResourceSet.h"
#include "shell/RecentFiles.h"

struct PageSheet {
  CVexoResourceSet resources{StringLanguage::English};
  CPropertySheet sheet{"Settings"};
  PageSheet() { AfxSetResourceSet(&resources); }
  ~PageSheet() {
    sheet.DestroyWindow();
    AfxSetResourceSet(nullptr);
  }
  // The page shown alone in the sheet.
  template <class Page>
  Page& show(Page& page) {
    sheet.AddPage(&page);
    EXPECT_TRUE(sheet.Create());
    return page;
  }
};

struct SettingsFixture : AppFixture, PageSheet {
  CMainFrame frame;

  explicit SettingsFixture(int frameId = 104, const char* language = "en_US.UTF-8") : AppFixture(language) {
    app->m_nFrameResourceId = frameId;
    EXPECT_TRUE(frame.LoadFrame(static_cast<UINT>(frameId)));
    app->m_pMainWnd = &frame;
    app->m_pRecentFileList = std::make_unique<CMyRecent>();
  }
  ~SettingsFixture() { app->m_pMainWnd = nullptr; }
  CMenu& fileMenu() { return *frame.GetMenu().GetSubMenu(0); }
};

struct EmulatorPages : TargetBench, PageSheet {
  explicit EmulatorPages(int kind) : TargetBench(kind) {}
  ~EmulatorPages() { sheet.DestroyWindow(); }
};

// The check of a check box or the enabled state of a control of a page.
inline bool Checked(const CDialog& page, int id) {
  auto* box = dynamic_cast<CButton*>(page.GetDlgItem(id));
  return box && box->GetCheck() == BST_CHECKED;
}
inline void Click(const CDialog& page, int id) { dynamic_cast<CButton*>(page.GetDlgItem(id))->OnUserClicked(); }
inline bool Enabled(const CDialog& page, int id) { return page.GetDlgItem(id)->IsWindowEnabled(); }
