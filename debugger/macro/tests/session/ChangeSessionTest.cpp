// C, CPC and the memory change, move and word display commands in sessions on the
// simulator and on the scripted emulator: what reaches the target, the reports that leave
// it unchanged, the memory-fill command against writes one by one, and the windows
// refreshed after a change.
#include <gtest/gtest.h>

#include "CountingWindow.h"
#include "FakeIceMemory.h"
#include "MacroSession.h"
#include "target/RegisterCommand.h"
#include "target/SfrMemoryAccess.h"

namespace {

// Target kinds passed to the MacroSession constructor.
constexpr int kSimulator = 4, kEmulator = 2;

// The log is what follows the prompt; runCases puts "\n> " in front of it.
struct Case {
  const char* script;
  const char* log;
};

// CLRLOG drops what earlier scripts left, and ECHO OFF keeps the script's own commands out of the
// log. What remains is one empty prompt and then the reports, so a command that succeeds silently
// leaves just "\n> ".
std::string quiet(MacroSession& s, const std::string& script) { return s.run("CLRLOG\nECHO OFF\n" + script + "\n"); }

// The cases run in order in one session, so a case sees what the ones before it wrote. Moving or
// removing a case can change the values that later ones expect.
void runCases(MacroSession& s, const std::vector<Case>& cases, const std::string& context = "") {
  for (const Case& c : cases) {
    SCOPED_TRACE(context + c.script);
    EXPECT_EQ(quiet(s, c.script), std::string("\n> ") + c.log);
  }
}

// M652 on the simulator with a few registers and SFR bytes set.
struct ChangeSession : MacroSession {
  // Gives the registers and SFRs known values that refused changes must leave alone: EPSW1 44H, P0
  // 1H and PSWSF 21H. Exception level 0 decides how EPSW and ELR behave in the cases.
  ChangeSession() : MacroSession(kSimulator, "M652") {
    CRegisterCommand& regs = *app->m_pRegisterCmd;
    regs.SetPSW(RegPSW(0));  // exception level 0
    regs.SetEPSW1(RegEPSW1(0x44));
    regs.SetR0(RegR0(0x05));
    app->m_pSfrMem->Seek(CDataAddress(0xF020)).WriteByte(CByteCell(0x01, 0x20));
    app->m_pSfrMem->Seek(CDataAddress(0xF010)).WriteByte(CByteCell(0x21, 0x20));
  }
};

// Values wrap at a byte, so 256 of them from 0 run from 00 to FF once.
std::vector<BYTE> counting(int count, int from = 0) {
  std::vector<BYTE> bytes;
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<BYTE>(from + i));
  return bytes;
}

}  // namespace

// Most scripts change a value and then display it, so a refusal has to show both its message and
// the old value.
TEST(ChangeSession, RegistersSfrsAndTheProgramCounter) {
  ChangeSession s;
  ASSERT_TRUE(s.started);
  // The widths set the limits: CSR takes FH but not 10H, and P0_0 is one bit and refuses 2. The
  // low 32 bits of 100000012H are just 12H, so its refusal shows that the upper bits are not
  // dropped. P0 goes 1H, 3H with bit 1 set, 2H with bit 0 cleared, then 5H. TMW is stored low byte
  // first, so 1234H reads 34 12.
  runCases(s, {
                  {"C R0 = 12H\nD R0", "\nR0 : 12H"},
                  {"C R0 = 100H\nD R0", "\nSpecified value out of valid range\nR0 : 12H"},
                  {"C R0 = 100000012H\nD R0", "\nSpecified value out of valid range\nR0 : 12H"},
                  {"C CSR = 0FH\nD CSR", "\nCSR : FH"},
                  {"C CSR = 10H\nD CSR", "\nSpecified value out of valid range\nCSR : FH"},
                  {"C QR8 = 0FFFFFFFFFFFFFFFFH\nD QR8", "\nQR8 : FFFFFFFFFFFFFFFFH"},
                  // At exception level 0 there is no EPSW to write; ELR stands for LR.
                  {"C EPSW = 1\nD EPSW1", "\nEPSW1 : 44H"},
                  {"C ELR = 77H\nD LR", "\nLR : 77H"},
                  {"C CR0 = 1", "\nInvalid ID "},
                  {"C P0_0 = 2\nD P0", "\nSpecified value out of valid range\nP0 : 1H"},
                  {"C p0_1 = 1\nD P0", "\nP0 : 3H"},
                  {"C P0_0 = 0\nD P0", "\nP0 : 2H"},
                  {"C p0 = 5\nD P0", "\nP0 : 5H"},
                  {"C P0 = 100H\nD P0", "\nSpecified value out of valid range\nP0 : 5H"},
                  {"C PSWSF = 1\nD PSWSF", "\nRead only SFR\nPSWSF : 21H"},
                  {"C TMW = 1234H\nDDM [0F060H 0F061H]", "\nF060 : 34 12"},
                  {"C TMW = 10000H\nDDM [0F060H 0F061H]", "\nSpecified value out of valid range\nF060 : 34 12"},
                  {"C NOACC = 1", "\nN/A SFR"},
                  {"C NOSUCH = 1", "\nNot SFR"},
              });
}

