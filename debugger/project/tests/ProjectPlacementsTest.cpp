/*
 * Checks how window placements held by the application travel through record 27 of a project file.
 * KeepOneOfEach fills the application, PlacementsRecordOf writes a project and takes the record's
 * payload out of it, and CapturePlacements gives a snapshot to compare after a read. The sizes are
 * worked out by hand, so a change in the layout of a group shows up as a wrong byte count.
 * Shortened and damaged payloads then show what a read clears, keeps or refuses.
 */
#include <gtest/gtest.h>

#include "ProjectFileFixture.h"
#include "project/ProjectPlacements.h"

namespace {

// The seed makes the rectangles distinct, so a placement can be told by its left edge after a
// read. The 44 is the structure's size in bytes, which is also what a placement takes in the
// record.
WINDOWPLACEMENT Placement(LONG seed, UINT show = 1) {
  WINDOWPLACEMENT p;
  p.length = 44;
  p.showCmd = show;
  p.rcNormalPosition = {seed, seed + 1, seed + 100, seed + 200};
  return p;
}

// Every kind of kept placement, each with values of its own.
void KeepOneOfEach(CNqBaseApp& app) {
  // Entries and single placements are set together with their m_bSaved flag, because the record
  // stores a flag for each group beside its contents.
  CNqBaseApp::sourceWinPlacement source;
  source.wp = Placement(10);
  source.strUnit = "main";
  source.strFile = "main.c";
  source.nTopLine = 7;
  source.nTabWidth = 4;
  source.bShowLineNumber = 1;
  app.m_WinPlacements.source.AddTail(CNqBaseApp::sourceWinPlacement(source));
  app.m_bSavedSourcePlacement = 1;
  source.strUnit.Empty();  // an empty name after one with names
  source.strFile.Empty();
  app.m_WinPlacements.source.AddTail(CNqBaseApp::sourceWinPlacement(source));
  app.m_bSavedSourcePlacement = 1;
  CNqBaseApp::dasmWinPlacement dasm;
  dasm.wp = Placement(20);
  dasm.nTopWord = 0x100;
  dasm.bNoTraceOnForceBreak = 1;
  app.m_WinPlacements.dasm.AddTail(CNqBaseApp::dasmWinPlacement(dasm));
  app.m_bSavedDasmPlacement = 1;
  app.m_WinPlacements.code.AddTail(CNqBaseApp::codeWinPlacement{Placement(30), 1, 2, 3});
  app.m_bSavedCodePlacement = 1;
  app.m_WinPlacements.data.AddTail(CNqBaseApp::dataWinPlacement{Placement(40), 4, 5, 6, 1});
  app.m_bSavedDataPlacement = 1;
  app.m_WinPlacements.gene.AddTail(CNqBaseApp::geneWinPlacement{Placement(50), 7, 8, 9, 1, 2});
  app.m_bSavedGeneralPlacement = 1;
  app.m_WinPlacements.sfr.AddTail(CNqBaseApp::sfrWinPlacement{Placement(60), 1, 2, 3, 4});
  app.m_bSavedSfrPlacement = 1;
  app.m_WinPlacements.trace.AddTail(CNqBaseApp::traceWinPlacement{Placement(70), 5, 6, 7});
  app.m_bSavedTracePlacement = 1;
  app.m_WinPlacements.realtimeData.AddTail(CNqBaseApp::realtimeDataWinPlacement{Placement(80), 9, 2, 1});
  app.m_bSavedRealTimeRamPlacement = 1;
  app.m_wpRegister = Placement(90);
  app.m_bSavedRegisterPlacement = 1;
  app.m_wpWatch = Placement(100, 2);
  app.m_bSavedWatchPlacement = 1;  // kept minimized
  app.m_wpStatus = Placement(110);
  app.m_bSavedStatusPlacement = 1;
  app.m_abStatusExtra[1] = 0x5A;
  app.m_dwStatusExtra = 0x01020304;
  app.m_wpLog = Placement(120);
  app.m_bSavedLogPlacement = 1;
  app.m_wpInterrupt = Placement(130);
  app.m_bSavedInterruptPlacement = 1;
}

// Takes the payload out of a really written file. The ASSERT macros cannot be used in a function
// that returns a value, so a missing record is reported with ADD_FAILURE and an empty body goes
// back.
std::vector<BYTE> PlacementsRecordOf(ProjectFixture& f) {
  EXPECT_EQ(f.app->WriteProjectFile(f.path("out.pnq").c_str()), 1);
  std::vector<project::Record> records;
  EXPECT_FALSE(project::SplitRecords(f.bytes("out.pnq"), records));
  for (const project::Record& r : records)
    if (r.type == project::kClosedPlacementsRecord) return r.body;
  ADD_FAILURE() << "no record 27";
  return {};
}

}  // namespace

