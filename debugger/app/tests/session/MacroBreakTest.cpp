// The break macro commands on the scripted in-circuit emulator, the target kind set after
// the start where a table runs over kinds: the break conditions shown and set per kind,
// the permanent breakpoints of the two set bodies, their removal and listing, the causes
// of the last break and the RAM data-match channels.
#include <gtest/gtest.h>

#include "EmulatorSession.h"
#include "FakeIceTrace.h"
#include "target/TraceMemoryCommand.h"

namespace {

// Returns the program-wide collection by reference, so the tests seed and inspect the same list
// the macro commands change. No case clears it: the counts expected below rely on a new session
// starting with it empty.
CPermBrkPointCollection& breakpoints() { return *CExecutionCommand::GetPermBrkPoint(); }

// The last argument ends up as the node's m_nType, 0 for software and 1 for hardware. The node is
// enabled from the start, which the set test checks even where the command was refused and the
// seeded breakpoint stayed.
void addBreakpoint(DWORD address, DWORD hardware) {
  breakpoints().SetAt(CPermBrkPointNode(CCodeAddress(address), nullptr, 2, 1, hardware));
}

// The trace memory's reader, which the session does not make while the chip's target
// information has no trace.
void readTraceMemory(CVexoApp& app) {
  // Made only when absent, so a reader the session already has is neither replaced nor leaked. The
  // app keeps the pointer; the tests never delete it.
  if (!app.m_pTraceMemCmd) app.m_pTraceMemCmd = new CTraceMemoryCommand(TRUE);
}

// Segment 1 as code and data, with a gap.
void segmentOneMaps(FakeTargetListModel& lists) {
  // The gap is 14000H to 17FFFH. RemoveAndList aims at its first address, 14000H, to get the
  // refusal that names the address, while 30000H lies beyond both ranges and gets the out-of-range
  // message instead.
  lists.maps[kFakeGeneralMap] = {{0x10000, 0x13FFF, 5}, {0x18000, 0x1FFFF, 1}};
}

}  // namespace

