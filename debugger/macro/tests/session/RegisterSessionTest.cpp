// D and DPC, and the IF test's operands, in a session on the simulator with the M650
// test chip: the registers set through the register command, the SFRs of every access
// the chip defines, and memory of data memory and of segment 1.
#include <gtest/gtest.h>

#include "MacroSession.h"
#include "target/RegisterCommand.h"
#include "target/SfrMemoryAccess.h"

namespace {

constexpr int kSimulator = 4;

struct RegisterSession : MacroSession {
  RegisterSession() : MacroSession(kSimulator) {
    CRegisterCommand& regs = *app->m_pRegisterCmd;
    regs.SetPSW(RegPSW(0));  // exception level 0
    regs.SetLR(RegLR(0x1234));
    regs.SetLCSR(RegLCSR(0x3));
    regs.SetELR1(RegELR1(0x5678));
    regs.SetEPSW1(RegEPSW1(0x44));
    regs.SetQR0(RegQR0(0x100000000ull));
    regs.SetQR8(RegQR8(0xFFFFFFFFull));
    regs.SetR8(RegR8(0x0A));
    regs.SetPC(CPcAddress(0x0346, 0));
    app->m_pSfrMem->Seek(CDataAddress(0xF020)).WriteByte(CByteCell(0x01, 0x20));
    app->m_pSfrMem->Seek(CDataAddress(0xF030)).WriteByte(CByteCell(0x3C, 0x20));
    app->m_pSfrMem->Seek(CDataAddress(0xF010)).WriteByte(CByteCell(0x21, 0x20));
    writeData(0xFFFF, {0x5A});
    writeGeneral(0x10000, {0xA5});
  }
  std::string runQuiet(const std::string& script) { return run("CLRLOG\nECHO OFF\n" + script + "\n"); }
};

}  // namespace

TEST(RegisterSession, DisplaysRegistersSfrsAndTheProgramCounter) {
  struct Case {
    const char* script;
    const char* line;
  } cases[] = {
      {"D EPSW", "EPSW : FFH"},
      {"D EPSW1", "EPSW1 : 44H"},
      {"D ELR", "ELR : 1234H"},
      {"D ECSR", "ECSR : 3H"},
      {"D R8", "R8 : AH"},
      {"D R4", "R4 : 1H"},
      {"D QR0", "QR0 : 0000000100000000H"},
      {"D QR8", "QR8 : FFFFFF0AH"},
      {"D CR3", "CR3 : --"},
      {"D CER2", "CER2 : ----"},
      {"D CQR8", "CQR8 : ----------------"},
      {"D P0_0", "P0_0 : 1"},
      {"D p0_1", "P0_1 : 0"},
      {"D p0", "P0 : 1H"},
      {"D TMR0", "TMR0 : 3CH"},
      {"D PSWSF", "PSWSF : 21H"},
      {"D WOR", "WOR : Write Only"},
      {"D NOACC", "NOACC : N/A"},
      {"D NOSUCH", "Not SFR"},
      {"DPC", "PC : 00H:0346H"},
  };
  RegisterSession s;
  ASSERT_TRUE(s.started);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(s.runQuiet(c.script), std::string("\n> \n") + c.line);
  }
}

TEST(RegisterSession, AboveLevelZeroTheAliasesNameTheLevelsRegisters) {
  RegisterSession s;
  ASSERT_TRUE(s.started);
  CRegisterCommand& regs = *s.app->m_pRegisterCmd;
  regs.SetEPSW2(RegEPSW2(0x55));
  regs.SetELR2(RegELR2(0x9ABC));
  regs.SetECSR2(RegECSR2(0x5));
  regs.SetPSW(RegPSW(0x02));  // exception level 2
  EXPECT_EQ(s.runQuiet("D EPSW\nD ELR\nD ECSR\nIF EPSW == 55H THEN ECHO \"EPSW2\""),
            "\n> \nEPSW : 55H\nELR : 9ABCH\nECSR : 5H\n> EPSW2");
}

// Each IF runs after "D R8", whose line is the last line of the log.
TEST(RegisterSession, TheIfTestReadsEachKindOfOperand) {
  struct Case {
    const char* condition;
    bool holds;
  } cases[] = {
      {"R8 == 0AH", true},
      {"R8 != 0AH", false},
      {"EPSW == 0FFH", true},
      {"ELR == 1234H", true},
      {"QR0 == 0", true},  // the low 32 bits
      {"PC == 346H", true},
      {"SFR p0 == 1", true},
      {"SFR P0_0 == 1", true},
      {"SFR P0_1 == 0", true},
      {"SFR PSWSF == 21H", true},  // read-only: read
      {"SFR WOR == 0", false},     // write-only: cannot be read
      {"SFR WOR != 0", false},
      {"SFR NOSUCH == 0", true},  // no SFR: compared as 0
      {"0FFFFH == 5AH", true},
      {"10000H == 0A5H", true},
      {"1F000H == 0", false},  // CROM: cannot be read
      {"1F000H != 0", false},
      {"LASTLINE == \"R8 : AH\"", true},
      {"LASTLINE != \"R8 : AH\"", false},
      {"LASTLINE(3) == \"AH\"", true},
      {"LASTLINE(0) == \"R8\"", false},
      {"LASTLINE(0) != \"R8\"", false},
      {"LASTLINE(4) != \"x\"", true},  // past the last word: the empty word
      {"LASTLINE(4) == \"\"", true},
  };
  RegisterSession s;
  ASSERT_TRUE(s.started);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    const std::string if_ = std::string("IF ") + c.condition + " THEN ECHO \"yes\"";
    EXPECT_EQ(s.runQuiet("D R8\n" + if_), c.holds ? "\n> \nR8 : AH\n> yes" : "\n> \nR8 : AH");
  }
}
