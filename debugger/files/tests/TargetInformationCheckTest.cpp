// The target information check: the readers it runs by target kind and debug mode, and
// what it refuses.
#include <gtest/gtest.h>

#include <fstream>

#include "AppFixture.h"
#include "TargetLists.h"
#include "target/TraceMemoryCommand.h"

namespace {

constexpr const char* kTrg =
    "[SIMFUNC]\nTRACE=ENABLE\nEXTBRK=ENABLE\n[ICEFUNC]\nTRACE=ENABLE\n[QOVFUNC]\nTRACE=ENABLE\n"
    "[PVICEFUNC]\nTRACE=ENABLE\n[QOV]\nIDREG=QOVID\n[VAMRO]\nICEID=VAMID\nBRKPOINTVAL=3\n";

TEST(TargetInformationCheck, ReadersByKindAndRefusals) {
  struct Case {
    const char* name;
    int kind;
    int debugMode;
    const char* debugId;
    BOOL result;
    const char* message;
    int breakLimit;  // the on-chip values give 3; the other kinds read none
    BOOL extBreak;
  } cases[] = {
      {"the simulator has no external break", 4, 0, "", TRUE, "", 0, 0},
      {"kind 7 reads the on-chip values", 7, 0, "", TRUE, "", 3, 0},
      {"debug mode 1 checks the ID register", 2, 1, "OTHER", FALSE, "Invalid ID Register.", 0, 0},
      {"an equal ID register passes", 2, 1, "QOVID", TRUE, "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppFixture f;
    ScopedTargetLists lists;
    std::ofstream(f.dir / "CHIP.TRG") << kTrg;
    CNqBaseApp& a = *f.app;
    a.m_strTargetMcuName = "CHIP";
    a.m_nIceType = c.kind;
    a.m_nDebugMode = c.debugMode;
    a.m_strDebugId = c.debugId;
    EXPECT_EQ(a.CheckTargetInformation(), c.result);
    EXPECT_EQ(f.ui.Boxes().empty() ? "" : f.ui.Boxes()[0].text, c.message);
    EXPECT_EQ(a.m_nHwBreakLimit, c.breakLimit);
    EXPECT_EQ(a.m_bHasExtBreak, c.extBreak);
    // A check that passes leaves a trace memory object for the target it read.
    EXPECT_EQ(a.m_pTraceMemCmd != nullptr, c.result == TRUE);
    delete a.m_pTraceMemCmd;
    a.m_pTraceMemCmd = nullptr;
  }
}

}  // namespace
