/*
 * Checks how OstraSettings handles the tools' values and the program's own profile values over a
 * registry store kept in a file of the test's folder. Values written through the settings are read
 * back through them or straight from the store, which fixes the key paths and value names that are
 * saved.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "ostra/ToolSettings.h"

namespace {

struct ToolSettingsTest : ::testing::Test {
  // Must stay declared before store: members are built in this order, and store takes its file
  // path from dir.
  TempFolder dir;
  platform::RegistryStore store{dir.file("registry.ini")};
  ostra::OstraSettings settings(const std::string& ideFolder) const { return ostra::OstraSettings(store, ideFolder); }
};

TEST_F(ToolSettingsTest, ToolBaseTokenStandsForTheFolderAboveTheProgram) {
  struct Case {
    const char* ideFolder;
    const char* stored;
    const char* expected;
  };
  // The token becomes the parent of the program folder without a trailing slash, so the stored
  // text brings its own separator, and that separator is kept as written, backslash included. The
  // program folder may be given with or without its last slash.
  const Case cases[] = {
      {"/opt/j5dev/bin/", "%J5TOOLBASE%/Inc", "/opt/j5dev/Inc"},
      {"/opt/j5dev/bin/", "%J5TOOLBASE%", "/opt/j5dev"},  // no trailing separator
      {"/opt/j5dev/bin", "%J5TOOLBASE%\\Lib", "/opt/j5dev\\Lib"},
      {"/bin/", "%J5TOOLBASE%/Dcl", "/Dcl"},  // in the root folder's child: the root, written empty
      {"/opt/j5dev/bin/", "%J5TOOLBASE%;%J5TOOLBASE%/x", "/opt/j5dev;%J5TOOLBASE%/x"},  // first only
      {"/opt/j5dev/bin/", "/usr/local/inc", "/usr/local/inc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ostra::OstraSettings s = settings(c.ideFolder);
    s.WriteToolSetting("Tarn", "IncPath", c.stored);
    EXPECT_EQ(s.ReadToolSetting("Tarn", "IncPath", "default"), c.expected);
  }
}

TEST_F(ToolSettingsTest, MissingOrEmptyValuesGiveTheCallersDefault) {
  ostra::OstraSettings s = settings("/opt/j5dev/bin/");
  EXPECT_EQ(s.ReadToolSetting("Dolvo", "DclPath", "/opt/j5dev/Dcl"), "/opt/j5dev/Dcl");
  EXPECT_FALSE(s.HasToolSetting("Dolvo", "DclPath"));
  // A stored empty value counts as present for HasToolSetting, yet reading it gives the default,
  // in which the token is replaced as well.
  s.WriteToolSetting("Dolvo", "DclPath", "");
  EXPECT_TRUE(s.HasToolSetting("Dolvo", "DclPath"));
  EXPECT_EQ(s.ReadToolSetting("Dolvo", "DclPath", "%J5TOOLBASE%/Dcl"), "/opt/j5dev/Dcl");
  EXPECT_EQ(s.ReadToolSetting("Dolvo", "ExePath"), "");
  // The tool keys are shared: another program reads them from the same store.
  s.WriteToolSetting("Vexo", "ExePath", "/opt/bin");
  EXPECT_EQ(store.readValue("Software\\Vorne\\Vexo", "ExePath").value_or(""), "/opt/bin");
}

TEST_F(ToolSettingsTest, ProfileValuesLiveUnderTheProgramsKeyWithTheirOwnSpelling) {
  ostra::OstraSettings s = settings("/opt/j5dev/bin/");
  EXPECT_EQ(s.GetProfileInt(ostra::profile::kSettings, ostra::profile::kBuildLog, 0), 0);
  EXPECT_TRUE(s.WriteProfileInt(ostra::profile::kSettings, ostra::profile::kBuildLog, 1));
  EXPECT_TRUE(s.WriteProfileString(ostra::profile::kSettings, ostra::profile::kBuildLogPath, "logs"));
  // Numbers are stored as decimal text. The literal name is checked because a changed constant
  // would no longer find values saved under it.
  EXPECT_EQ(store.readValue("Software\\Vorne\\Ostra\\Settings", "Buile Log").value_or(""), "1");
  // Section and value names are found whatever their case.
  EXPECT_EQ(s.GetProfileString("settings", "buile log path"), "logs");
  store.writeValue("Software\\Vorne\\Ostra\\Settings", "Tab Size", "wide");
  // Text that is no number gives the caller's default.
  EXPECT_EQ(s.GetProfileInt("Settings", "Tab Size", 4), 4);
  // Built-in defaults are texts, even for a numeric setting.
  EXPECT_EQ(ostra::ProfileDefault("Settings", ostra::profile::kTreeAllowDocking), "61440");
  EXPECT_EQ(ostra::ProfileDefault("Font", "FaceName"), "System");
}

}  // namespace
