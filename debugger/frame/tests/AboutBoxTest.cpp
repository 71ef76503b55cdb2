#include <gtest/gtest.h>

#include "AppFixture.h"
#include "frame/AboutDialog.h"
#include "frame/MainFrame.h"
#include "platform/RegistryStore.h"
#include "resources/VexoResourceSet.h"

namespace {

const char kBridgeKey[] = "SOFTWARE\\Ashling MicroSystems Ltd.\\ASHZQJ5\\InstDir";

using Rows = std::vector<std::pair<std::string, std::string>>;

Rows rowsOf(const CListCtrl& list) {
  Rows rows;
  for (int i = 0; i < list.GetItemCount(); ++i)
    rows.emplace_back(list.GetItemText(i, 0).str(), list.GetItemText(i, 1).str());
  return rows;
}

}  // namespace

TEST(AboutBox, ListsTheLibrariesOfTheTargetKindThatCanBeRead) {
  const std::string v = J5_FILE_VERSION;
  const Rows common = {{"AMBREL.DLL", v}, {"QUARN.DLL", v},  {"LUMEVO.DLL", v},
                       {"TAVIKA.DLL", v}, {"GAMTEL.DLL", v}, {"HOLVET.DLL", v}};
  // The macro libraries come last; the debugger links them, so they are always there.
  const Rows macro = {{"MACROJ5BASE.DLL", v}, {"MACROVEXOBASE.DLL", v}};
  Rows withBridge = common;
  withBridge.emplace_back("ASHZQJ5.DLL", v);
  Rows withSimulator = common;
  withSimulator.insert(withSimulator.end(), {{"SIVRO.DLL", v}, {"SIVROENGINE.DLL", v}});
  Rows withMacro = common;
  for (Rows* rows : {&withMacro, &withBridge, &withSimulator}) rows->insert(rows->end(), macro.begin(), macro.end());
  struct Case {
    const char* name;
    int kind;
    bool bridgeInRegistry;
    const Rows& rows;
  } cases[] = {
      {"emulator", 2, true, withMacro},
      {"emulator through the bridge", 3, true, withBridge},
      {"the bridge library cannot be read", 3, false, withMacro},
      {"simulator", 4, true, withSimulator},
      {"on-chip emulator", 5, true, withMacro},
      {"newer emulator", 8, true, withMacro},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppFixture f;
    CVexoResourceSet resources(StringLanguage::English);
    AfxSetResourceSet(&resources);
    f.app->m_nIceType = c.kind;
    f.app->m_strProgramFolder = std::string(J5_BIN_DIR) + "/";
    if (c.bridgeInRegistry) platform::RegistryStore::currentUser().writeValue(kBridgeKey, "InstDir", ABOUT_BRIDGE_STUB);
    CVexoAboutDialog about;
    ASSERT_TRUE(about.Create(CVexoAboutDialog::IDD));
    EXPECT_EQ(about.GetWindowText(), "About Vexo");
    EXPECT_EQ(about.GetDlgItemText(1470), v);
    ASSERT_EQ(about.m_list.GetColumnCount(), 2);
    EXPECT_EQ(about.m_list.Columns()[0].heading, "DLL");
    EXPECT_EQ(about.m_list.GetColumnWidth(0), about.m_list.GetStringWidth("DLL") + 140);
    EXPECT_EQ(about.m_list.GetColumnWidth(1), about.m_list.GetStringWidth("Version") + 50);
    EXPECT_EQ(rowsOf(about.m_list), c.rows);
    about.DestroyWindow();
    AfxSetResourceSet(nullptr);
  }
}

TEST(AboutBox, HelpAboutShowsTheBoxModallyInEveryState) {
  AppFixture f;
  CVexoResourceSet resources(StringLanguage::English);
  AfxSetResourceSet(&resources);
  f.app->m_bMacroRunning = 1;
  f.app->m_bRunning = 1;
  CMainFrame frame;
  EXPECT_TRUE(frame.RunCommand(ID_APP_ABOUT));
  EXPECT_EQ(f.ui.Events(), std::vector<std::string>{"dialog 103 About Vexo"});
  AfxSetResourceSet(nullptr);
}
