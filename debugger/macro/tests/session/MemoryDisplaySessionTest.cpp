// DCM, DDM and DGM in a session on the simulator and on the scripted emulator: the
// reports at the chip's limits and outside the maps, one byte, the string form and the
// range lines; and Stop macro during a long display.
#include <gtest/gtest.h>

#include "MacroSession.h"

namespace {

constexpr int kSimulator = 4, kEmulator = 2;
constexpr UINT kStopMacro = 32822;

// The service of a run in which Stop macro is chosen at one pump of the interface.
struct StopAtPump : CScriptedUiService {
  int pump;
  CMainFrame& frame;
  StopAtPump(int at, CMainFrame& f) : pump(at), frame(f) {}
  void PumpPending() override {
    CScriptedUiService::PumpPending();
    if (Pumps() == pump) EXPECT_TRUE(frame.RunCommand(kStopMacro));
  }
};

}  // namespace

TEST(MemoryDisplaySession, ReportsLinesAndStrings) {
  struct Case {
    const char* script;
    const char* log;
    const char* emulatorLog = nullptr;  // where the emulator's differs
  } cases[] = {
      {"DCM 20000H", "\n20000H : Specified address out of valid range"},
      {"DCM 8000H", "\n8000 : N/A"},
      {"DCM 1003H", "\n1003 : 11H"},
      {"DCM [1003H 100AH]", "\n1000 :          11 22 33 44 55\n1008 : 66 77 88"},
      {"DCM [1003H 1003H]", "\n1000 :          11"},
      {"DCM [0FFF8H 10007H]", "\nFFF8 : -- -- -- -- -- -- -- --\n10000 : -- -- -- -- -- -- -- --"},
      {"DCM [7FFCH 8003H]", "\n7FF8 :             FF FF FF FF\n8000 : -- -- -- --"},
      {"DCM [1FFFFH 20000H]", "\n20000H : Specified address out of valid range"},
      {"DCM [1001H 1000H]", "\nInvalid address range specified\nStarting address greater than end"},
      {"DCM 2000H /SZ", "\nAB\n."},
      {"DCM 2004H /SZ", "\n"},
      {"DDM 10000H", "\nSpecified address out of valid range"},
      {"DDM 0E000H", "\nE000 : 41H"},
      {"DDM 0D000H", "\nD000 : N/A"},
      {"DDM 0E000H /SZ", "\nAB\n."},
      // SFRs are data memory on the simulator only.
      {"DDM 0F0FFH", "\nF0FF : 00H", "\nF0FF : N/A"},
      {"DDM [0DFFEH 0E001H]", "\nDFF8 :                   -- --\nE000 : 41 42"},
      {"DGM 20000H", "\n20000H : Specified address out of valid range"},
      {"DGM 1F000H", "\n1F000H : Cannot specify this region"},
      {"DGM 10001H", "\n10001 : 5AH"},
      {"DGM [10000H 10002H]", "\n10000 : A5 5A 00"},
      {"DGM [1EFFEH 1F001H]", "\nCannot specify this region"},
      {"DGM [1F000H 10000H]", "\nCannot specify this region"},
      {"DGM [10001H 10000H]", "\nInvalid address range specified\nStarting address greater than end"},
  };
  for (int kind : {kSimulator, kEmulator}) {
    MacroSession s(kind);
    ASSERT_TRUE(s.started) << kind;
    s.writeCode(0x1003, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88});
    s.writeCode(0x2000, {0x41, 0x42, 0x0A, 0x07, 0x00});
    s.writeCode(0x7FFC, {0xFF, 0xFF, 0xFF, 0xFF});
    s.writeData(0xE000, {0x41, 0x42, 0x0A, 0x07, 0x00});
    s.writeGeneral(0x10000, {0xA5, 0x5A, 0x00});
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << ": " << c.script);
      const char* log = kind == kEmulator && c.emulatorLog ? c.emulatorLog : c.log;
      EXPECT_EQ(s.run(std::string("CLRLOG\nECHO OFF\n") + c.script + "\n"), std::string("\n> ") + log);
    }
  }
}

TEST(MemoryDisplaySession, StopMacroDuringADisplayAsksBetweenItems) {
  struct Case {
    int answer;
    const char* log;
  } cases[] = {
      {IDNO,
       "\n0000 : 00 00 00 00 00 00 00 00\n0008 : 00 00 00 00 00 00 00 00\n0010 : 00 00 00 00 00 00 00 00"
       "\n0018 : 00 00 00 00 00 00 00 00"},
      {IDYES, "\n0000 : 00 00 00 00 00 00 00 00\nMacro canceled"},
  };
  for (int kind : {kSimulator, kEmulator}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " answer " << c.answer);
      MacroSession s(kind);
      ASSERT_TRUE(s.started);
      s.writeCode(0, std::vector<BYTE>(32, 0));
      // Pumps: the driver's before the command, then one before each byte: the eleventh
      // byte's.
      StopAtPump ui(12, s.frame());
      ui.QueueAnswer(c.answer);
      EXPECT_EQ(s.run("ECHO OFF\nDCM [0 1FH]\n"), std::string("\n> ") + c.log);
      ASSERT_EQ(ui.Boxes().size(), 1u);
      EXPECT_EQ(ui.Boxes()[0].text, "Terminate macro?");
      EXPECT_FALSE(s.app->m_bMacroRunning);
    }
  }
}
