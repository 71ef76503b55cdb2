// FUSECLR, EETIME, SEEBIT, REEBIT, EEACCESS, DIE and RIE on the scripted in-circuit
// emulator: what each sends, and what it writes into the log.
#include <gtest/gtest.h>

#include "FakeIceMemory.h"
#include "FakeIceSettings.h"
#include "MacroSession.h"
#include "target/ExecutedMemoryAccess.h"
#include "target/TargetResources.h"

namespace {

// Target kind passed to MacroSession.
constexpr int kEmulator = 2;
// The memory model's key for the executed marks that DIE reads and RIE clears.
constexpr uint16_t kMarks = 0x3023;

// Clears the log and turns the echo off, so that an empty prompt and the script's reports are all
// that is left.
std::string quiet(MacroSession& s, const std::string& script) { return s.run("CLRLOG\nECHO OFF\n" + script + "\n"); }

// Switches on the features these commands need, then replaces the EEPROM map with two areas.
struct EepromSession : MacroSession {
  EepromSession() : MacroSession(kEmulator) {
    app->m_bCanReleaseFuse = app->m_bCanAdjustEepromTime = 1;
    app->m_bHasEepromSettings1 = app->m_bHasEepromSettings2 = app->m_bHasExecutedMemory = 1;
    // Created only when start-up has not done so; an existing object is kept.
    if (!app->m_pEmuSystemCmd) app->m_pEmuSystemCmd = new CExecutedMemoryAccess(g_dwCodeEnd);
    // Two EEPROM areas of physical-segment memory.
    g_pEepromMap->RemoveAll();
    // The areas touch at 1E800H but remain two entries, which lets a range from 1E700H to 1E8FFH
    // test the refusal across areas.
    g_pEepromMap->AddRange({CGeneralAddress(0x1E000), CGeneralAddress(0x1E7FF)});
    g_pEepromMap->AddRange({CGeneralAddress(0x1E800), CGeneralAddress(0x1EFFF)});
  }
  // The map is global and outlives the session, so the areas must not stay behind for other tests.
  ~EepromSession() { g_pEepromMap->RemoveAll(); }
  FakeSettingsModel& settings() { return ice.model<FakeSettingsModel>(); }
  std::vector<FakeMapRange>& watched() { return ice.model<FakeTargetListModel>().eeprom; }
};

}  // namespace

TEST(EepromMarksSession, FuseClearAndEepromTime) {
  EepromSession s;
  ASSERT_TRUE(s.started);
  EXPECT_EQ(quiet(s, "FUSECLR"), "\n> ");
  EXPECT_EQ(s.settings().fuseClears, 1);
  // The word holds whole milliseconds in the high byte and tenths in the low one: 2.3 gives 0x0203
  // and 10 gives 0x0A00. Further digits are cut, so 2.57 becomes 2.5. Values below 2 or above 10
  // leave the word as it was.
  struct Case {
    const char* script;
    const char* log;
    uint16_t word;  // the write time afterwards
  } cases[] = {
      {"EETIME 2", "", 0x0200},
      {"EETIME 10", "", 0x0A00},
      {"EETIME 2.3", "", 0x0203},
      {"EETIME 1.9", "\nSpecified value out of valid range", 0x0203},
      {"EETIME 10.1", "\nSpecified value out of valid range", 0x0203},
      {"EETIME 2.57\nEETIME", "\n2.5 ms", 0x0205},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(quiet(s, c.script), std::string("\n> ") + c.log);
    EXPECT_EQ(s.settings().eepromSpeed, c.word);
  }
}

