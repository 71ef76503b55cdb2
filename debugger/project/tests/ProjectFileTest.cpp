/*
 * Checks reading and writing of whole project files through the application, with input files
 * built byte by byte and output compared the same way. A read first splits the file into records
 * and checks them, then applies them to the application's fields, so a refused file must leave
 * those fields as they were. The results are 1 for read, 0 for refused and 2 for a file that could
 * not be opened and was given up. Writing reports 1 or -1 and must keep the old file when it
 * fails. The field order in OptionsRecord is the layout that the offsets and sizes in the later
 * tests are counted from.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "ProjectFileFixture.h"
#include "files/SavingFile.h"
#include "platform/ui/UiService.h"
#include "project/ProjectDump.h"

namespace {

// A record 5 payload of the version, hand-built field by field.
std::vector<BYTE> OptionsRecord(WORD version) {
  // Each version adds its fields at the end, so an older payload is a prefix of a newer one. The
  // order of the blocks below must not change: the damaged-file test counts 28 bytes up to the
  // fonts.
  project::PayloadWriter w;
  w.Byte(0);                                  // ROM-window selector
  for (BYTE flag : {0, 1, 1, 1}) w.Byte(flag);  // update code, warning, emulation dialog, history menu
  w.Byte(4);                                  // history count
  w.Word(0x0002);                             // reset options
  w.Word(0x0101);                             // load options
  w.Word(0x0003);                             // save options
  w.Byte(1);                                  // log errors
  w.Byte(0);                                  // log run times
  if (version >= 0x0104) w.Byte(1);           // step over C library
  if (version >= 0x0200) {
    w.Dword(4000000);
    w.Dword(0x100);
    w.Dword(0x1FF);
  }
  if (version >= 0x0210) {
    w.Byte(1);  // real-time tab
    // One font takes 20 bytes of numbers, 8 single bytes and a name with a length byte in front.
    // The height falls by one per font, from -12 to -20, so that a font read into the wrong slot
    // shows.
    for (int i = 0; i < 9; ++i) {
      for (LONG v : {-12 - i, 0, 0, 0, 400}) w.Long(v);
      for (BYTE b : {0, 0, 0, 128, 0, 0, 0, 49}) w.Byte(b);
      w.Text("Face" + std::to_string(i), "face");
    }
  }
  if (version >= 0x0220) w.Byte(0);  // register-variable warning
  if (version >= 0x0230) w.Byte(1);  // no software breakpoints
  if (version >= 0x0240) w.Byte(0);  // clear timer on run
  if (version >= 0x0250) w.Byte(1);  // auto update on break
  return w.Bytes();
}

}  // namespace

// A field the version lacks is set to a default and does not keep its present value; the fonts are
// the exception. Version 0x0101, for instance, has no simulation frequency and gets 32768.
TEST(ProjectFile, OptionsOfEachVersionReadByItsThresholds) {
  struct Expect {
    WORD version;
    BOOL stepOver;
    DWORD frequency;
    BOOL realtimeTab;
    const char* firstFace;
    BOOL registerWarning, clearTimer, autoUpdate;
  } cases[] = {
      {0x0101, 0, 32768, 0, nullptr, 1, 1, 0},
      {0x0210, 1, 4000000, 1, "Face0", 1, 1, 0},
      {0x0240, 1, 4000000, 1, "Face0", 0, 0, 0},
      {0x0250, 1, 4000000, 1, "Face0", 0, 0, 1},
  };
  for (const Expect& c : cases) {
    ProjectFixture f;
    const LOGFONT heldFont = f.app->m_Fonts[0];
    // These three start out opposite to the defaults for a missing field, so a read that merely
    // skipped the field would fail the checks.
    f.app->m_bActivateRealtimeWatch = 1;
    f.app->m_bRegisterVarWarning = 0;
    f.app->m_bAutoUpdateOnBreak = 1;
    ASSERT_EQ(f.readProject(FileBuilder().header(c.version).record(5, OptionsRecord(c.version)).file), 1) << c.version;
    EXPECT_EQ(f.app->m_nRecentFileCount, 4) << c.version;
    EXPECT_EQ(f.app->m_wLoadOptions, 0x0101) << c.version;
    EXPECT_EQ(f.app->m_wResetOptions, 0x0002) << c.version;
    EXPECT_EQ(f.app->m_bStepOverCLibrary, c.stepOver) << c.version;
    EXPECT_EQ(f.app->m_dwSimFrequency, c.frequency) << c.version;
    EXPECT_EQ(f.app->m_bActivateRealtimeWatch, c.realtimeTab) << c.version;
    EXPECT_EQ(f.app->m_bRegisterVarWarning, c.registerWarning) << c.version;
    EXPECT_EQ(f.app->m_bClearTimerOnRun, c.clearTimer) << c.version;
    EXPECT_EQ(f.app->m_bAutoUpdateOnBreak, c.autoUpdate) << c.version;
    // Expected to be 0 in every case, although the records from 0x0230 on hold a 1 for it: with
    // the chip and target class of this fixture the stored value does not take effect.
    EXPECT_EQ(f.app->m_bNoSoftwareBreak, 0) << c.version;
    if (c.firstFace) {
      EXPECT_STREQ(f.app->m_Fonts[0].lfFaceName, c.firstFace);
      EXPECT_STREQ(f.app->m_Fonts[8].lfFaceName, "Face8");
      EXPECT_EQ(f.app->m_Fonts[8].lfHeight, -20);
      // The charset is the fourth of the eight single bytes, the only one written as 128.
      EXPECT_EQ(f.app->m_Fonts[8].lfCharSet, 128);
    } else {
      EXPECT_EQ(std::memcmp(&f.app->m_Fonts[0], &heldFont, sizeof heldFont), 0) << "fonts stay before 0x0210";
    }
  }
}

// The first file replaces the source folder list, so "old" is gone and two entries remain. The
// second differs only in the fifth byte of record 4, which makes it a file for another debug mode.
TEST(ProjectFile, FoldersAndTheDebugModeOfTheCommunicationRecord) {
  ProjectFixture f;
  f.app->m_SourceDirs.AddTail("old");
  project::PayloadWriter folders;
  folders.Byte(1);
  for (const char* dir : {"C:\\proj", "prog", "ram", "watch", "trace", "macro"}) folders.Text(dir, "folder");
  folders.Byte(2);
  folders.Text("src", "source");
  folders.Text("..\\lib", "source");
  ASSERT_EQ(f.readProject(FileBuilder().header(0x0250).record(4, {1, 2, 3, 0, 0, 0}).record(11, folders.Bytes()).file), 1);
  EXPECT_EQ(f.app->m_strProjectDir, "C:\\proj");
  EXPECT_EQ(f.app->m_strMacroDir, "macro");
  ASSERT_EQ(f.app->m_SourceDirs.GetCount(), 2);
  EXPECT_EQ(f.app->m_SourceDirs.GetTail(), "..\\lib");
  // The communication bytes are the start-up read's, not this one's.
  EXPECT_NE(f.app->m_nComMode, 1);

  // Added by hand between the two reads: the refused file carries a valid folder record that would
  // wipe this entry if it were applied.
  f.app->m_SourceDirs.AddTail("kept");
  EXPECT_EQ(f.readProject(FileBuilder().header(0x0250).record(4, {1, 2, 3, 0, 1, 0}).record(11, folders.Bytes()).file), 0);
  ASSERT_EQ(f.ui.Boxes().size(), 1u);
  EXPECT_EQ(f.ui.Boxes()[0].text, "Mismatch the Target ICE.\nPlease check the project file.");
  EXPECT_EQ(f.app->m_SourceDirs.GetTail(), "kept") << "a refused file changes nothing";
}

// The offsets in the messages count from the start of the file. The header record takes 20 bytes:
// type, two length bytes, 16 bytes of payload and the checksum. The next record therefore starts
// at 20 and its payload at 23.
TEST(ProjectFile, ADamagedFileIsRefusedWithOneMessageBeforeAnythingChanges) {
  const std::vector<BYTE> good = FileBuilder().header(0x0250).record(5, OptionsRecord(0x0250)).file;
  std::vector<BYTE> longFace = OptionsRecord(0x0250);
  // The first face name "Face0" grows to 32 characters, the record's bytes still in step.
  const std::size_t faceAt = 28 + 20 + 8;
  // 28 bytes of options, 20 of numbers and 8 single bytes come before the length of the first
  // name, which is 5 for "Face0". The assertion stops the test if OptionsRecord changes its
  // layout.
  ASSERT_EQ(longFace[faceAt], 5);
  longFace[faceAt] = 32;
  // The 27 letters go in behind the five of "Face0", making the 32 that the length byte now
  // claims. A LOGFONT face name has room for 31 and its terminator, so the length itself is what
  // gets refused, at offset 23 + 56 = 79.
  longFace.insert(longFace.begin() + faceAt + 6, 27, 'x');
  project::PayloadWriter shortName;
  shortName.Byte(0);
  shortName.Byte(200);  // a folder's length past the record's end
  shortName.Byte('a');
  struct Case {
    const char* name;
    std::vector<BYTE> file;
    std::string message;
  } cases[] = {
      {"truncated", std::vector<BYTE>(good.begin(), good.end() - 3),
       "The project file is damaged: record 5 at offset 20: the record runs past the end of the file."},
      {"bad checksum", [&] { auto b = good; b.back() ^= 1; return b; }(),
       "The project file is damaged: record 5 at offset 20: the record's checksum is wrong."},
      {"a name longer than its record", FileBuilder().header(0x0250).record(11, shortName.Bytes()).file,
       "The project file is damaged: record 11 at offset 24: a field runs past the record's end or is too long."},
      {"a face name of 32 bytes", FileBuilder().header(0x0250).record(5, longFace).file,
       "The project file is damaged: record 5 at offset 79: a field runs past the record's end or is too long."},
  };
  for (const Case& c : cases) {
    ProjectFixture f;
    f.app->m_nRecentFileCount = 9;
    f.app->m_strProgramDir = "kept";
    // The two values set above differ from what the files hold, so a record applied before the
    // damage was found would show here.
    EXPECT_EQ(f.readProject(c.file), 0) << c.name;
    EXPECT_EQ(f.boxTexts(), std::vector<std::string>{c.message}) << c.name;
    EXPECT_EQ(f.app->m_nRecentFileCount, 9) << c.name;
    EXPECT_EQ(f.app->m_strProgramDir, "kept") << c.name;
    EXPECT_FALSE(f.app->m_bProjectCurrent) << c.name;
  }
}

// The length in a record is enough to step over it, even for types 0 and 255 and for empty
// payloads. The last record sets the flag, which proves that the reader was still in step after
// the four unknown ones.
TEST(ProjectFile, RecordsOfOtherKindsAreSkippedAndTheRecordsAfterThemRead) {
  ProjectFixture f;
  FileBuilder b;
  b.header(0x0250).record(0, {}).record(10, {1, 2}).record(36, {9}).record(255, {}).record(11, {1, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(f.readProject(b.file), 1);
  EXPECT_TRUE(f.app->m_bDirsFollowProject);
}

TEST(ProjectFile, AFileEndingAfterItsHeaderCountsAsRead) {
  ProjectFixture f;
  EXPECT_EQ(f.readProject(FileBuilder().header(0x0250).file), 1);
  EXPECT_TRUE(f.app->m_bProjectCurrent);
  EXPECT_EQ(f.app->m_strCurrentProjectFile, f.path("in.pnq"));
}

// Retry tries the same path again and brings up a second box; Cancel then ends the loop with 2,
// which callers can tell from the 0 of a refused file.
TEST(ProjectFile, AFileThatCannotBeOpenedIsOfferedAgainUntilCancelled) {
  ProjectFixture f;
  f.ui.QueueAnswer(IDRETRY);
  f.ui.QueueAnswer(IDCANCEL);
  EXPECT_EQ(f.app->ReadProjectFile(f.path("none.pnq").c_str(), 0), 2);
  ASSERT_EQ(f.ui.Boxes().size(), 2u);
  EXPECT_EQ(f.ui.Boxes()[0].text, "Error opening project file.\n" + f.path("none.pnq"));
  // The mask drops the icon bits and leaves only the set of buttons.
  EXPECT_EQ(f.ui.Boxes()[0].type & MB_TYPEMASK, MB_RETRYCANCEL);
}

// Pins the layout on disk, so a change in field order or size fails here even if reader and writer
// still agree with each other.
TEST(ProjectFile, TheWrittenHeaderAndSettingsRecordsByteForByte) {
  ProjectFixture f;
  f.app->m_nComMode = 2;
  f.app->m_nBaudrate = 5;
  f.app->m_nPort = 3;
  f.app->m_bHiSpeedSerial = 1;
  f.app->m_bDirsFollowProject = 1;
  f.app->m_strProjectDir = "P";
  f.app->m_strProgramDir.Empty();
  f.app->m_strRamDataDir.Empty();
  f.app->m_strWatchDir.Empty();
  f.app->m_strTraceDir.Empty();
  f.app->m_strMacroDir = "M";
  f.app->m_SourceDirs.RemoveAll();
  f.app->m_SourceDirs.AddTail("s");
  ASSERT_EQ(f.app->WriteProjectFile(f.path("out.pnq").c_str()), 1);
  const std::vector<BYTE> file = f.bytes("out.pnq");
  // The length 0x11 counts the 16 payload bytes and the checksum. The payload adds up to 0x326,
  // and 0xDA brings the low byte of the sum to zero.
  const std::vector<BYTE> header{1, 0x11, 0, 4, 3, 4, 'V', 'E', 'X', 'O', 6, 'M', 'L', '6', '1', '0', 'Q', 0x50, 2, 0xDA};
  ASSERT_GE(file.size(), header.size());
  EXPECT_EQ(std::vector<BYTE>(file.begin(), file.begin() + header.size()), header);
  std::vector<project::Record> records;
  ASSERT_FALSE(project::SplitRecords(file, records));
  std::vector<int> types;
  for (const auto& r : records) types.push_back(r.type);
  // The records come in this fixed order, which is not sorted by type: 6 stands before 5, and 27
  // before 26. The indexes used below depend on it.
  ASSERT_EQ(types, (std::vector<int>{1, 3, 4, 6, 5, 8, 9, 11, 27, 26, 7, 34}));
  EXPECT_EQ(records[1].body.size(), 44u);
  EXPECT_EQ(records[2].body, (std::vector<BYTE>{2, 5, 3, 1, 0, 0}));
  // The flag, then six folders with a length byte each, of which only the first and the last are
  // filled, then the count of source folders and the single entry "s".
  EXPECT_EQ(records[7].body, (std::vector<BYTE>{1, 1, 'P', 0, 0, 0, 0, 1, 'M', 1, 1, 's'}));
  // The terms follow OptionsRecord: 28 bytes up to the fonts, 29 per font without the letters of
  // its name (20 + 8 + the length byte), then the four flags added from 0x0220 to 0x0250.
  EXPECT_EQ(records[4].body.size(), 1 + 4 + 1 + 6 + 3 + 12 + 1 + 9 * 29u +
                                        [&] {
                                          // The default face names are not fixed by the test, so
                                          // their lengths are added up from the application.
                                          std::size_t n = 0;
                                          for (int i = 0; i < 9; ++i) n += std::strlen(f.app->m_Fonts[i].lfFaceName);
                                          return n;
                                        }() + 4);
  EXPECT_TRUE(f.app->m_bProjectCurrent);
  EXPECT_EQ(f.app->m_strCurrentProjectFile, f.path("out.pnq"));
}

// Comparing two written files covers all the records without listing their fields.
TEST(ProjectFile, WriteReadWriteGivesTheSameBytes) {
  ProjectFixture f;
  f.app->m_dwSimFrequency = 1234567;
  f.app->m_nCoverageEnd = 0x7FF;
  std::strcpy(f.app->m_Fonts[6].lfFaceName, "Watch Face");
  f.app->m_Fonts[6].lfWeight = 700;
  f.app->m_SourceDirs.AddTail("a");
  f.app->m_SourceDirs.AddTail("b\\c");
  f.app->m_strTraceDir = "trace";
  f.app->m_wSaveOptions = 0x8001;
  ASSERT_EQ(f.app->WriteProjectFile(f.path("one.pnq").c_str()), 1);
  // The values are overwritten between the two writes; otherwise a read that restored nothing
  // would still give equal files.
  for (int i = 0; i < 9; ++i) f.app->m_Fonts[i] = f.app->m_DefaultFonts[i];
  f.app->m_dwSimFrequency = 1;
  f.app->m_SourceDirs.RemoveAll();
  f.app->m_strTraceDir.Empty();
  f.app->m_wSaveOptions = 0;
  ASSERT_EQ(f.app->ReadProjectFile(f.path("one.pnq").c_str(), 0), 1);
  EXPECT_STREQ(f.app->m_Fonts[6].lfFaceName, "Watch Face");
  ASSERT_EQ(f.app->WriteProjectFile(f.path("two.pnq").c_str()), 1);
  EXPECT_EQ(f.bytes("two.pnq"), f.bytes("one.pnq"));
}

// The folder is counted before and after because a save that fails must remove its temporary file
// as well as leave the old one alone.
TEST(ProjectFile, AFailedWriteKeepsTheOldFileByteForByte) {
  const std::vector<BYTE> old{1, 2, 3};
  struct Case {
    const char* name;
    int failingWrite;
    int error;
    std::string message;
  } cases[] = {
      {"disk full", 1, ENOSPC, "Disk full"},
      {"failed write", 1, EIO, ""},
  };
  for (const Case& c : cases) {
    ProjectFixture f;
    f.write("old.pnq", old);
    const auto entries = std::distance(std::filesystem::directory_iterator(f.dir), {});
    ScopedSaveFaults faults(c.failingWrite, c.error, false);
    EXPECT_EQ(f.app->WriteProjectFile(f.path("old.pnq").c_str()), -1) << c.name;
    EXPECT_EQ(f.bytes("old.pnq"), old) << c.name;
    ASSERT_EQ(f.ui.Boxes().size(), 1u) << c.name;
    // Only the start of the text is compared, and only for the full disk; for the other error the
    // test asks for one box with any text.
    if (!c.message.empty()) EXPECT_EQ(f.ui.Boxes()[0].text.rfind(c.message, 0), 0u) << f.ui.Boxes()[0].text;
    EXPECT_FALSE(f.app->m_bProjectCurrent) << c.name;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.dir), {}), entries) << "no temporary left: " << c.name;
  }
}

TEST(ProjectFile, AReadOnlyTargetIsNotWritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write a read-only file";
  ProjectFixture f;
  f.write("old.pnq", {1, 2, 3});
  ::chmod(f.path("old.pnq").c_str(), 0444);
  EXPECT_EQ(f.app->WriteProjectFile(f.path("old.pnq").c_str()), -1);
  EXPECT_EQ(f.bytes("old.pnq"), (std::vector<BYTE>{1, 2, 3}));
  EXPECT_EQ(f.boxTexts(), std::vector<std::string>{"Cannot write specified file"});
}

// The folder count is stored in one byte, so 255 entries are the most it can hold and 256 would
// wrap to 0. The save is refused as a whole and no file appears.
TEST(ProjectFile, AListTooLongForItsCountRefusesTheSave) {
  ProjectFixture f;
  for (int i = 0; i < 256; ++i) f.app->m_SourceDirs.AddTail(("d" + std::to_string(i)).c_str());
  EXPECT_EQ(f.app->WriteProjectFile(f.path("big.pnq").c_str()), -1);
  EXPECT_FALSE(std::filesystem::exists(f.path("big.pnq")));
  ASSERT_EQ(f.ui.Boxes().size(), 1u);
  EXPECT_EQ(f.ui.Boxes()[0].text, "The project was not saved: the list of source folders does not fit in the file.");
}

// Unlike a read, the dump goes on past a wrong checksum and shows the record with its verdict.
// Types it can interpret are printed field by field, type 40 as plain hex.
TEST(ProjectFile, TheDumpShowsEveryRecordWithItsVerdict) {
  FileBuilder b;
  b.header(0x0250).record(11, {1, 1, 'P', 0, 0, 0, 0, 0, 0}).record(40, {0xAB});
  // The last byte of the file is the checksum of record 40, so the flipped bit spoils that record
  // alone. It starts at 33, after 20 bytes of header record and 3 + 10 of record 11.
  b.file.back() ^= 1;
  EXPECT_EQ(project::DumpProjectFile(b.file),
            "offset 0: type 1 length 17 checksum ok: family=4 class=3 product=\"VEXO\" chip=\"ML610Q\" version=0x250\n"
            "offset 20: type 11 length 10 checksum ok: same=1 project=\"P\" program=\"\" ramData=\"\" watch=\"\" "
            "trace=\"\" macro=\"\"\n"
            "offset 33: type 40 length 2 checksum BAD: AB\n");
}
