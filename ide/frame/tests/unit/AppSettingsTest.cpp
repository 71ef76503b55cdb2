// The application's settings that outlive a project: the option dialogs' font by the
// language, the editor font with and without a stored one, and the recent lists.
#include "OstraFixture.h"
#include "frame/FontSettings.h"
#include "frame/OstraIds.h"

namespace {

// Checks which fonts the language selects and how the editor font and the recent lists pass
// through the per-user store. The dialog font needs only a language name, while the fixture's
// tests start the application on a private store. The recent projects are checked twice: in the
// submenu while the program runs, and in the store after stop().
TEST(DialogFont, TheJapaneseLanguageGetsItsOwnFace) {
  const LOGFONT japanese = DialogFontForLanguage("日本語");
  EXPECT_STREQ(japanese.lfFaceName, "ＭＳ Ｐゴシック");
  EXPECT_EQ(japanese.lfCharSet, 128);
  EXPECT_EQ(japanese.lfHeight, 12);
  const LOGFONT english = DialogFontForLanguage("English");
  EXPECT_STREQ(english.lfFaceName, "Tahoma");
  EXPECT_EQ(english.lfCharSet, 0);
}

struct AppSettingsTest : OstraFixture {
  AppSettingsTest() { setToolFolders(); }
};

TEST_F(AppSettingsTest, TheEditorFontComesFromTheLanguageUntilOneIsStored) {
  ASSERT_TRUE(start());
  struct Case {
    StringLanguage language;
    LONG height;
    int charSet, pitch, points;
  };
  // Nothing is stored yet, so both passes read their font from the active resource set: English
  // gives -12 and 180, Japanese -19 and 280.
  for (Case c : {Case{StringLanguage::English, -12, 255, 49, 180}, Case{StringLanguage::Japanese, -19, 128, 31, 280}}) {
    COstraResourceSet set(c.language);
    AfxSetResourceSet(&set);
    LOGFONT font;
    int points = 0;
    LoadFontSetting(app->Settings(), font, points);
    EXPECT_EQ(font.lfHeight, c.height);
    EXPECT_EQ(font.lfCharSet, c.charSet);
    EXPECT_EQ(font.lfPitchAndFamily, c.pitch);
    EXPECT_EQ(points, c.points);
    EXPECT_STREQ(font.lfFaceName, "Terminal");
    EXPECT_EQ(font.lfWeight, 400);
  }
  // The loop's sets are destroyed by now, so the fixture's longer-lived set has to be active
  // again.
  AfxSetResourceSet(&resources);
  LOGFONT stored{};
  stored.lfHeight = -16;
  stored.lfWeight = 800;
  std::strcpy(stored.lfFaceName, "Mono");
  // The point size travels beside the LOGFONT, which has no field for it.
  SaveFontSetting(app->Settings(), stored, 240);
  LOGFONT font;
  int points = 0;
  LoadFontSetting(app->Settings(), font, points);
  EXPECT_EQ(font.lfHeight, -16);
  EXPECT_EQ(font.lfWeight, 800);
  EXPECT_STREQ(font.lfFaceName, "Mono");
  EXPECT_EQ(points, 240);
}

TEST_F(AppSettingsTest, TheRecentProjectsKeepFiveAndFillTheirSubmenu) {
  ASSERT_TRUE(start());
  // Seven are added and the newest comes first: p7 to p3 stay, p1 and p2 drop out.
  for (int i = 1; i <= 7; ++i) app->m_pRecentProjectList->Add(dir.file("p" + std::to_string(i) + ".pid").c_str());
  CMenu* file = frame().GetMenu().GetSubMenu(0);
  CMenu* projects = file->GetSubMenu(14);
  ASSERT_TRUE(projects);
  frame().OnInitMenuPopup(projects);
  ASSERT_EQ(projects->GetMenuItemCount(), 5);
  EXPECT_EQ(projects->GetMenuString(0, MF_BYPOSITION).str(), "&1 " + dir.file("p7.pid"));
  EXPECT_EQ(projects->GetMenuItemID(4), ostra::ids::kRecentProjectFirst + 4);
  stop();
  // With p7 as File1, the fifth entry is p3.
  EXPECT_EQ(registry().readValue("Software\\Vorne\\Ostra\\Recent Project List", "File5").value_or(""), dir.file("p3.pid"));
  EXPECT_FALSE(registry().readValue("Software\\Vorne\\Ostra\\Recent Project List", "File6"));
}

}  // namespace
