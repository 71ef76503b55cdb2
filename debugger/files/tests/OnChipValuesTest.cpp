// The on-chip emulator values of the target information file and their three checks.
#include <gtest/gtest.h>

#include "TrgFixture.h"
#include "platform/Text.h"
#include "shell/VexoProfile.h"

namespace {

// Puts the keys straight under ICEID=ID1, inside [VAMRO], where several can be joined by "\n".
// Cases that need the ICEID absent, or a CHECKWORK key in the read-only section, write out their
// whole text instead.
std::string vamro(const char* keys) {
  return std::string("[VAMRO]\nICEID=ID1\n") + keys + "\n[VAMRO_READONLY_AREA]\nNUMBER=1\nSTARTADRS1=1F000H\nENDADRS1=1FFFFH\n";
}

// The fields are compared after a refusal too: the version mismatch of the first case still leaves
// pid 1 and 64 bits. 64 is what a file without TARGETID_BIT_NUM gets, while a target ID that does
// not evaluate leaves both bits and check at 0.
TEST(OnChipValues, ChecksAndValues) {
  // Ends in the firmware version, so it fits only a case with firmware 1.02.
  const std::string differs =
      "Different firmware version. Please update New Firmware.\nTerminate VEXO debugger.\nFirmware version : 1.02";
  struct Case {
    const char* name;
    // Becomes m_nIceType. Kind 5 compares the version and the ICEID; a kind 7 case passes with
    // version 9.99 against 1.02 and an empty emulator ID.
    int kind;
    std::string text;
    const char* firmware;
    const char* iceId;
    BOOL result;
    std::string message;
    const char* values;  // pid, id words, bits, check work
  } cases[] = {
      {"a newer target file than the firmware", 5, vamro("TARGETID00=1H\nVAMRO_VERSION=1.10"), "1.02", "ID1", FALSE,
       differs, "pid 1 id 00000001 00000000 00000000 00000000 bits 64 check 1"},
      {"versions compare by number: 2.0 is newer than 1.10", 5, vamro("VAMRO_VERSION=2.0"), "1.10", "ID1", FALSE,
       "Different firmware version. Please update New Firmware.\nTerminate VEXO debugger.\nFirmware version : 1.10",
       "pid 0 id 00000000 00000000 00000000 00000000 bits 64 check 1"},
      {"equal versions pass", 5, vamro("VAMRO_VERSION=1.02"), "1.02", "ID1", TRUE, "",
       "pid 0 id 00000000 00000000 00000000 00000000 bits 64 check 1"},
      {"kind 7: no version check", 7, vamro("VAMRO_VERSION=9.99"), "1.02", "", TRUE, "",
       "pid 0 id 00000000 00000000 00000000 00000000 bits 64 check 1"},
      {"a target ID of 96 bits is too wide", 7,
       vamro("TARGETID00=11H\nTARGETID32=22H\nTARGETID64=33H\nTARGETID96=44H\nTARGETID_BIT_NUM=96"), "", "", FALSE,
       "Old VEXO version. Please update New VEXO.\nVEXO version : ",
       "pid 1 id 00000011 00000022 00000033 00000044 bits 96 check 1"},
      {"80 bits pass", 8, vamro("TARGETID_BIT_NUM=80"), "", "", TRUE, "",
       "pid 0 id 00000000 00000000 00000000 00000000 bits 80 check 1"},
      {"kind 5: the ICEID must match the emulator", 5, "[VAMRO]\nVAMRO_VERSION=1.00\n", "1.02", "ID1", FALSE,
       "Invalid TRG file format. Terminate VEXO debugger.",
       "pid 0 id 00000000 00000000 00000000 00000000 bits 64 check 1"},
      {"CHECKWORK disable in lower case counts as enabled", 7,
       "[VAMRO_READONLY_AREA]\nCHECKWORK=disable\n[VAMRO]\nTARGETID00=5H\n", "", "", TRUE, "",
       "pid 1 id 00000005 00000000 00000000 00000000 bits 64 check 1"},
      {"CHECKWORK DISABLE", 7, "[VAMRO_READONLY_AREA]\nCHECKWORK=DISABLE\n", "", "", TRUE, "",
       "pid 0 id 00000000 00000000 00000000 00000000 bits 64 check 0"},
      {"a target ID that does not evaluate", 7, "[VAMRO]\nTARGETID32=XYZ\n", "", "", FALSE,
       "Invalid TRG file format. Terminate VEXO debugger.\n[VAMRO] TARGETID32=XYZ",
       "pid 0 id 00000000 00000000 00000000 00000000 bits 0 check 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrgFixture f;
    f.write("CHIP.TRG", c.text);
    CNqBaseApp& a = *f.app;
    a.m_strTrgFile = f.path("CHIP.TRG").c_str();
    a.m_nIceType = c.kind;
    a.m_strFirmwareVersion = c.firmware;
    a.m_strDebugId = c.iceId;
    // 7 is neither of the pids the cases expect (0 or 1), so the comparison at the end of the loop
    // shows that the read stored the setting, after a refusal as well.
    WriteSetting(a, IntSetting::PidInTrg, 7);
    EXPECT_EQ(a.ReadVamroTargetInfo(), c.result);
    EXPECT_EQ(f.messages(), c.message);
    // One string per case makes a mismatch show all the fields at once; the IDs are padded to
    // eight digits to match the table.
    EXPECT_EQ(platform::format("pid %d id %08X %08X %08X %08X bits %d check %d", a.m_nPidInTrg,
                               static_cast<unsigned>(a.m_dwTrgTargetId[0]), static_cast<unsigned>(a.m_dwTrgTargetId[1]),
                               static_cast<unsigned>(a.m_dwTrgTargetId[2]), static_cast<unsigned>(a.m_dwTrgTargetId[3]),
                               a.m_nTargetIdBits, a.m_bCheckWork),
              c.values);
    EXPECT_EQ(ReadSetting(a, IntSetting::PidInTrg), static_cast<UINT>(a.m_nPidInTrg));
  }
}

// A range from 1 to 2 is in the collection before the read. Afterwards one range is left and it is
// 1F000H to 1FFFFH, so the read replaces the list rather than adding to it.
TEST(OnChipValues, ReadOnlyAreasReplaceTheEarlierOnes) {
  TrgFixture f;
  f.place("M610.TRG", "M610.TRG");
  f.app->m_strTrgFile = f.path("M610.TRG").c_str();
  f.app->m_nIceType = 7;
  f.app->m_pReadonlyRanges = new CReadonlyRangeCollection;
  f.app->m_pReadonlyRanges->AddRange(CReadonlyRangeNode(CGeneralAddress(1), CGeneralAddress(2)));
  ASSERT_TRUE(f.app->ReadVamroTargetInfo());
  // Fatal on a wrong count, because the next two lines take the head of the collection.
  ASSERT_EQ(f.app->m_pReadonlyRanges->GetCount(), 1);
  EXPECT_EQ(f.app->m_pReadonlyRanges->GetHead().start.GetLinear(), 0x1F000u);
  EXPECT_EQ(f.app->m_pReadonlyRanges->GetHead().end.GetLinear(), 0x1FFFFu);
  EXPECT_EQ(f.app->m_strIdRegister.str(), "M610ID");
  EXPECT_EQ(f.app->m_nHwBreakLimit, 2);
  EXPECT_EQ(f.app->m_strTrgVersion.str(), "1.02");
}

}  // namespace
