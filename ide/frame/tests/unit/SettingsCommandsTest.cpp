// The settings commands of the main frame: the option sheets committed or not, the Other
// dialog's checks and what it writes, the recent lists resized, the Library settings
// dialog and the overwrite check of the save dialog.
#include "OstraFixture.h"
#include "frame/EnvironmentDialogs.h"
#include "frame/OstraFileDialog.h"
#include "frame/OstraIds.h"
#include "options/FieldChecks.h"
#include "options/OptionSheets.h"
#include "platform/ui/FontDialog.h"

using namespace ostra;
using namespace ostra::options;

namespace {

struct SettingsCommandsTest : OstraFixture {
  SettingsCommandsTest() {
    setToolFolders();
    EXPECT_TRUE(start());
    openProject("app.pid", {"main.c", "util.c"});
    project().m_bProjectModified = false;
    project().m_bOptionsChanged = false;
  }
  srcFileStatusInfo* source(const char* key) {
    srcFileStatusInfo* info = nullptr;
    project().m_files.m_mapSrcFiles.Lookup(key, info);
    return info;
  }
  // The sheet made as the command makes it, its window standing without a display.
  std::unique_ptr<CPrjOptCcQezSheet> openSheet() {
    auto sheet = std::make_unique<CPrjOptCcQezSheet>(project(), app->m_lfDialogFont);
    EXPECT_TRUE(sheet->Create());
    return sheet;
  }
  CComboBox& setList(CPropertySheet& sheet) { return *dynamic_cast<CComboBox*>(sheet.GetDlgItem(1001)); }
  bool deleteEnabled(CPropertySheet& sheet) { return sheet.GetDlgItem(1003)->IsWindowEnabled() != 0; }
};

}  // namespace

TEST_F(SettingsCommandsTest, AnAddedSetWithItsLevelIsCommittedByOkAndOffersItselfToTheTree) {
  auto sheet = openSheet();
  EXPECT_FALSE(deleteEnabled(*sheet)) << "only _default";
  {
    // A taken name or one that cannot name a response file keeps the dialog open.
    CAddSetName dialog(*sheet);
    ASSERT_TRUE(dialog.Create(CAddSetName::kTemplate));
    for (const char* name : {"_default", "a b"}) {
      dialog.SetDlgItemText(CAddSetName::kNameEdit, name);
      dialog.OnOK();
      EXPECT_TRUE(dialog.IsWindow());
    }
    ASSERT_EQ(ui->Boxes().size(), 2u);
    EXPECT_EQ(ui->Boxes()[0].text, "Already registered configuration.");
    EXPECT_EQ(dialog.GetFocus(), dialog.GetDlgItem(CAddSetName::kNameEdit));
    dialog.DestroyWindow();
  }
  ASSERT_TRUE(sheet->SetActivePage(2));
  sheet->m_askSetName = [](CString& name) {
    name = "fast";
    return true;
  };
  sheet->OnAddSet();
  ASSERT_EQ(setList(*sheet).GetCount(), 2);
  EXPECT_EQ(setList(*sheet).GetCurSel(), 1);
  EXPECT_TRUE(deleteEnabled(*sheet));
  auto* page = dynamic_cast<COptionPage*>(sheet->GetActivePage());
  CButton* basic = dynamic_cast<CButton*>(page->GetDlgItem(1008));
  basic->OnUserClicked();
  EXPECT_EQ(dynamic_cast<CButton*>(page->GetDlgItem(1012))->GetCheck(), 1) << "Basic sets the alias checks";
  ASSERT_TRUE(sheet->PressButton(PSBTN_OK));
  EXPECT_TRUE(sheet->m_bChanged);
  ASSERT_TRUE(project().m_ccQezSets.Find("fast"));
  EXPECT_EQ(project().m_ccQezSets.Find("fast")->optimizeLevel, 1);
  EXPECT_EQ(project().m_ccQezSets.Find(kDefaultSetName)->optimizeLevel, 0);
}

TEST_F(SettingsCommandsTest, CancelAfterAddDeleteAndEditsLeavesTheProjectAsItWas) {
  projectCcQezOption fast;
  fast.optimizeLevel = 6;
  project().m_ccQezSets.Add("Fast", fast);
  project().m_strProjectSetName = "Fast";
  source("main.c")->m_strSetName = "Fast";
  auto sheet = openSheet();
  EXPECT_EQ(setList(*sheet).GetCurSel(), 1) << "the project's set is shown";
  sheet->m_askSetName = [](CString& name) {
    name = "other";
    return true;
  };
  sheet->OnAddSet();
  sheet->OnSelectSet(1);
  sheet->OnDeleteSet();
  EXPECT_EQ(setList(*sheet).GetCurSel(), 0);
  ASSERT_TRUE(sheet->PressButton(PSBTN_CANCEL));
  EXPECT_FALSE(sheet->m_bChanged);
  EXPECT_EQ(project().m_ccQezSets.GetCount(), 2);
  EXPECT_EQ(project().m_strProjectSetName, "Fast");
  EXPECT_EQ(source("main.c")->m_strSetName, "Fast");
  EXPECT_EQ(source("util.c")->m_strSetName, "_default");
}