// An odd address is rounded down to its word: 1235H becomes 1234H and 1F001H becomes 1F000H. After
// a refusal DPC must still show the counter from the last accepted CPC.
TEST(ChangeSession, ProgramCounter) {
  // The emulator's maps have code-and-data blocks at 9000H and 1F000H.
  MacroSession s(kEmulator, "M652");
  ASSERT_TRUE(s.started);
  runCases(s, {
                  {"CPC 1235H\nDPC", "\nPC : 00H:1234H"},
                  // Code-and-data is code in the physical segments only.
                  {"CPC 9000H\nDPC", "\n00H:9000H : Cannot specify this region\nPC : 00H:1234H"},
                  {"CPC 8000H", "\n00H:8000H : Cannot specify this region"},
                  {"CPC 1F001H\nDPC", "\nPC : 01H:F000H"},
                  {"CPC 1E000H\nDPC", "\n01H:E000H : Cannot specify this region\nPC : 01H:F000H"},
                  {"CPC 20000H\nDPC", "\nPC : 02H:0000H"},
              });
}

// The same cases run on the simulator and on the scripted emulator, so both must give the same log
// text.
TEST(ChangeSession, CodeAndDataMemoryOnBothTargets) {
  for (int kind : {kSimulator, kEmulator}) {
    MacroSession s(kind);
    ASSERT_TRUE(s.started) << kind;
    // Each byte equals its offset, which makes the overlapping move visible. The source
    // 1000H-10FFH and the destination 1080H-117FH share 80H bytes; a copy that read while it wrote
    // would put 78 to 7F at 1178H instead of F8 to FF.
    s.writeCode(0x1000, counting(256));
    // The last four code bytes before 8000H. The word display that runs past them must show 0201
    // and 0403, and then dashes for the words outside code memory.
    s.writeCode(0x7FFC, counting(4, 1));
    // Bytes 40 to 4F. The first four become 77 before the move to 0FFF8H, where just 8 of the 16
    // bytes fit below 10000H.
    s.writeData(0xE000, counting(16, 0x40));
    // The word cases build on the fill with 5A: the words at 1000H, 1002H and 1004H become 1234H,
    // an odd address such as 1007H writes the word at 1006H, and 1008H still holds 08 09, shown as
    // 0908.
    runCases(s,
             {
                 {"CCM 1000H = 100H\nDCM 1000H", "\nSpecified value out of valid range\n1000 : 00H"},
                 {"CCM 1000H = 100000012H\nDCM 1000H", "\nSpecified value out of valid range\n1000 : 00H"},
                 {"CCM 20000H = 1", "\n20000H : Specified address out of valid range"},
                 {"CCM 8000H = 1", "\nCannot specify this region"},
                 {"CCM [1001H 1000H] = 1", "\nInvalid address range specified\nStarting address greater than end"},
                 // The whole source is read before the first write: the overlap copies
                 // the bytes as they were.
                 {"MCM [1000H 10FFH] 1080H\nDCM [1080H 1087H]\nDCM [1178H 117FH]",
                  "\n1080 : 00 01 02 03 04 05 06 07\n1178 : F8 F9 FA FB FC FD FE FF"},
                 {"MCM [1000H 1001H] 8000H", "\nCannot specify this region"},
                 {"MCM [1000H 1001H] 20000H", "\n20000H : Specified address out of valid range"},
                 {"CCM [1000H 1007H] = 5AH\nDCM [1000H 1007H]", "\n1000 : 5A 5A 5A 5A 5A 5A 5A 5A"},
                 // Words lie at even addresses: 1001H to 1004H holds the words at 1000H,
                 // 1002H and 1004H.
                 {"CCMW [1001H 1004H] = 1234H\nDCM [1000H 1007H]", "\n1000 : 34 12 34 12 34 12 5A 5A"},
                 {"CCMW 1007H = 0BEEFH\nDCM [1000H 1007H]", "\n1000 : 34 12 34 12 34 12 EF BE"},
                 {"CCMW 1000H = 10000H", "\nSpecified value out of valid range"},
                 {"DCMW 1003H", "\n1003 : 1234H"},
                 {"DCMW [1003H 1008H]", "\n1000 :      1234 1234 BEEF 0908"},
                 {"DCMW [7FFCH 8003H]", "\n7FF0 :                               0201 0403\n8000 : ---- ----"},
                 {"CDM 0F000H = 1", "\nCannot specify this region"},
                 {"CDM 0D000H = 1", "\nCannot specify this region"},
                 {"CDM 0E000H = 100H", "\nSpecified value out of valid range"},
                 {"CDM [0E000H 0E003H] = 77H\nDDM [0E000H 0E007H]", "\nE000 : 77 77 77 77 44 45 46 47"},
                 // Only the usable part of a block past the data limit is written.
                 {"MDM [0E000H 0E00FH] 0FFF8H\nDDM [0FFF8H 0FFFFH]", "\nFFF8 : 77 77 77 77 44 45 46 47"},
                 {"MDM [0E000H 0E001H] 10000H", "\n10000H : Specified address out of valid range"},
             },
             "kind " + std::to_string(kind) + ": ");
  }
}

