// The break-condition, EEPROM and trace-mode records on the scripted emulator: their bytes
// from a fixed state, read back and written again, the old forms, and what a read sends to
// the target, deferred or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "ExecBench.h"
#include "FakeIceRun.h"
#include "FakeIceSettings.h"
#include "FakeIceTargetLists.h"
#include "FakeIceTrace.h"
#include "ProjectFileFixture.h"
#include "project/ProjectBreakRecords.h"
#include "target/TargetSettingCommand.h"
#include "target/TraceMemoryCommand.h"

namespace {

// The emulator of a kind with the break, trace-mode and EEPROM lists and the command
// objects of the application, every feature switch of the records on.
struct BreakBench : ExecBench {
  explicit BreakBench(int kind) : ExecBench(kind) {
    g_pTracePcMatch = new CTmpBrkPointCollection;
    g_pTraceRamMatch = new CRamDataMatchBrkCollection;
    g_pTraceModeStatusList = new CTraceModeStatusCollection;
    g_pEepromExeMap = new CEepromExeMapCollection;
    CNqBaseApp& a = app();
    a.m_pExecCmd = new CExecutionCommand;
    a.m_pTraceMemCmd = new CTraceMemoryCommand(TRUE);
    a.m_pSettingCmd = new CTargetSettingCommand;
    a.m_bHasTrace = a.m_bHasExtBreak = a.m_bHasPassCountBreak = a.m_bHasRamDataMatch = 1;
    a.m_bCanAdjustEepromTime = a.m_bHasEepromSettings1 = a.m_bHasEepromSettings2 = 1;
    a.m_strTargetMcuName = "ML610Q";
    a.m_nCoreFamily = 4;
    a.m_nTargetClass = kind == 2 ? 2 : kind == 5 ? 4 : kind == 7 ? 5 : 6;
  }
  ~BreakBench() {
    CNqBaseApp& a = app();
    delete a.m_pExecCmd, a.m_pExecCmd = nullptr;
    delete a.m_pSettingCmd, a.m_pSettingCmd = nullptr;
    delete g_pTracePcMatch, g_pTracePcMatch = nullptr;
    delete g_pTraceRamMatch, g_pTraceRamMatch = nullptr;
    delete g_pTraceModeStatusList, g_pTraceModeStatusList = nullptr;
    delete g_pEepromExeMap, g_pEepromExeMap = nullptr;
  }
  // The file: its header for this application, then the records.
  std::vector<BYTE> file(WORD version, const std::vector<std::pair<BYTE, std::vector<BYTE>>>& records) const {
    FileBuilder b;
    b.header(4, static_cast<BYTE>(f.app->m_nTargetClass), "VEXO", "ML610Q", version);
    for (const auto& [type, payload] : records) b.record(type, payload);
    return b.file;
  }
  std::vector<BYTE> bytes(const std::string& name) const {
    const std::string text = f.read(name);
    return std::vector<BYTE>(text.begin(), text.end());
  }
  int read(const std::vector<BYTE>& file) {
    std::ofstream(f.path("in.pnq"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return f.app->ReadProjectFile(f.path("in.pnq").c_str(), 0);
  }
};

CRamDataMatchBrkNode RamNode(DWORD address) {
  return CRamDataMatchBrkNode(CDataAddress(address), 0xFF00, 1, 1, 0x5A, 0xFF, 0, 1);
}

// A fixed state of every list the records carry.
void FillLists(CNqBaseApp& a) {
  a.m_pExecCmd->m_nBreakMode = 3;
  CExecutionCommand::GetTmpBrkPoint2()->AddTail(CTmpBrkPointNode(CCodeAddress(0x1234), 5, 1, 1));
  CExecutionCommand::GetRamDataMatchBrk1()->AddTail(RamNode(0xE010));
  CExecutionCommand::GetDataMatchStatus()->AddTail(CDataMatchStatusNode(1, 1, 0, 7, 9, 0, 0, 1, 1, 0, 0, 1));
  CExecutionCommand::GetTraceModeAddressList()->AddTail(CTmpBrkPointNode(CCodeAddress(0x2000), 2, 1, 1));
  CTraceModeStatusNode condition;
  condition.m_bPcMatch = condition.m_bStopOnOverflow = 1;
  condition.m_dwMatchCount = 0x30;
  CExecutionCommand::GetTraceModeConditionList()->AddTail(condition);
  CExecutionCommand::GetTraceModeStatusList()->AddTail(RamNode(0xE020));
  g_pEepromExeMap->AddTail(CEepromExeMapNode(CGeneralAddress(0x10000), CGeneralAddress(0x107FF)));
}


}  // namespace

TEST(ProjectBreakRecords, FixedStateGivesItsBytesAndReadsBackToTheSameBytes) {
  const std::vector<BYTE> ram{0x10, 0xE0, 0, 0, 0x00, 0xFF, 0, 0, 1, 1, 0x5A, 0, 0, 0, 0xFF, 0, 0, 0, 0, 1};
  std::vector<BYTE> seven{0x3F, 0x34, 0x12, 0, 0, 0, 1, 3,  // flags, trace count, edges 0 and 1, mode
                          1, 0x34, 0x12, 0, 0, 5, 0, 0, 0, 1};
  seven.insert(seven.end(), ram.begin(), ram.end());
  seven.push_back(0);  // list 2 empty
  seven.push_back(1);
  seven.insert(seven.end(), {1, 1, 0, 7, 0, 0, 0, 1, 9, 0, 0, 0, 1, 1});
  std::vector<BYTE> thirtyFour{1, 0, 0x20, 0, 0, 2, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0x30, 0, 0, 0, 1};
  thirtyFour.insert(thirtyFour.end(), ram.begin(), ram.end());
  thirtyFour[thirtyFour.size() - ram.size()] = 0x20;
  const std::vector<BYTE> twentyEight{0x05, 0x02, 1, 0, 0, 1, 0, 0xFF, 0x07, 1, 0, 1};

  std::vector<BYTE> written;
  {
    BreakBench b(2);
    // The second external channel's enable is restored on kinds 7 and 8 only.
    b.ice.model<FakeRunModel>().breakConditions = 0x3F;
    b.ice.model<FakeTraceModel>().overflowSetting = 0x1234;
    b.ice.model<FakeSettingsModel>().eepromSpeed = 0x0205;
    FillLists(b.app());
    // The emulator's areas are what the record holds: read from it as the record is made.
    g_pEepromExeMap->WriteToTarget();
    b.ice.model<FakeSettingsModel>().apRomAccess = 0;  // the setter's sense: access prohibited
    ASSERT_EQ(b.app().WriteProjectFile(b.f.path("out.pnq").c_str()), 1);
    written = b.bytes("out.pnq");
    EXPECT_EQ(BodyOf(written, 7), seven);
    EXPECT_EQ(BodyOf(written, 34), thirtyFour);
    EXPECT_EQ(BodyOf(written, 28), twentyEight);
  }
  BreakBench b(2);
  ASSERT_EQ(b.read(written), 1) << testing::PrintToString(b.boxTexts());
  EXPECT_EQ(b.ice.model<FakeRunModel>().breakConditions, 0x3F) << "the word is sent back";
  EXPECT_EQ(b.ice.model<FakeTraceModel>().overflowSetting, 0x1234u);
  EXPECT_EQ(b.ice.model<FakeSettingsModel>().eepromSpeed, 0x0205);
  ASSERT_EQ(b.app().WriteProjectFile(b.f.path("again.pnq").c_str()), 1);
  for (BYTE type : {7, 28, 34}) EXPECT_EQ(BodyOf(b.bytes("again.pnq"), type), BodyOf(written, type)) << int{type};
}

// What a read makes of values the writer may not have written as they are used.
TEST(ProjectBreakRecords, ReadValuesAreClampedAndMappedByTheChipsSwitches) {
  struct Case {
    const char* name;
    DWORD traceCount;
    BYTE mode;
    BOOL passCount, ramMatch;
    DWORD overflowSent, modeSet;
    int addressBreaks;
  } cases[] = {
      {"count below the range", 1, 1, 1, 1, 3, 1, 1},
      {"count above the range", 300000, 2, 1, 1, 0x40000, 2, 1},
      {"mode 3 with pass counts only", 100, 3, 1, 0, 100, 1, 1},
      {"mode 3 with RAM matches only", 100, 3, 0, 1, 100, 2, 0},
      {"mode 1 without pass counts", 100, 1, 0, 1, 100, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BreakBench b(2);
    b.app().m_bHasPassCountBreak = c.passCount;
    b.app().m_bHasRamDataMatch = c.ramMatch;
    project::PayloadWriter w;
    w.Byte(0);
    w.Dword(c.traceCount);
    w.Byte(1);
    w.Byte(2);  // channel 2 not available
    w.Byte(c.mode);
    w.Byte(1);  // one address break: dropped without pass counts, the fields after still read
    w.Dword(0x0400);
    w.Dword(3);
    w.Byte(1);
    for (BYTE v : {0x10, 0xE0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) w.Byte(v);
    w.Byte(0);
    w.Byte(0);
    ASSERT_EQ(b.read(b.file(0x0250, {{7, w.Bytes()}})), 1);
    EXPECT_EQ(b.ice.model<FakeTraceModel>().overflowSetting, c.overflowSent);
    EXPECT_EQ(b.app().m_pExecCmd->m_nBreakMode, c.modeSet);
    EXPECT_EQ(CExecutionCommand::GetTmpBrkPoint2()->GetCount(), c.addressBreaks);
    ASSERT_EQ(CExecutionCommand::GetRamDataMatchBrk1()->GetCount(), 1);
    EXPECT_EQ(CExecutionCommand::GetRamDataMatchBrk1()->GetHead().m_Address.GetLinear(), 0xE010u);
    EXPECT_EQ(b.ice.model<FakeRunModel>().edges[0], 1);
    EXPECT_EQ(b.ice.model<FakeRunModel>().edges[1], 0xFF) << "not available goes as 0FFH";
  }
}

// Files before 0x0240 have no second external channel and shorter status entries; before
// 0x0250 the on-chip emulator's breakpoints count as enabled.
TEST(ProjectBreakRecords, OlderRecordsAreReadByTheirVersion) {
  BreakBench b(5);
  const std::vector<BYTE> old{0x00, 0, 0, 0, 0, 1, 0,  // flags, trace count, channel 1, mode
                              0, 0, 0,                 // address breaks, both RAM lists
                              2, 1, 0, 1, 9, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(b.read(b.file(0x0230, {{7, old}})), 1) << testing::PrintToString(b.boxTexts());
  EXPECT_TRUE(b.app().m_pExecCmd->m_wBreakConditions & BREAK_POINTS_ENABLED);
  const CDataMatchStatusCollection& status = *CExecutionCommand::GetDataMatchStatus();
  ASSERT_EQ(status.GetCount(), 2);
  const CDataMatchStatusNode& first = status.GetHead();
  EXPECT_EQ(first.m_bPcMatch, 1u);
  EXPECT_EQ(first.m_dwMatchCount[0], 9u);
  EXPECT_EQ(first.m_bPassCount[0], 0u) << "not in the older entry";
  EXPECT_EQ(first.m_bAnd, 1u);
  EXPECT_EQ(first.m_dwMatchCount[1], 0u);
}

// The lists hold a count byte: 255 entries go out and come back whole.
TEST(ProjectBreakRecords, ListsAtTheirLimitRoundTrip) {
  std::vector<BYTE> written;
  {
    BreakBench b(8);
    // The emulator hands the areas over in replies of 32.
    b.ice.model<FakeTargetListModel>().eepromPerReply = 32;
    for (DWORD i = 0; i < 255; ++i) {
      CExecutionCommand::GetTraceModeAddressList()->AddTail(CTmpBrkPointNode(CCodeAddress(0x100 + 2 * i), i, 1, 1));
      CExecutionCommand::GetTraceModeStatusList()->AddTail(RamNode(0xE000 + i));
      g_pEepromExeMap->AddTail(CEepromExeMapNode(CGeneralAddress(0x10000 + 0x100 * i), CGeneralAddress(0x100FF + 0x100 * i)));
    }
    g_pEepromExeMap->WriteToTarget();
    ASSERT_EQ(b.app().WriteProjectFile(b.f.path("out.pnq").c_str()), 1);
    written = b.bytes("out.pnq");
    EXPECT_EQ(BodyOf(written, 34).size(), 1 + 255 * 8 + 1 + 1 + 255 * 20u);
    EXPECT_EQ(BodyOf(written, 28).size(), 2 + 1 + 255 * 8 + 1u);
  }
  BreakBench b(8);
  b.ice.model<FakeTargetListModel>().eepromPerReply = 32;
  ASSERT_EQ(b.read(written), 1);
  EXPECT_EQ(CExecutionCommand::GetTraceModeAddressList()->GetCount(), 255);
  EXPECT_EQ(g_pEepromExeMap->GetCount(), 255);
  ASSERT_EQ(b.app().WriteProjectFile(b.f.path("again.pnq").c_str()), 1);
  EXPECT_EQ(BodyOf(b.bytes("again.pnq"), 34), BodyOf(written, 34));
  EXPECT_EQ(BodyOf(b.bytes("again.pnq"), 28), BodyOf(written, 28));
}

// A read at the first break after a resumed start leaves the target alone: the lists come
// back, the emulator hears nothing; the same file read at once sends every setting.
TEST(ProjectBreakRecords, ADeferredReadSendsNothing) {
  std::vector<BYTE> written;
  {
    BreakBench b(7);
    FillLists(b.app());
    g_pEepromExeMap->WriteToTarget();
    ASSERT_EQ(b.app().WriteProjectFile(b.f.path("out.pnq").c_str()), 1);
    written = b.bytes("out.pnq");
  }
  const std::vector<std::string> sent{"brkcond_set", "xbrk_set", "eebit_clr", "eebit_wr", "EEPROM_speed_set",
                                      "ap_rom_acc_set", "trmode_set"};
  for (BOOL deferred : {1, 0}) {
    SCOPED_TRACE(deferred ? "deferred" : "at once");
    BreakBench b(7);
    b.app().m_bProjectReadPending = deferred;
    b.ice.clearCounts();
    ASSERT_EQ(b.read(written), 1) << testing::PrintToString(b.boxTexts());
    std::vector<std::string> heard;
    for (const std::string& command : b.ice.trail()) {
      const std::string name = command.substr(0, command.find(' '));
      if (std::find(sent.begin(), sent.end(), name) != sent.end() && std::find(heard.begin(), heard.end(), name) == heard.end())
        heard.push_back(name);
    }
    EXPECT_EQ(heard, deferred ? std::vector<std::string>{} : sent);
    EXPECT_EQ(b.ice.trail().empty(), bool(deferred)) << testing::PrintToString(b.ice.trail());
    EXPECT_EQ(CExecutionCommand::GetTmpBrkPoint2()->GetCount(), 1);
    EXPECT_EQ(CExecutionCommand::GetTraceModeConditionList()->GetCount(), 1);
    EXPECT_EQ(g_pEepromExeMap->GetCount(), 1);
  }
}

// While the target runs nothing is read from it: the values that need a read are 0 and the
// EEPROM record is left out.
TEST(ProjectBreakRecords, WritingWhileRunningReadsNothingFromTheTarget) {
  BreakBench b(2);
  b.ice.model<FakeTraceModel>().overflowSetting = 0x1234;
  b.app().m_bRunning = 1;
  ASSERT_EQ(b.app().WriteProjectFile(b.f.path("out.pnq").c_str()), 1);
  const std::vector<BYTE> seven = BodyOf(b.bytes("out.pnq"), 7);
  ASSERT_GE(seven.size(), 8u);
  EXPECT_EQ(std::vector<BYTE>(seven.begin() + 1, seven.begin() + 7), (std::vector<BYTE>{0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(BodyOf(b.bytes("out.pnq"), 28).empty());
  b.app().m_bRunning = 0;
}

TEST(ProjectBreakRecords, TriStatesAsTheFileHoldsThem) {
  EXPECT_EQ(project::EncodeTriState(1), 1);
  EXPECT_EQ(project::EncodeTriState(0), 0);
  EXPECT_EQ(project::EncodeTriState(-1), 2);
  EXPECT_EQ(project::DecodeTriState(2), -1);
  EXPECT_EQ(project::DecodeTriState(1), 1);
  EXPECT_FALSE(project::DecodeTriState(3).has_value());
}