// The same condition word is shown under four kinds, so a difference between the logs comes from
// the kind alone. Kind 5 lists a single item although the other bits are set too.
TEST(MacroBreakConditions, TheShowListsTheItemsOfTheKind) {
  struct Case {
    int kind;
    const char* log;
  } cases[] = {
      {2,
       "\nTrace count : Enable\n  Trace count value : 123\nExternal signal : High -> Low\nPower down : Enable"
       "\nBreakpoint : Enable\nROM N/A area access : Disable\nRAM N/A area access : Enable"},
      {4,
       "\nTrace count : Enable\n  Trace count value : 0\nPower down : Enable\nBreakpoint : Enable"
       "\nROM N/A area access : Disable\nRAM N/A area access : Enable"},
      {5, "\nBreakpoint : Enable"},
      {8,
       "\nExternal signal : High -> Low\nExternal2 signal : Low -> High\nPower down : Enable\nBreakpoint : Enable"
       "\nROM N/A area access : Disable\nRAM N/A area access : Enable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EmulatorSession s;
    // Set once the session is up, so the start itself runs with the session's own kind and only
    // the macro sees this one.
    s.app->m_nIceType = c.kind;
    // 6FH is 7FH without bit 10H, which is why the ROM line reads Disable wherever it is listed.
    // The emulator's word and the host-side word are given the same value, so the two sides agree
    // before the show.
    s.run().breakConditions = 0x6F;  // all but the ROM N/A access
    s.app->m_pExecCmd->m_wBreakConditions = 0x6F;
    readTraceMemory(*s.app);
    // Only kind 2 prints this 123. Kind 4 lists the trace count too but shows 0, so its value does
    // not come from the emulator's setting.
    s.ice.model<FakeTraceModel>().overflowSetting = 123;
    EXPECT_EQ(s.macro("SBC\n"), std::string("\n> SBC") + c.log);
  }
}

TEST(MacroBreakConditions, ASetChangesOneItemAndSendsTheWord) {
  struct Case {
    const char* name;
    int kind;
    bool trace;
    const char* script;
    const char* log;        // after the echo
    // Bit 02H is the trace count and 08H the breakpoints: 7DH with the count on becomes 7FH, and
    // with the breakpoints off 75H. Clearing all leaves 00H on kind 8, but 40H stays on kind 2,
    // and kind 5 drops 08H alone.
    WORD hostWord;          // the host-side word after the command (from 7DH, the trace count off)
    int sends;              // brkcond_set
    uint32_t traceCount;    // the emulator's count (from 5)
    // 1 stands for UP and 0 for DOWN. On kind 2, which refuses XP2, setting the first edge writes
    // FFH as the second; on kind 8 the edge not named keeps its value. The test does not set the
    // starting 0 and 1, they are what the fake run model begins with.
    uint8_t edge1, edge2;   // the emulator's edges (from 0 and 1)
  } cases[] = {
      {"trace count at the memory's size", 2, true, "SBC TF 40000H", "", 0x7F, 1, 0x40000, 0, 1},
      {"trace count beyond it", 2, true, "SBC TF 40001H", "\nSpecified value out of valid range", 0x7F, 0, 5, 0, 1},
      {"trace count without trace memory", 2, false, "SBC TF 10H", "\nInvalid option specified", 0x7F, 0, 5, 0, 1},
      {"trace count on kind 8", 8, true, "SBC TF 10H", "\nInvalid option specified", 0x7D, 0, 5, 0, 1},
      {"clear the breakpoints", 2, false, "SBC ~BP", "", 0x75, 1, 5, 0, 1},
      {"clear all on kind 8", 8, false, "SBC ~*", "", 0x00, 1, 5, 0, 1},
      {"clear all on kind 2", 2, false, "SBC ~*", "", 0x40, 1, 5, 0, 1},
      {"clear all on kind 5: the breakpoints only, not sent", 5, false, "SBC ~*", "", 0x75, 0, 5, 0, 1},
      {"second signal on kind 2", 2, false, "SBC XP2 UP", "\nInvalid option specified", 0x7D, 0, 5, 0, 1},
      {"signal on the simulator", 4, false, "SBC XP DOWN", "\nInvalid option specified", 0x7D, 0, 5, 0, 1},
      {"power down on kind 5", 5, false, "SBC PD", "\nInvalid option specified", 0x7D, 0, 5, 0, 1},
      {"ROM N/A on kind 5", 5, false, "SBC NROM", "\nInvalid option specified", 0x7D, 0, 5, 0, 1},
      {"signal edge on kind 2", 2, false, "SBC XP UP", "", 0x7D, 1, 5, 1, 0xFF},
      {"second signal's edge on kind 8", 8, false, "SBC XP2 DOWN", "", 0x7D, 1, 5, 0, 0},
      {"first signal's edge on kind 8", 8, false, "SBC XP UP", "", 0x7D, 1, 5, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmulatorSession s;
    s.app->m_nIceType = c.kind;
    s.app->m_bHasTrace = c.trace;
    // Only the host-side word is preset here. The emulator's own word keeps what the start left in
    // it, so it can be compared only after a send.
    s.app->m_pExecCmd->m_wBreakConditions = 0x7D;
    // Made even in the rows without trace, so their refusal comes from m_bHasTrace and not from a
    // missing reader.
    readTraceMemory(*s.app);
    s.ice.model<FakeTraceModel>().overflowSetting = 5;
    EXPECT_EQ(s.macro(std::string(c.script) + "\n"), "\n> " + std::string(c.script) + c.log);
    // A refused count leaves what the item before it set in the host-side word.
    EXPECT_EQ(s.app->m_pExecCmd->m_wBreakConditions, c.hostWord);
    // Counts since the session began, so this also requires that starting up sends no condition
    // word. The kind 5 clear is the row where the host-side word changes and yet nothing is sent.
    EXPECT_EQ(s.ice.count(kFakeBrkcondSet), c.sends);
    if (c.sends) EXPECT_EQ(s.run().breakConditions, c.hostWord);
    EXPECT_EQ(s.ice.model<FakeTraceModel>().overflowSetting, c.traceCount);
    EXPECT_EQ(s.run().edges[0], c.edge1);
    EXPECT_EQ(s.run().edges[1], c.edge2);
  }
}

// The kind, not the command's name, decides the type: HBP on kind 2 leaves type 0 and SBP on kind
// 7 leaves type 1. A software set over a hardware breakpoint replaces it with a message, while a
// hardware set over a software one keeps the old type silently.
TEST(MacroBreakpoints, TheSetBodiesByKind) {
  struct Case {
    const char* name;
    int kind;
    int hardwareLimit;
    BOOL noSoftwareBreak;
    // 2 is a marker for this table only and never reaches a node, see the check before
    // addBreakpoint.
    DWORD existing;  // a breakpoint at 200H: 0 software, 1 hardware, 2 none
    const char* script;
    const char* log;
    int count;      // breakpoints after
    DWORD typeAt200;  // its type after (when there is one)
  } cases[] = {
      {"software", 2, 0, 0, 2, "SBP 200H\nSBP 200H", "\n> SBP 200H\n> SBP 200H", 1, 0},
      {"HBP takes the software body on kind 2", 2, 0, 0, 2, "HBP 200H", "\n> HBP 200H", 1, 0},
      {"software over hardware", 2, 0, 0, 1, "SBP 200H",
       "\n> SBP 200H\nDifferent type breakpoint is set already.\nThe original setting is replaced.", 1, 0},
      {"SBP sets a hardware breakpoint on kind 7", 7, 2, 0, 2, "SBP 200H", "\n> SBP 200H", 1, 1},
      {"hardware over software changes nothing", 7, 2, 0, 0, "HBP 200H", "\n> HBP 200H", 1, 0},
      {"at the hardware limit", 8, 1, 0, 1, "HBP 300H",
       "\n> HBP 300H\nNumber of the hardware breakpoint exceeds the limit.", 1, 1},
      {"no software breakpoints on kind 5", 5, 2, 1, 2, "SBP 200H\nHBP 200H",
       "\n> SBP 200H\nCannot use software breakpoint.\n> HBP 200H\nCannot use software breakpoint.", 0, 0},
      {"above the code end", 2, 0, 0, 2, "SBP 30000H", "\n> SBP 30000H\nSpecified address out of valid range", 0, 0},
      {"not executable", 7, 2, 0, 2, "HBP 9000H", "\n> HBP 9000H\nCannot specify this region", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmulatorSession s(segmentOneMaps);
    s.app->m_nIceType = c.kind;
    s.app->m_nHwBreakLimit = c.hardwareLimit;
    s.app->m_bNoSoftwareBreak = c.noSoftwareBreak;
    if (c.existing != 2) addBreakpoint(0x200, c.existing);
    EXPECT_EQ(s.macro(std::string(c.script) + "\n"), c.log);
    // Must be an ASSERT: the lines below read the head of the list, which needs at least one node.
    ASSERT_EQ(breakpoints().GetCount(), c.count);
    if (c.count) {
      // Holds for the row at the hardware limit too, where the refused address was 300H and the
      // seeded 200H must remain.
      EXPECT_EQ(breakpoints().GetHead().m_Address.GetLinear(), 0x200u);
      EXPECT_EQ(breakpoints().GetHead().m_nType, c.typeAt200);
      EXPECT_TRUE(breakpoints().GetHead().IsEnabled());
    }
    EXPECT_EQ(s.ice.count(kFakeBrkSet), 0) << "set with the next run";
  }
}

TEST(MacroBreakpoints, RemoveAndList) {
  struct Case {
    const char* name;
    int kind;
    const char* script;
    const char* log;  // after the echoes
  } cases[] = {
      {"none", 2, "DBP", "\nNo breakpoint"},
      {"listed in order", 2, "DBP", "\nBreakpoint\n00200H\n10000H"},
      {"kind 5 says the type", 5, "DBP", "\nBreakpoint\n00200H : SW\n10000H : HW"},
      {"remove one", 2, "RBP 200H\nDBP", "\nBreakpoint\n10000H"},
      {"remove one not there", 2, "RBP 300H\nDBP", "\nBreakpoint\n00200H\n10000H"},
      {"remove all", 2, "RBP *\nRBP *\nDBP", "\nNo breakpoint"},
      {"outside the code map", 2, "RBP 8000H", "\nCannot specify this region"},
      {"in no range of segment 1", 2, "RBP 14000H", "\n14000H : Cannot specify this region"},
      {"above the code end", 2, "RBP 30000H", "\nSpecified address out of valid range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmulatorSession s(segmentOneMaps);
    s.app->m_nIceType = c.kind;
    // The row's name is a switch here: renaming "none" would seed both breakpoints and break its
    // expected log.
    if (std::string(c.name) != "none") {
      addBreakpoint(0x200, 0);
      addBreakpoint(0x10000, 1);
    }
    std::string log = s.macro(std::string(c.script) + "\n");
    // Cuts out each echo line, from its line break up to the next one. "\n> RBP 200H\n>
    // DBP\nBreakpoint" loses 11 characters, then "\n> DBP", and "\nBreakpoint" is left. When an
    // echo ends the log, the inner find gives npos and erase stops at the end of the text.
    for (std::size_t at; (at = log.find("\n> ")) != std::string::npos;) log.erase(at, log.find('\n', at + 1) - at);
    EXPECT_EQ(log, c.log);
  }
}

TEST(MacroBreakStatus, TheCausesOfTheLastBreak) {
  EmulatorSession s;
  // Has to come before the G below, as the "Not yet executed" answer exists only until the first
  // run.
  EXPECT_EQ(s.macro("DBS\n"), "\n> DBS\nBreak status\n Not yet executed");
  // Status bits 2 and 7: a breakpoint and a forced break.
  s.ice.model<FakeTargetListModel>().breakStatus = 0x84;
  // Queued before G, which takes this scripted run and its break report. The causes are then
  // listed from the lower status bit to the higher.
  s.run().script.push_back(FakeRun{0, FakeBreakReport{}});
  EXPECT_EQ(s.macro("G\nDBS\n"), "\n> G\n> DBS\nBreak status\n Breakpoint\n Force break");
}

// Channel 1 starts with a record and channel 2 empty, so a refused set can be told from one that
// took effect: after the refusal the show still prints the seeded E000H record.
TEST(MacroRamDataMatch, ShowAndSet) {
  struct Case {
    const char* name;
    const char* script;
    const char* log;  // after the echoes
  } cases[] = {
      {"an empty channel", "SRD2", "\nRAM Data Match Break 2 :"},
      {"data with its mask", "SRD1 RDAT 0E000H == 12H AND 0FH B RD\nSRD1",
       "\nRAM Data Match Break 1 :\n  RAM Address : E000H\n  RAM Address Mask : FFFFFFH\n  RAM Access : Read"
       "\n  RAM Data : Enable\n  RAM Data : 12H\n  RAM Data Mask : FH\n  RAM Data Width : Byte"
       "\n  Data Match Condition : Equal"},
      {"a word not equal is refused and the channel kept", "SRD1 RDAT 0E002H != 1234H W WR\nSRD1",
       "\nSyntax error in \"\"!=\"\" sentence. (Byte type only)\nRAM Data Match Break 1 :\n  RAM Address : E000H"
       "\n  RAM Address Mask : FFFFFFH\n  RAM Access : Read/Write\n  RAM Data : Disable"},
      {"a word", "SRD2 RDAT 0E002H == 1234H W WR\nSRD2",
       "\nRAM Data Match Break 2 :\n  RAM Address : E002H\n  RAM Address Mask : FFFFFFH\n  RAM Access : Write"
       "\n  RAM Data : Enable\n  RAM Data : 1234H\n  RAM Data Mask : FFFFH\n  RAM Data Width : Word"
       "\n  Data Match Condition : Equal"},
      {"a byte too wide", "SRD1 RDAT 0E000H == 1FFH B RD", "\n1FFH : Specified value out of valid range"},
      {"outside the physical-segment map", "SRD1 RADR 10000H RD", "\n10000H : Cannot specify this region"},
      {"outside the data map", "SRD1 RADR 0D000H RD", "\nD000H : Specified address out of valid range"},
      {"a set replaces the record", "SRD1 RADR 0E010H AND 0FFF0H RD\nSRD1",
       "\nRAM Data Match Break 1 :\n  RAM Address : E010H\n  RAM Address Mask : FFF0H\n  RAM Access : Read"
       "\n  RAM Data : Disable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmulatorSession s;
    s.app->m_nIceType = 8;
    s.app->m_bHasRamDataMatch = 1;
    // The 2 is shown as Read/Write and the data compare is off, as the log of the refused "!=" row
    // spells out.
    CExecutionCommand::GetRamDataMatchBrk1()->AddTail(
        CRamDataMatchBrkNode(CDataAddress(0xE000), 0xFFFFFF, 2, 0, 0, 0, 0, 1));
    std::string log = s.macro(std::string(c.script) + "\n");
    for (std::size_t at; (at = log.find("\n> ")) != std::string::npos;) log.erase(at, log.find('\n', at + 1) - at);
    EXPECT_EQ(log, c.log);
    // A set must replace the channel's record and not append a second: in the last row E010H takes
    // the place of E000H. Checked as at most one, whatever the row did.
    EXPECT_LE(CExecutionCommand::GetRamDataMatchBrk1()->GetCount(), 1);
  }
}