// Memory above segment 0, again with the same log expected on both targets.
TEST(ChangeSession, PhysicalSegmentMemory) {
  for (int kind : {kSimulator, kEmulator}) {
    MacroSession s(kind, "M652");
    ASSERT_TRUE(s.started) << kind;
    // A uniform background, so the 07s left after the fill of 10000H-10003H show where it stopped.
    s.writeGeneral(0x10000, std::vector<BYTE>(8, 0x07));
    // This block and the next count on from 00 to 1F across the segment border at 20000H. The
    // 32-byte move must keep that sequence, so 21018H holds 18. A fill across the same border is
    // refused, and 1FFF0H keeps its 00.
    s.writeGeneral(0x1FFF0, counting(16));
    s.writeGeneral(0x20000, counting(16, 0x10));
    runCases(s,
             {
                 {"CGM 10000H = 5\nDGM 10000H", "\n10000 : 05H"},
                 {"CGM 1E000H = 5", "\nCannot specify this region"},
                 {"CGM 30000H = 5", "\n30000H : Specified address out of valid range"},
                 {"CGM [1FFF0H 20010H] = 1\nDGM 1FFF0H", "\nCannot specify address sccross segments.\n1FFF0 : 00H"},
                 {"CGM [10000H 10003H] = 0A5H\nDGM [10000H 10007H]", "\n10000 : A5 A5 A5 A5 07 07 07 07"},
                 {"CGMW 10000H = 10000H", "\nSpecified value out of valid range"},
                 {"CGMW [10001H 10004H] = 1234H\nDGMW [10000H 10005H]", "\n10000 : 1234 1234 1234"},
                 {"DGMW 1E000H", "\nCannot specify this region"},
                 {"DGMW 10003H", "\n10003 : 1234H"},
                 // A move may cross segments.
                 {"MGM [1FFF0H 2000FH] 21000H\nDGM [21000H 21007H]\nDGM [21018H 2101FH]",
                  "\n21000 : 00 01 02 03 04 05 06 07\n21018 : 18 19 1A 1B 1C 1D 1E 1F"},
                 {"MGM [1FFF0H 1FFF1H] 1E000H", "\nCannot specify this region"},
             },
             "kind " + std::to_string(kind) + ": ");
  }
}

