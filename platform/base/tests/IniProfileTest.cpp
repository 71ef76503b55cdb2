/*
 * Checks the ini reader and writer on real files in a temporary folder: lookups and number
 * conversion first, then edits, compared byte for byte with the whole file. The last test covers
 * the choice between the program's folder and the user's settings folder, for which it changes
 * XDG_CONFIG_HOME for the process and puts it back.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include "ProfileInt.h"
#include "SettingsFolder.h"
#include "TempFolder.h"
#include "platform/IniProfile.h"
#include "platform/UserFolders.h"

using platform::IniProfile;
using platform::parseProfileInt;

namespace {

// Settings appears twice in different case with another section between, and Number twice in one
// section, so that the search order shows.
const char kSample[] =
    "; settings of the sample\n"
    "[Settings]\n"
    "Quoted = \"  two words  \"\n"
    "Single='x'\n"
    "Half=\"open\n"
    "Plain =  spaced value  \n"
    "Empty=\n"
    "Number=-42\n"
    "Number=7\n"
    "\n"
    "[other]\n"
    "Key=other section\n"
    "[SETTINGS]\n"
    "Later=from the repeated section\n";

}  // namespace

TEST(IniProfile, ReadsValuesAsThePrivateProfileFunctionsDo) {
  TempFolder dir;
  dir.write("p.ini", kSample);
  IniProfile profile(dir.file("p.ini"));
  struct Case {
    const char* section;
    const char* key;
    std::string expected;
  } cases[] = {
      {"Settings", "Quoted", "  two words  "},   // one pair of quotes goes, the blanks inside stay
      {"settings", "SINGLE", "x"},                // names compare without regard to case
      {"Settings", "Half", "\"open"},             // an unmatched quote stays
      {"Settings", "Plain", "spaced value"},
      {"Settings", "Empty", ""},
      {"Settings", "Number", "-42"},              // the first of two keys wins
      {"Settings", "Later", "from the repeated section"},
      {"Other", "key", "other section"},
      {"Settings", "Missing", "default"},
      {"Missing", "Key", "default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(profile.getString(c.section, c.key, "default"), c.expected);
  }
  EXPECT_EQ(profile.getString("Settings", "Plain", "", 6), "spaced");
  // A missing file acts as an empty profile, so the caller's default comes back.
  EXPECT_EQ(IniProfile(dir.file("none.ini")).getString("Settings", "Plain", "default"), "default");
}

TEST(IniProfile, StringsAreCutToTheCallersLengthOnCharacterBoundaries) {
  TempFolder dir;
  dir.write("p.ini", "[S]\nName=\xE6\x97\xA5\xE6\x9C\xAC\n");  // two three-byte characters
  IniProfile profile(dir.file("p.ini"));
  // Five bytes would end inside the second character, after two of its three bytes, so the cut
  // moves back to byte 3.
  EXPECT_EQ(profile.getString("S", "Name", "", 5), "\xE6\x97\xA5");
  EXPECT_EQ(profile.getString("S", "Name", "", 6), "\xE6\x97\xA5\xE6\x9C\xAC");
  EXPECT_EQ(profile.getString("S", "Name", "", 0), "");
}

// The result is the low 32 bits of the signed number: -0x10 is -16, which reads as 0xFFFFFFF0. A
// sign must touch its digits, and text with no leading number gives 0.
TEST(IniProfile, IntegersFollowTheWindowsConversion) {
  struct Case {
    const char* text;
    uint32_t expected;
  } cases[] = {
      {"0", 0},
      {"42", 42},
      {"+42", 42},
      {"-1", 0xFFFFFFFF},
      {"-2147483648", 0x80000000},
      {"4294967295", 0xFFFFFFFF},
      {"4294967296", 0},          // modulo 2^32
      {"0x12345678", 0x12345678},
      {"0XfF", 0xFF},
      {"-0x10", 0xFFFFFFF0},
      {"12ab", 12},               // stops at the first other character
      {"0x", 0},
      {"abc", 0},
      {"- 5", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseProfileInt(c.text), c.expected);
  }
  TempFolder dir;
  dir.write("p.ini", "[S]\nEmpty=\nBad=abc\nColor=305419896\n");
  IniProfile profile(dir.file("p.ini"));
  EXPECT_EQ(profile.getInt("S", "Empty", 5), 5u);  // an empty value gives the default
  EXPECT_EQ(profile.getInt("S", "Bad", 5), 0u);
  EXPECT_EQ(profile.getInt("S", "Missing", -3), 0xFFFFFFFDu);
  EXPECT_EQ(profile.getInt("S", "Color", 0), 0x12345678u);
}

TEST(IniProfile, WritesKeepEverythingTheyDoNotTouch) {
  TempFolder dir;
  dir.write("p.ini",
            "\xEF\xBB\xBF; kept comment\r\n[Settings]\r\nA=1\r\n; inner comment\r\nB = old\r\n\r\n"
            "[Other]\r\nC=3\r\n");
  IniProfile profile(dir.file("p.ini"));
  // Section and key match without regard to case, and the line is replaced where it stands: "B =
  // old" becomes "B=new", with the key as the file spells it.
  ASSERT_TRUE(profile.writeString("settings", "b", "new"));
  // A new key goes after the last line of its section that is not blank, so the blank line before
  // [Other] still separates the two. A new section goes to the end, behind a blank line of its
  // own.
  ASSERT_TRUE(profile.writeInt("Settings", "D", -7));
  ASSERT_TRUE(profile.writeString("Fresh", "E", "x"));
  EXPECT_EQ(dir.read("p.ini"),
            "\xEF\xBB\xBF; kept comment\r\n[Settings]\r\nA=1\r\n; inner comment\r\nB=new\r\nD=-7\r\n\r\n"
            "[Other]\r\nC=3\r\n\r\n[Fresh]\r\nE=x\r\n");
  EXPECT_EQ(profile.getInt("SETTINGS", "d", 0), static_cast<uint32_t>(-7));

  ASSERT_TRUE(profile.removeKey("Settings", "A"));
  ASSERT_TRUE(profile.removeSection("other"));
  EXPECT_FALSE(profile.removeKey("Settings", "A"));
  EXPECT_EQ(dir.read("p.ini"), "\xEF\xBB\xBF; kept comment\r\n[Settings]\r\n; inner comment\r\nB=new\r\nD=-7\r\n\r\n"
                               "[Fresh]\r\nE=x\r\n");
}

TEST(IniProfile, RefusedOrFailedWritesLeaveTheFileAsItWas) {
  TempFolder dir;
  dir.write("p.ini", "[S]\nA=1\n");
  IniProfile profile(dir.file("p.ini"));
  // Each of these would read back as something else: a line break starts a new line, "=" ends the
  // key early, a leading ";" makes a comment and "]" ends the section name.
  EXPECT_FALSE(profile.writeString("S", "A", "two\nlines"));
  EXPECT_FALSE(profile.writeString("S", "A=B", "1"));
  EXPECT_FALSE(profile.writeString("S", ";A", "1"));
  EXPECT_FALSE(profile.writeString("S]", "A", "1"));
  EXPECT_EQ(dir.read("p.ini"), "[S]\nA=1\n");
  // A file where the folder should be: nothing can be written below it.
  EXPECT_FALSE(IniProfile(dir.file("p.ini/sub.ini")).writeInt("S", "A", 1));
  EXPECT_EQ(dir.read("p.ini"), "[S]\nA=1\n");
  // A profile in a folder that does not exist yet creates it.
  EXPECT_TRUE(IniProfile(dir.file("new/deeper/p.ini")).writeInt("S", "A", 2));
  EXPECT_EQ(dir.read("new/deeper/p.ini"), "[S]\nA=2\n");
}

TEST(UserFolders, AFileBesideTheProgramMovesToTheUserFolderWhenTheFolderIsNotUsable) {
  TempFolder dir;
  // An unset and an empty variable are both kept as "" and both end as unset, which
  // userSettingsFolder treats alike.
  std::string old = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  EXPECT_EQ(platform::userSettingsFolder(), dir.file("config") + "/vorne/");
  EXPECT_EQ(platform::besideProgramFile("vexo.ini", dir.path.string() + "/"), dir.file("vexo.ini"));
  EXPECT_EQ(platform::besideProgramFile("vexo.ini", dir.file("missing/")), dir.file("config") + "/vorne/vexo.ini");
  if (old.empty()) unsetenv("XDG_CONFIG_HOME");
  else setenv("XDG_CONFIG_HOME", old.c_str(), 1);
}
