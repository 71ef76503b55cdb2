// Tool > Environment settings: the sheet's pages, and the command run through the main
// frame with the user's OK.
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "settings/SettingsSheets.h"
#include "shell/VexoProfile.h"

TEST(EnvironmentSheet, PagesInOrderAndTheCommandAppliesWhatWasShown) {
  SettingsFixture f;
  SettingsSheet built = BuildEnvironmentSheet();
  std::vector<std::string> captions;
  for (int i = 0; i < built.sheet->GetPageCount(); ++i) captions.push_back(built.sheet->GetPage(i)->GetCaption().str());
  EXPECT_EQ(captions, (std::vector<std::string>{"Project", "Communications parameters", "Directories", "Format", "Others"}));

  f.app->m_dwProjectFlags = 0x08;
  f.ui.QueueDialogAnswer(IDOK);
  f.frame.OnToolEnvironmentSettings();
  EXPECT_EQ(f.ui.Events().back(), "dialog 9013 Environment settings");
  // Only the page shown (Project) applied: the colours were not written.
  EXPECT_EQ(ReadSetting(*f.app, IntSetting::ReloadProject), 1u);
  EXPECT_EQ(f.read(kVexoIniName).find("ColorSrcChar"), std::string::npos);
}