// Ranges widen to blocks of 80H bytes, so 1E010H-1E020H becomes 1E000H-1E07FH. Each accepted
// command replaces the list of the one before.
TEST(EepromMarksSession, SeebitMergesWholeBlocksAndSendsTheList) {
  EepromSession s;
  ASSERT_TRUE(s.started);
  EXPECT_EQ(quiet(s, "SEEBIT"), "\n> \nNo EEBIT");
  // Lists come out sorted, and overlapping ranges merge: 1E150H-1E280H widens to 1E100H-1E2FFH and
  // absorbs 1E100H-1E17FH. The range from 1E300H merely touches it and stays separate. A refused
  // command keeps the old list.
  struct Case {
    const char* script;
    const char* log;
  } cases[] = {
      {"SEEBIT [1E010H 1E020H]\nSEEBIT", "\n01:E000H - 01:E07FH"},
      {"SEEBIT [1E300H 1E3FFH] [1E100H 1E17FH]\nSEEBIT", "\n01:E100H - 01:E17FH\n01:E300H - 01:E3FFH"},
      {"SEEBIT [1E100H 1E17FH] [1E300H 1E3FFH] [1E150H 1E280H]\nSEEBIT", "\n01:E100H - 01:E2FFH\n01:E300H - 01:E3FFH"},
      {"SEEBIT [1E100H 1E2FFH] [1E180H 1E1FFH]\nSEEBIT", "\n01:E100H - 01:E2FFH"},
      // Outside the areas, or across two: nothing is sent.
      {"SEEBIT [1D000H 1D0FFH]\nSEEBIT", "\n01H:D000H : Cannot specify this region\n01:E100H - 01:E2FFH"},
      {"SEEBIT [1E700H 1E8FFH]\nSEEBIT", "Cannot specify this region\n01:E100H - 01:E2FFH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(quiet(s, c.script), std::string("\n> ") + c.log);
  }
  // A range inside one listed before it in the same command still sends the list.
  const int clears = s.ice.model<FakeTargetListModel>().eepromClears;
  quiet(s, "SEEBIT [1E100H 1E2FFH] [1E180H 1E1FFH]");
  // One clear for the whole command, although it names two ranges.
  EXPECT_EQ(s.ice.model<FakeTargetListModel>().eepromClears, clears + 1);
  EXPECT_EQ(s.watched(), (std::vector<FakeMapRange>{{0x1E100, 0x1E2FF, 1}}));
  quiet(s, "REEBIT");
  EXPECT_TRUE(s.watched().empty());
  const int afterReset = s.ice.model<FakeTargetListModel>().eepromClears;
  quiet(s, "REEBIT");
  EXPECT_EQ(s.ice.model<FakeTargetListModel>().eepromClears, afterReset) << "an empty list sends nothing";
}

// Each setting is checked twice, in the text shown and in the value that reached the emulator's
// model.
TEST(EepromMarksSession, EepromAccess) {
  EepromSession s;
  ASSERT_TRUE(s.started);
  EXPECT_EQ(quiet(s, "EEACCESS ON\nEEACCESS"), "\n> \nAccess to AP-ROM from EEPROM : Enable");
  EXPECT_EQ(s.settings().apRomAccess, 1);
  EXPECT_EQ(quiet(s, "EEACCESS OFF\nEEACCESS"), "\n> \nAccess to AP-ROM from EEPROM : Disable");
  EXPECT_EQ(s.settings().apRomAccess, 0);
}

TEST(EepromMarksSession, DieDumpsSixteenMarksALineAndRieClearsThem) {
  EepromSession s;
  ASSERT_TRUE(s.started);
  FakeMemoryModel& memory = s.ice.model<FakeMemoryModel>();
  // One mark a code word: executed, not executed, in turn.
  for (DWORD a = 0xFF8; a <= 0x1003; a += 2) memory.set(kMarks, a, (a & 2) ? 0 : 1);
  // The marks were put straight into the model, so the access object must be told that any it
  // already holds are out of date.
  s.app->m_pEmuSystemCmd->InvalidateMarks();
  // An odd address takes the mark of its word: 0FF9H belongs to 0FF8H, which is marked.
  EXPECT_EQ(quiet(s, "DIE 0FF9H"), "\n> \n00:0FF9 : 1H");
  EXPECT_EQ(quiet(s, "DIE 9000H"), "\n> \n9000 : N/A");
  // A mark covers two bytes and therefore prints twice. Lines start at multiples of 10H, so the
  // eight places before 0FF8H are left blank.
  EXPECT_EQ(quiet(s, "DIE [0FF8H 1003H]"),
            "\n> \n00:0FF0 :                 1 1 0 0 1 1 0 0\n00:1000 : 1 1 0 0");
  EXPECT_EQ(quiet(s, "DIE [0FF8H 9000H]"), "\n> \n9000H : Specified address out of valid range");
  EXPECT_EQ(quiet(s, "DIE [1000H 0FF8H]"), "\n> \nInvalid address range specified\nStarting address greater than end");

  // A line outside the map between two ends inside it.
  g_pCodeMemMap->RemoveAll();
  // The two nodes leave 2010H-201FH unmapped. Both ends of the range are valid, so the command
  // runs and shows asterisks for the gap.
  g_pCodeMemMap->AddTail(CCodeMemMapNode(CCodeAddress(0), CCodeAddress(0x200F), MAP_SYSTEM_CODE));
  g_pCodeMemMap->AddTail(CCodeMemMapNode(CCodeAddress(0x2020), CCodeAddress(0x7FFF), MAP_SYSTEM_CODE));
  EXPECT_EQ(quiet(s, "DIE [2000H 202FH]"), "\n> \n00:2000 : 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"
                                           "\n00:2010 : * * * * * * * * * * * * * * * *"
                                           "\n00:2020 : 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");

  // Any count other than 0 would do; it makes the reset by RIE visible.
  s.app->m_nCoverageCount = 7;
  EXPECT_EQ(quiet(s, "RIE"), "\n> ");
  EXPECT_EQ(s.app->m_nCoverageCount, 0u);
  // These addresses showed 1 1 0 0 before RIE.
  EXPECT_EQ(quiet(s, "DIE [0FF8H 0FFBH]"), "\n> \n00:0FF0 :                 0 0 0 0");
}
