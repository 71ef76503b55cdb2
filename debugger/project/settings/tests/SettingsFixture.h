// A fresh application with Vexo's resources and a main frame without a window, for the
// settings pages: a page is shown in a sheet of its own, which the test drives.
#pragma once

#include <memory>

#include "AppFixture.h"
#include "frame/MainFrame.h"
#include "platform/ui/PropertySheet.h"
#include "resources/VexoResourceSet.h"
#include "shell/RecentFiles.h"

struct SettingsFixture : AppFixture {
  CVexoResourceSet resources{StringLanguage::English};
  CMainFrame frame;
  CPropertySheet sheet{"Settings"};

  explicit SettingsFixture(int frameId = 104, const char* language = "en_US.UTF-8") : AppFixture(language) {
    AfxSetResourceSet(&resources);
    app->m_nFrameResourceId = frameId;
    EXPECT_TRUE(frame.LoadFrame(static_cast<UINT>(frameId)));
    app->m_pMainWnd = &frame;
    app->m_pRecentFileList = std::make_unique<CMyRecent>();
  }
  ~SettingsFixture() {
    sheet.DestroyWindow();
    app->m_pMainWnd = nullptr;
    AfxSetResourceSet(nullptr);
  }
  // The page shown alone in the sheet.
  template <class Page>
  Page& show(Page& page) {
    sheet.AddPage(&page);
    EXPECT_TRUE(sheet.Create());
    return page;
  }
  CMenu& fileMenu() { return *frame.GetMenu().GetSubMenu(0); }
};

// The check of a check box or the enabled state of a control of a page.
inline bool Checked(const CDialog& page, int id) {
  auto* box = dynamic_cast<CButton*>(page.GetDlgItem(id));
  return box && box->GetCheck() == BST_CHECKED;
}
inline void Click(const CDialog& page, int id) { dynamic_cast<CButton*>(page.GetDlgItem(id))->OnUserClicked(); }
inline bool Enabled(const CDialog& page, int id) { return page.GetDlgItem(id)->IsWindowEnabled(); }
