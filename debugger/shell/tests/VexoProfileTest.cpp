/*
 * Checks the settings stored in the profile file: defaults, number forms, colours, exit traps,
 * window position, search histories and the file's place. Tests put a prepared or generated
 * profile into the fixture's folder, then read and write it through the setting functions, which
 * take the application as the holder of the profile's name. Where the stored form matters, they
 * also read the file's raw text. Settings are read back after each write without reopening the
 * application, so a write must be visible to the next read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "AppFixture.h"

namespace {

std::vector<std::string> listOf(const CStringList& list) {
  std::vector<std::string> out;
  // GetNext returns the current element and moves pos on; pos becomes null after the last one, and
  // an empty list starts with null.
  for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos).str());
  return out;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(VexoProfile, EveryKeyReadsItsDefaultWhenMissing) {
  // A profile that lacks the keys and a profile that does not exist must give the same defaults,
  // so both go through the same checks.
  for (const char* fixture : {static_cast<const char*>("missing-keys.ini"), static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(fixture ? fixture : "no profile file");
    AppFixture f;
    if (fixture) f.useProfile(fixture);
    const CNqBaseApp& app = *f.app;
    struct Case {
      IntSetting key;
      UINT expected;
    } cases[] = {
        {IntSetting::ReloadProject, 0}, {IntSetting::SaveProjectAtExit, 1}, {IntSetting::UnmatchedDebugmode, 1},
        {IntSetting::OpenComDialog, 1}, {IntSetting::OpenTargetDialog, 0},  {IntSetting::DebugMode, 0},
        {IntSetting::IceType, 2},       {IntSetting::PidInTrg, 0},          {IntSetting::ExitOnEmulation, 0},
        {IntSetting::AbsTimeStump, 0},  {IntSetting::PointerLevel, 5},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(SettingKeyName(c.key));
      EXPECT_EQ(ReadSetting(app, c.key), c.expected);
    }
    for (TextSetting key : {TextSetting::IceName, TextSetting::TargetMCUName, TextSetting::ProjectFile,
                            TextSetting::AbsFileName})
      EXPECT_EQ(ReadSetting(app, key), "") << SettingKeyName(key);
    ExitTraps traps = ReadExitTraps(app);
    EXPECT_EQ(traps.node1Flag + traps.node2Flag + traps.node2EraseFlag, 0);
    EXPECT_EQ(traps.node2.offset + traps.node3.instruction[4] + traps.node1.breakPointType, 0u);
    WINDOWPLACEMENT wp;
    EXPECT_FALSE(ReadViewPosition(app, &wp));
    EXPECT_TRUE(ReadSearchHistory(app, kSearchHistorySection).IsEmpty());
    f.app->m_Colors[COLOR_SLOT_ColorSrcChar] = 0;
    f.app->ReadColorSettings();
    EXPECT_EQ(f.app->GetColorSrcChar(), kWindowText);  // the system colour of the moment
    EXPECT_EQ(f.app->GetColorSrcCursor(), 0x0000FFu);
  }
}

TEST(VexoProfile, ValuesComeBackAsWrittenWhateverTheirFormOrCase) {
  AppFixture f;
  f.useProfile("negative-int.ini");
  const CNqBaseApp& app = *f.app;
  EXPECT_EQ(ReadSetting(app, IntSetting::IceType), 4u);          // "[settings]" and "ICETYPE"
  // 0xFFFFFFFF is -1 read as unsigned; a negative value is neither refused nor replaced by the
  // default.
  EXPECT_EQ(ReadSetting(app, IntSetting::DebugMode), 0xFFFFFFFFu);
  EXPECT_EQ(ReadSetting(app, IntSetting::PointerLevel), 0u);     // 0 is a value, not a missing key
  EXPECT_EQ(ReadSetting(app, TextSetting::TargetMCUName), "ML610Q111");
  ExitTraps traps = ReadExitTraps(app);
  EXPECT_EQ(traps.node1.settingType, 0);  // only a stored 1 reads as 1
  EXPECT_EQ(traps.node1.breakPointType, 1);

  // A file time after 2038 is kept as its low 32 bits, written signed, read unsigned.
  const int64_t after2038 = 0x90000000;  // 2046
  EXPECT_EQ(ReadSetting(app, IntSetting::AbsTimeStump), static_cast<UINT>(after2038));
  // 0xF0000000 is 4026531840; less 2^32 that is -268435456, the signed text expected in the file.
  // Reading it as unsigned restores the original bits.
  WriteSetting(app, IntSetting::AbsTimeStump, static_cast<int32_t>(static_cast<uint32_t>(0xF0000000)));
  EXPECT_NE(f.read(kVexoIniName).find("absTimeStump=-268435456\n"), std::string::npos);
  EXPECT_EQ(ReadSetting(app, IntSetting::AbsTimeStump), 0xF0000000u);

  f.useProfile("wide-color.ini");
  f.app->ReadColorSettings();
  EXPECT_EQ(f.app->GetColorSrcChar(), 0x12345678u);  // more than 24 bits: used unchanged
  EXPECT_EQ(f.app->GetColorSrcBack(), 0xFFFFFFFFu);
  EXPECT_EQ(f.app->GetColorLogBack(), 0x00FFFFFFu);
  EXPECT_EQ(f.app->GetColorLogChar(), kWindowText);
  f.app->WriteColorSettings();
  // Cleared first, so the value checked below can only come from the file; all 32 bits have to
  // survive the write and the read.
  f.app->m_Colors[COLOR_SLOT_ColorSrcChar] = 0;
  f.app->ReadColorSettings();
  EXPECT_EQ(f.app->GetColorSrcChar(), 0x12345678u);
}

TEST(VexoProfile, WritesKeepTheSectionsKeysAndCommentsTheyDoNotTouch) {
  AppFixture f;
  f.useProfile("untouched.ini");
  // Taken before the first write, since the comparison further down needs the original lines.
  const std::vector<std::string> before = linesOf(f.read(kVexoIniName));
  const CNqBaseApp& app = *f.app;
  WriteSetting(app, IntSetting::ExitOnEmulation, 1);
  WriteSetting(app, TextSetting::ProjectFile, "/home/user/my project.pnq");
  ExitTraps traps;
  traps.node1Flag = 1;
  // Filled by position: segment, offset, attribute, size, the instruction bytes, then settingType.
  // The checks below read the fields by name, so a changed member order would show up there.
  traps.node1 = {0x01, 0x2345, 0x4, 2, {0xE5, 0xFE, 0, 0, 0}, 1, 0};
  traps.node2EraseFlag = 1;
  // Only the offset of this node is set, and no flag goes with it; it must still be stored and
  // come back.
  traps.node3.offset = 0xFFFF;
  WriteExitTraps(app, traps);
  WINDOWPLACEMENT wp;
  wp.length = 44;
  wp.showCmd = 3;
  wp.ptMinPosition = {-1, -1};
  // Negative coordinates must keep their sign through the text form of the profile.
  wp.ptMaxPosition = {-8, -30};
  wp.rcNormalPosition = {10, 20, 810, 620};
  WriteViewPosition(app, wp);

  // Every line that was there is still there, in its order.
  const std::vector<std::string> after = linesOf(f.read(kVexoIniName));
  // Walks both lists at once: next moves on only when the awaited old line turns up, and added
  // lines are passed over. It reaches before.size() only if every old line survives in order; a
  // line that was removed, changed or moved ahead of its predecessor leaves it short.
  std::size_t next = 0;
  for (const std::string& line : after)
    if (next < before.size() && line == before[next]) ++next;
  EXPECT_EQ(next, before.size()) << f.read(kVexoIniName);
  // An entry of another section, and a setting that was not written, still have their values.
  EXPECT_EQ(app.GetProfileString("Recent File List", "File1"), "/home/user/prog.abs");
  EXPECT_EQ(ReadSetting(app, IntSetting::IceType), 7u);

  EXPECT_EQ(ReadSetting(app, IntSetting::ExitOnEmulation), 1u);
  EXPECT_EQ(ReadSetting(app, TextSetting::ProjectFile), "/home/user/my project.pnq");
  ExitTraps back = ReadExitTraps(app);
  EXPECT_EQ(back.node1Flag, 1);
  EXPECT_EQ(back.node1.segment, 0x01);
  EXPECT_EQ(back.node1.offset, 0x2345u);
  EXPECT_EQ(back.node1.attribute, 0x4);
  EXPECT_EQ(back.node1.size, 2);
  EXPECT_EQ(back.node1.instruction[0], 0xE5);
  EXPECT_EQ(back.node1.instruction[1], 0xFE);
  EXPECT_EQ(back.node1.settingType, 1);
  EXPECT_EQ(back.node2EraseFlag, 1);
  EXPECT_EQ(back.node3.offset, 0xFFFFu);
  WINDOWPLACEMENT read;
  ASSERT_TRUE(ReadViewPosition(app, &read));
  EXPECT_EQ(std::memcmp(&read, &wp, sizeof wp), 0);
}

TEST(VexoProfile, SearchHistoriesStopAtTheirFirstEmptyEntry) {
  AppFixture f;
  f.useProfile("empty-search.ini");
  const CNqBaseApp& app = *f.app;
  EXPECT_TRUE(ReadSearchHistory(app, kSearchHistorySection).IsEmpty());
  EXPECT_EQ(listOf(ReadSearchHistory(app, kSourceSearchHistorySection)), (std::vector<std::string>{"first", "second"}));

  // Adding a text already in the list moves it to the head instead of storing it twice: first,
  // second becomes second, first.
  EXPECT_EQ(listOf(AddSearchHistory(app, kSourceSearchHistorySection, "second")),
            (std::vector<std::string>{"second", "first"}));
  // The comparison is case-sensitive, so "Second" is a new entry beside "second".
  EXPECT_EQ(listOf(AddSearchHistory(app, kSourceSearchHistorySection, "Second")),
            (std::vector<std::string>{"Second", "second", "first"}));
  // The entry hidden behind the gap does not come back once the list grows over it.
  EXPECT_EQ(listOf(ReadSearchHistory(app, kSourceSearchHistorySection)),
            (std::vector<std::string>{"Second", "second", "first"}));

  std::string full = "[SearchHistory]\n";
  // Fills the list to its limit of 100, from SearchText0 = "text 99" down to SearchText99 = "text
  // 0". Adding "new" pushes out the last entry, "text 0", which leaves "text 1" as the tail.
  for (int i = 0; i < 100; ++i) full += "SearchText" + std::to_string(i) + "=text " + std::to_string(99 - i) + "\n";
  std::ofstream(f.path(kVexoIniName)) << full;
  AddSearchHistory(app, kSearchHistorySection, "new");
  CStringList kept = ReadSearchHistory(app, kSearchHistorySection);
  EXPECT_EQ(kept.GetCount(), 100);
  EXPECT_EQ(kept.GetHead(), "new");
  EXPECT_EQ(kept.GetTail(), "text 1");
  // Key 100 would be the 101st entry; the default coming back shows that the overflow was not
  // written to the file either.
  EXPECT_EQ(app.GetProfileString(kSearchHistorySection, "SearchText100", "none"), "none");
}

TEST(VexoProfile, TheProfileLiesBesideTheProgramOrInTheUserFolder) {
  AppFixture f;
  // The program folder is passed with its closing slash. An existing folder holds the profile
  // itself; one that does not exist sends it to the per-user folder.
  EXPECT_EQ(VexoProfilePath(f.dir.string() + "/"), f.path("vexo.ini"));
  EXPECT_EQ(VexoProfilePath(f.path("not/there/")), f.path("config") + "/vorne/vexo.ini");

  // The application writes where its profile name points.
  f.app->SetProfileName(VexoProfilePath(f.path("not/there/")).c_str());
  WriteSetting(*f.app, IntSetting::IceType, 4);
  // Comparing the whole text shows that a first write creates the file with the section header and
  // this one key, and adds no defaults for other settings.
  EXPECT_EQ(f.read("config/vorne/vexo.ini"), "[Settings]\nIceType=4\n");
}