TEST_F(SettingsCommandsTest, AnInvalidFieldKeepsThePageAndTheSetAndOkGoesToItsPage) {
  auto sheet = openSheet();
  auto* general = dynamic_cast<COptionPage*>(sheet->GetActivePage());
  dynamic_cast<CButton*>(general->GetDlgItem(1033))->OnUserClicked();
  dynamic_cast<CEdit*>(general->GetDlgItem(1038))->OnUserText("3x");
  EXPECT_FALSE(sheet->SetActivePage(1));
  ASSERT_EQ(ui->Boxes().size(), 1u);
  EXPECT_EQ(ui->Boxes()[0].text, "Please enter an integer between 31 and 254.");
  EXPECT_EQ(general->GetFocus(), general->GetDlgItem(1038));
  EXPECT_EQ(sheet->GetActiveIndex(), 0);

  // A set whose stored length is refused: OK shows the General page with the message.
  dynamic_cast<CEdit*>(general->GetDlgItem(1038))->OnUserText("40");
  ASSERT_TRUE(sheet->SetActivePage(5));
  general->Model().Text(1038) = "20";
  EXPECT_FALSE(sheet->PressButton(PSBTN_OK));
  EXPECT_EQ(sheet->GetActiveIndex(), 0);
  EXPECT_EQ(ui->Boxes().size(), 2u);
  EXPECT_EQ(project().m_ccQezSets.Find(kDefaultSetName)->changeIdentifierLength, 0) << "nothing committed";
}

TEST_F(SettingsCommandsTest, ClosingASheetWithoutACommittedChangeTouchesNeitherFlag) {
  ui->QueueDialogAnswer(IDCANCEL);
  frame().OnOptionsCompiler();
  ui->QueueDialogAnswer(IDOK);
  frame().OnOptionsTarget();
  EXPECT_FALSE(project().m_bProjectModified);
  EXPECT_FALSE(project().m_bOptionsChanged);
  EXPECT_TRUE(enabled(ids::kOptionsCompiler));
  EXPECT_TRUE(enabled(ids::kEnvSystemPath));
}

TEST_F(SettingsCommandsTest, SystemPathWritesTheSixFoldersToTheToolKeys) {
  CFileEnvBuildTool dialog(app->Settings());
  dialog.m_strTarnExePath = "/opt/j5/tarn";
  dialog.m_strDolvoExePath = "/opt/j5/dolvo";
  dialog.m_strVexoExePath = "/opt/j5/vexo";
  dialog.m_strIncPath = "/opt/j5/inc";
  dialog.m_strDclPath = "/opt/j5/dcl";
  dialog.m_strLibPath = "/opt/j5/lib";
  dialog.WriteFolders();
  const std::pair<const char*, const char*> keys[] = {{"Tarn", "ExePath"}, {"Dolvo", "ExePath"}, {"Vexo", "ExePath"},
                                                      {"Tarn", "IncPath"}, {"Dolvo", "DclPath"}, {"Dolvo", "LibPath"}};
  std::vector<std::string> stored;
  for (const auto& [tool, name] : keys)
    stored.push_back(registry().readValue(std::string("Software\\Vorne\\") + tool, name).value_or("?"));
  EXPECT_EQ(stored, (std::vector<std::string>{"/opt/j5/tarn", "/opt/j5/dolvo", "/opt/j5/vexo", "/opt/j5/inc",
                                              "/opt/j5/dcl", "/opt/j5/lib"}));
  // The dialog opened again shows them.
  EXPECT_EQ(CFileEnvBuildTool(app->Settings()).m_strDclPath.str(), "/opt/j5/dcl");
}

TEST_F(SettingsCommandsTest, OtherRefusesBadNumbersAMissingEditorAndALogInAMissingFolder) {
  CFileEnvOther dialog(app->Settings(), dir.path.string() + "/");
  struct Case {
    const char* files;
    int editor;
    const char* editorPath;
    const char* log;
    unsigned message;
    int focus;
  };
  const std::string real = touch("edit.sh");
  const Case cases[] = {
      {"x", 0, "", "", ::IDS_POSITIVE_INTEGER, 1008},  {"11", 0, "", "", ::IDS_INTEGER_BETWEEN, 1008},
      {"0", 0, "", "", ::IDS_INTEGER_BETWEEN, 1008},   {"10", 1, "/no/such/editor", "", ::IDS_INVALID_PATH, 1088},
      {"1", 1, real.c_str(), "logs/b.log", ::IDS_INVALID_PATH, 1076}, {"1", 0, "", " b.log ", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files);
    dialog.m_strRecentFiles = c.files;
    dialog.m_nEditorChoice = c.editor;
    dialog.m_strExtEditor = c.editorPath;
    dialog.m_strLogPath = c.log;
    const LeaveCheck refused = dialog.CheckValues();
    EXPECT_EQ(refused ? refused->message : 0u, c.message);
    EXPECT_EQ(refused ? refused->focusId : 0, c.focus);
  }
  EXPECT_EQ(dialog.m_strLogPath, "b.log");
}

