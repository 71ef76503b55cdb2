// The target resources: what a connection's set-up makes, and what its release leaves.
#include <gtest/gtest.h>

#include "TargetBench.h"
#include "platform/RegistryStore.h"
#include "target/ExecutionCommand.h"
#include "target/TargetResources.h"
#include "target/TargetSettingCommand.h"

namespace {

const char kBridgeKey[] = "SOFTWARE\\Ashling MicroSystems Ltd.\\ASHZQJ5\\InstDir";

// Every list of the resources, in the order of their creation.
std::vector<const void*> lists() {
  return {g_pCodeMemMap,       g_pDataMemMap,       g_pGeneralMemMap,      g_pRomWinList,       g_pNvramMap,
          g_pCodeMemMapAtr,    g_pDataMemMapAtr,    g_pGeneralMemMapAtr,   g_pEepromExeMap,     g_pEepromMap,
          g_pBrkStatList,      g_pPermBrkPoints,    g_pRunToBrkPoints,     g_pAddressBreaks,    g_pRamMatchBreak1,
          g_pRamMatchBreak2,   g_pDataMatchStatus,  g_pSyncOutTriggers1,   g_pSyncOutTriggers2, g_pChangeCodeMem,
          g_pChangeGeneralMem, g_pChangeDataMem,    g_pWatchRamList,       g_pTracePcMatch,     g_pTraceRamMatch,
          g_pTraceModeStatusList};
}

std::vector<const void*> buffers() { return {g_pCodeCacheTable, g_pDataCacheTable, g_pTraceBuffer, g_pExecutedImage}; }

int countMade(const std::vector<const void*>& pointers) {
  return static_cast<int>(std::count_if(pointers.begin(), pointers.end(), [](const void* p) { return p != nullptr; }));
}

std::unique_ptr<CTargetResources> connect(int kind, int debugMode) {
  return std::make_unique<CTargetResources>(kind, TRANSPORT_USB, 0, 1, debugMode);
}

}  // namespace

TEST(TargetResources, ConnectionMakesEveryBufferAndListAndTheReleaseFreesThem) {
  TargetBench b(7);
  auto resources = connect(7, 0);
  ASSERT_TRUE(resources->IsOk());
  EXPECT_EQ(countMade(lists()), 26);
  EXPECT_EQ(countMade(buffers()), 4);
  for (CMemCacheEntry* table : {g_pCodeCacheTable, g_pDataCacheTable})
    for (std::size_t i : {std::size_t{0}, kCacheTableEntries - 1}) {
      EXPECT_EQ(table[i].m_Cell.m_dwAttribute, MAP_NA);
      EXPECT_EQ(table[i].m_bLoaded, 0);
    }
  EXPECT_EQ(g_pTraceBuffer[kTraceBufferRecords - 1].m_bValid, 0);
  EXPECT_EQ(g_pExecutedImage[kExecutedImageEntries - 1].m_bLoaded, 0);
  EXPECT_TRUE(g_pCodeMemMap->IsEmpty());

  // The callers reach the lists through the commands' accessors.
  EXPECT_EQ(CExecutionCommand::GetPermBrkPoint(), g_pPermBrkPoints);
  EXPECT_EQ(CExecutionCommand::GetTmpBrkPointCollection(), g_pRunToBrkPoints);
  EXPECT_EQ(CExecutionCommand::GetTmpBrkPoint2(), g_pAddressBreaks);
  EXPECT_EQ(CExecutionCommand::GetRamDataMatchBrk1(), g_pRamMatchBreak1);
  EXPECT_EQ(CExecutionCommand::GetRamDataMatchBrk2(), g_pRamMatchBreak2);
  EXPECT_EQ(CExecutionCommand::GetDataMatchStatus(), g_pDataMatchStatus);
  EXPECT_EQ(CExecutionCommand::GetTraceModeAddressList(), g_pTracePcMatch);
  EXPECT_EQ(CExecutionCommand::GetTraceModeStatusList(), g_pTraceRamMatch);
  EXPECT_EQ(CExecutionCommand::GetTraceModeConditionList(), g_pTraceModeStatusList);
  EXPECT_EQ(CTargetSettingCommand::GetSyncOutTriggers1(), g_pSyncOutTriggers1);
  EXPECT_EQ(CTargetSettingCommand::GetSyncOutTriggers2(), g_pSyncOutTriggers2);
  EXPECT_NE(g_pSyncOutTriggers1, g_pSyncOutTriggers2);

  resources.reset();
  EXPECT_EQ(countMade(lists()), 0);
  EXPECT_EQ(countMade(buffers()), 0);
  EXPECT_EQ(g_pGamtel, nullptr) << "the connection is closed too";
}

TEST(TargetResources, FailedConnectionMakesNothingAndItsReleaseOnlyCloses) {
  TargetBench b(7);
  b.ice.setUsbOpenFails(true);
  auto resources = connect(7, 0);
  EXPECT_EQ(resources->m_wStatus, TARGET_COMM_FAILED);
  EXPECT_EQ(countMade(lists()), 0);
  EXPECT_EQ(countMade(buffers()), 0);
  EXPECT_NE(g_pGamtel, nullptr);
  resources.reset();
  EXPECT_EQ(g_pGamtel, nullptr);
}

TEST(TargetResources, DebugModeAndKindShapeTheBuffers) {
  struct Case {
    const char* name;
    int kind, debugMode;
    bool traceBuffer;
    DWORD blockSize;
  } cases[] = {
      {"debug mode 0", 7, 0, true, 1920},
      {"debug mode 1: no trace buffer", 7, 1, false, 1920},
      {"kind 3: both block sizes", 3, 0, true, 3961},
      {"the simulator", 4, 0, true, 895},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TargetBench b(c.kind);
    platform::RegistryStore::currentUser().writeValue(kBridgeKey, "InstDir", IN_CIRCUIT_BRIDGE_PATH);
    auto resources = connect(c.kind, c.debugMode);
    ASSERT_TRUE(resources->IsOk());
    EXPECT_EQ(g_pTraceBuffer != nullptr, c.traceBuffer);
    EXPECT_EQ(countMade(lists()), 26);
    EXPECT_EQ(g_dwWriteBlockSize, c.blockSize);
    if (c.kind != 7) {
      EXPECT_EQ(g_dwReadBlockSize, c.blockSize);
    }
  }
}