// Tells the two ways apart by the requests the scripted emulator counts, as the log is empty for
// both.
TEST(ChangeSession, RangesUseTheMemoryFillUnlessTheEmulatorWritesByteByByte) {
  // The emulator's name and the debug mode together choose the way. A debug mode of 1 stops CDM
  // from filling even under the name that otherwise fills.
  struct FillCase {
    const char* iceName;
    int debugMode;
    const char* script;
    bool filled;
  } cases[] = {
      {"Other", 0, "CCM [1000H 100FH] = 1", true},
      {"Belvoran", 0, "CCM [1000H 100FH] = 1", false},
      {"Other", 0, "CCMW [1000H 100FH] = 1", true},
      {"Belvoran", 0, "CCMW [1000H 100FH] = 1", false},
      {"Other", 0, "CDM [0E000H 0E00FH] = 1", true},
      {"Belvoran", 0, "CDM [0E000H 0E00FH] = 1", false},
      {"Other", 1, "CDM [0E000H 0E00FH] = 1", false},
      {"Other", 0, "CGMW [10000H 1000FH] = 1", true},
      {"Belvoran", 0, "CGMW [10000H 1000FH] = 1", false},
      // CGM never fills.
      {"Other", 0, "CGM [10000H 1000FH] = 1", false},
  };
  MacroSession s(kEmulator);
  ASSERT_TRUE(s.started);
  for (const FillCase& c : cases) {
    SCOPED_TRACE(std::string(c.iceName) + " " + c.script);
    // The choice must be made again for each command from these application fields, since all the
    // cases share one session.
    s.app->m_strIceName = c.iceName;
    s.app->m_nDebugMode = c.debugMode;
    // The counters add up over the session, so without this the requests of an earlier case would
    // count for the current one.
    s.ice.clearCounts();
    EXPECT_EQ(quiet(s, c.script), "\n> ");
    EXPECT_EQ(s.ice.count(kFakeMemflStrt) > 0, c.filled);
    // Together with the line before, this requires exactly one way: a filled range sends no single
    // writes, and a range written singly starts no fill.
    EXPECT_EQ(s.ice.count(kFakeMemWr) > 0, !c.filled);
  }
}

// The count follows the command's path and not the log alone. The read-only PSWSF, the unknown
// NOSUCH and EPSW at exception level 0 refresh once as well, whereas NOACC, the invalid CR0 and
// values or addresses out of range do not.
TEST(ChangeSession, AChangeRefreshesTheWindowsOnlyWhenItWasMade) {
  ChangeSession s;
  ASSERT_TRUE(s.started);
  // Opened on the watch template before the cases run, so it is there to be updated by each
  // command.
  CountingWindow watch(*s.app, g_pWatchTemplate);
  struct RefreshCase {
    const char* script;
    int updates;
  } cases[] = {
      {"C R0 = 1", 1},          {"C R0 = 100H", 0},       {"C CR0 = 1", 0},        {"C EPSW = 1", 1},
      {"C PSWSF = 1", 1},       {"C NOACC = 1", 0},       {"C NOSUCH = 1", 1},     {"C P0 = 100H", 0},
      {"CCM 1000H = 1", 1},     {"CCM 1000H = 100H", 0},  {"MCM [1000H 1001H] 1100H", 1},
      {"CDM 0E000H = 1", 1},    {"CDM 0F000H = 1", 0},    {"MDM [0E000H 0E001H] 0E100H", 1},
      {"CGM 10000H = 1", 1},    {"CGMW 10000H = 1", 1},   {"CGM 1E000H = 1", 0},   {"MGM [10000H 10001H] 10100H", 1},
      {"CPC 1234H", 1},         {"CPC 8000H", 0},
  };
  for (const RefreshCase& c : cases) {
    SCOPED_TRACE(c.script);
    // The window's counter keeps running over the cases, so just the difference belongs to this
    // script.
    const int before = watch.updates();
    quiet(s, c.script);
    EXPECT_EQ(watch.updates() - before, c.updates);
  }
}