TEST(ProjectPlacements, NothingKeptGivesTheEmptyPayloadOf249Bytes) {
  ProjectFixture f;
  const std::vector<BYTE> body = PlacementsRecordOf(f);
  // The 249 counts the checksum, which the body leaves out: 14 + 225 + 7 + 2 = 248.
  EXPECT_EQ(body.size() + 1, 249u);
  // Seven list groups of a flag and a count, the five blocks with their flags (the status
  // one with its seven bytes), the real-time RAM flag and count.
  EXPECT_EQ(body.size(), 7 * 2 + 5 * 45 + 7 + 2u);
}

TEST(ProjectPlacements, EveryKeptPlacementComesBackAndTheWatchWindowRestored) {
  ProjectFixture f;
  KeepOneOfEach(*f.app);
  const std::vector<BYTE> body = PlacementsRecordOf(f);
  // Each entry has its stated size; a source entry is 77 bytes and its names.
  EXPECT_EQ(body.size(), 249 - 1 + (77 + 4 + 6) + 77 + 66 + 56 + 57 + 58 + 60 + 56 + 50u);

  // Captured before the lists are emptied and the status placement is overwritten, so that what is
  // compared below must have come from the file.
  project::KeptPlacements before = project::CapturePlacements(*f.app);
  f.app->m_WinPlacements.source.RemoveAll();
  f.app->m_WinPlacements.dasm.RemoveAll();
  f.app->m_WinPlacements.realtimeData.RemoveAll();
  f.app->m_wpStatus = Placement(0);
  CNqBaseApp::stackWinPlacement stack;
  // An entry the file cannot supply: only the read itself can have emptied this list afterwards.
  f.app->m_WinPlacements.stack.AddTail(CNqBaseApp::stackWinPlacement(stack));
    f.app->m_bSavedStackPlacement = 1;
  ASSERT_EQ(f.app->ReadProjectFile(f.path("out.pnq").c_str(), 0), 1);
  const project::KeptPlacements after = project::CapturePlacements(*f.app);
  ASSERT_EQ(after.sourceList.size(), 2u);
  EXPECT_EQ(after.sourceList[0].strFile, "main.c");
  EXPECT_EQ(after.sourceList[0].nTabWidth, 4);
  EXPECT_EQ(after.sourceList[1].strUnit, "");
  ASSERT_EQ(after.dasmList.size(), 1u);
  EXPECT_EQ(after.dasmList[0].nTopWord, 0x100);
  EXPECT_EQ(after.dasmList[0].bNoTraceOnForceBreak, 1);
  ASSERT_EQ(after.generalList.size(), 1u);
  EXPECT_EQ(after.generalList[0].nSegment, 2);
  ASSERT_EQ(after.realtimeList.size(), 1u);
  EXPECT_EQ(after.realtimeList[0].nDisplayWidth, 2);
  EXPECT_EQ(after.statusPlacement.rcNormalPosition.left, 110);
  EXPECT_EQ(after.statusExtra[1], 0x5A);
  EXPECT_EQ(after.statusExtraValue, 0x01020304u);
  EXPECT_EQ(after.interruptPlacement.rcNormalPosition.left, 130);
  EXPECT_EQ(after.watchPlacement.showCmd, 9u) << "a kept watch window comes back restored";
  EXPECT_TRUE(f.app->m_WinPlacements.stack.IsEmpty()) << "the stack's are not kept in the file";
  // A write of what was read gives the same record (the watch window now restored).
  before.watchPlacement.showCmd = 9;
  EXPECT_EQ(project::EncodePlacements(after).Bytes(), project::EncodePlacements(before).Bytes());
}