TEST_F(SettingsCommandsTest, OtherWritesTheExternalEditorOnlyWhenItIsChosen) {
  const OstraSettings& s = app->Settings();
  frame().m_bUseExEditor = TRUE;
  frame().m_strEditorPath = touch("edit.sh").c_str();
  frame().m_strOpenOption = "-o %FILEPATH%";
  frame().OnEnvOther();
  EXPECT_EQ(s.GetProfileString("Settings", "Editor Path"), frame().m_strEditorPath.str());
  EXPECT_EQ(s.GetProfileString("Settings", "Open Option"), "-o %FILEPATH%");
  EXPECT_EQ(s.GetProfileInt("Settings", "Use ExEditor", 0), 1);

  frame().m_bUseExEditor = FALSE;
  frame().m_strOpenOption = "changed";
  frame().OnEnvOther();
  EXPECT_EQ(s.GetProfileString("Settings", "Open Option"), "-o %FILEPATH%") << "left as it was";
  EXPECT_EQ(s.GetProfileInt("Settings", "Use ExEditor", 1), 0);
  EXPECT_NE(s.GetProfileInt("Font", "Height", 0), 0) << "the editor font is stored";
}

TEST_F(SettingsCommandsTest, ATwelvePointFontIsStoredAs240AndTheRecentListsResizeApart) {
  CFileEnvOther dialog(app->Settings(), dir.path.string() + "/");
  ui->QueueFontAnswer(FontChoice{"Mono", 120, 400, FALSE});
  dialog.OnFont();
  EXPECT_EQ(dialog.m_nFontTwips, 240);
  EXPECT_STREQ(dialog.m_lfFont.lfFaceName, "Mono");

  for (const char* name : {"a.c", "b.c", "c.c"}) app->m_pRecentFileList->Add(touch(name).c_str());
  const int projects = app->m_pRecentProjectList->GetSize();
  app->ResizeRecentList(false, 2);
  EXPECT_EQ(app->m_pRecentFileList->GetSize(), 2);
  EXPECT_EQ(app->Settings().GetProfileInt("Settings", "Recent File Size", 5), 2);
  EXPECT_EQ(app->m_pRecentProjectList->GetSize(), projects);
  EXPECT_EQ(app->Settings().GetProfileInt("Settings", "Recent Project Size", 0), 0) << "not written";
}

TEST_F(SettingsCommandsTest, TheLibraryDialogListsThePlacesAndLocksThemForAForcedLibrary) {
  struct Case {
    int count, force, position;
    std::vector<CString> entries;
    int selected;
    bool orderEnabled;
  };
  const Case cases[] = {{0, 0, -1, {}, -1, true}, {0, 1, -1, {"1"}, 0, false}, {2, 0, 1, {"1", "2"}, 1, true}};
  for (const Case& c : cases) {
    CLinkDlg dialog;
    dialog.m_nCount = c.count;
    dialog.m_bForceLink = c.force;
    dialog.m_nPosition = c.position;
    ASSERT_TRUE(dialog.Create(CLinkDlg::kTemplate));
    auto* order = dynamic_cast<CComboBox*>(dialog.GetDlgItem(1078));
    EXPECT_EQ(order->Items(), c.entries);
    EXPECT_EQ(order->GetCurSel(), c.selected);
    EXPECT_EQ(order->IsWindowEnabled() != 0, c.orderEnabled);
    EXPECT_EQ(dialog.GetDlgItem(1081)->IsWindowEnabled() != 0, c.orderEnabled);
    dialog.DestroyWindow();
  }
}

TEST(SaveDialog, TheOverwriteTestAddsTheDefaultExtensionOnce) {
  for (const auto& [chosen, tested] : {std::pair{"/p/a", "/p/a.c"}, {"/p/a.", "/p/a.c"}, {"/p/a.h", "/p/a.h"}, {"/p.d/a", "/p.d/a.c"}}) {
    SCOPED_TRACE(chosen);
    EXPECT_EQ(OverwriteTestPath(chosen, ".c"), tested);
  }
  EXPECT_EQ(OverwriteTestPath("/p/a", ""), "/p/a");
}