TEST(ProjectPlacements, OlderFilesEndTheRecordEarlierAndAProgramFromOutsideKeepsNoSourceEntries) {
  const std::vector<BYTE> body = [] {
    ProjectFixture writer;
    KeepOneOfEach(*writer.app);
    return PlacementsRecordOf(writer);
  }();
  // The record of a version 0x0210 file ends after the log group.
  const std::size_t interruptGroup = 45 + 50 + 2;
  const std::vector<BYTE> old(body.begin(), body.end() - interruptGroup);
  struct Case {
    WORD version;
    std::vector<BYTE> body;
    BOOL fromOutside;
    std::size_t sources;
    bool interrupt;
    std::size_t realtime;
  } cases[] = {
      {0x0210, old, 0, 2, false, 0},
      {0x0250, body, 1, 0, true, 1},
  };
  for (const Case& c : cases) {
    ProjectFixture f;
    // Held beforehand, so that groups missing from the older file are seen to be cleared and not
    // left at their former values.
    f.app->m_wpInterrupt = Placement(1);
    f.app->m_bSavedInterruptPlacement = 1;
    f.app->m_WinPlacements.realtimeData.AddTail(CNqBaseApp::realtimeDataWinPlacement{Placement(2), 1, 1, 1});
    f.app->m_bSavedRealTimeRamPlacement = 1;
    f.app->m_bProgramFromOutside = c.fromOutside;
    ASSERT_EQ(f.readProject(FileBuilder().header(c.version).record(27, c.body).file), 1) << c.version;
    EXPECT_EQ(f.app->m_WinPlacements.source.GetCount(), static_cast<int>(c.sources)) << c.version;
    // Source entries vary in length with their names, so even when they are not kept they must be
    // read through to find where the next group starts.
    EXPECT_EQ(f.app->m_WinPlacements.dasm.GetCount(), 1) << "the groups after the source one are read";
    EXPECT_EQ(f.app->m_wpLog.rcNormalPosition.left, 120) << c.version;
    EXPECT_EQ(f.app->m_bSavedInterruptPlacement != 0, c.interrupt) << c.version;
    EXPECT_EQ(f.app->m_WinPlacements.realtimeData.GetCount(), static_cast<int>(c.realtime)) << c.version;
  }
}

TEST(ProjectPlacements, ASourceNameLongerThanItsRecordIsRefusedAndNothingChanges) {
  std::vector<BYTE> body = [] {
    ProjectFixture writer;
    KeepOneOfEach(*writer.app);
    return PlacementsRecordOf(writer);
  }();
  // The first entry's unit name length (after the flag, the count and the block).
  const std::size_t at = 2 + 44;
  ASSERT_EQ(body[at], 4);
  body[at + 2] = 0x10;  // 4 + 0x100000 characters
  ProjectFixture f;
  // Held from before the read. It must survive, which shows that a damaged record is refused
  // before any of it is applied.
  f.app->m_WinPlacements.code.AddTail(CNqBaseApp::codeWinPlacement{Placement(5), 0, 0, 0});
    f.app->m_bSavedCodePlacement = 1;
  EXPECT_EQ(f.readProject(FileBuilder().header(0x0250).record(27, body).file), 0);
  ASSERT_EQ(f.boxTexts().size(), 1u);
  // Offset 69 is that of the length field, not of the record: 23 bytes of the file come before the
  // payload and 46 lie within it.
  EXPECT_EQ(f.boxTexts()[0],
            "The project file is damaged: record 27 at offset 69: a field runs past the record's end or is too long.");
  EXPECT_EQ(f.app->m_WinPlacements.code.GetCount(), 1);
  EXPECT_TRUE(f.app->m_bSavedCodePlacement);
}

TEST(ProjectPlacements, AReadClearsTheKeptPlacementsButTheLogsEvenWithoutRecord27) {
  ProjectFixture f;
  KeepOneOfEach(*f.app);
  // Set with no entry in the stack list. This flag outlives the read, unlike those of the groups
  // checked below.
  f.app->m_bSavedStackPlacement = 1;
  ASSERT_EQ(f.readProject(FileBuilder().header(0x0250).file), 1);
  const project::KeptPlacements k = project::CapturePlacements(*f.app);
  EXPECT_TRUE(k.sourceList.empty() && k.dasmList.empty() && k.codeList.empty() && k.realtimeList.empty());
  EXPECT_FALSE(k.source || k.watch || k.status || k.registers || k.interrupt || k.realtime);
  EXPECT_TRUE(k.log);
  EXPECT_EQ(k.logPlacement.rcNormalPosition.left, 120);
  EXPECT_TRUE(f.app->m_bSavedStackPlacement);
}
